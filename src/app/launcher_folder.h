// The launcher's own folder. Start-up makes it the current directory, so every
// relative path of the launcher ("..\System", "..\ZuUpdate.exe", ...) resolves
// against it whatever folder the launcher was started from.
#pragma once

#include <string>
#include <string_view>

// The folder of the launcher's executable ending in a backslash; empty until
// SetLauncherFolder has run.
const std::wstring& LauncherFolder();
void StoreLauncherFolder(std::wstring folder);

// The folder part of an executable path, keeping the separator before the
// last component, with every '/' turned into a backslash.
std::wstring FolderOfExecutable(std::wstring_view executable_path);

// Win32: stores the executable's folder and makes it the current directory.
// False when the executable's path cannot be read or the folder cannot be
// made the current directory: the launcher's files cannot be found then.
bool SetLauncherFolder();

// What start-up shows and logs before it ends when SetLauncherFolder failed.
inline constexpr wchar_t kLauncherFolderUnavailableText[] =
    L"The launcher's folder cannot be determined. The launcher will close.";
