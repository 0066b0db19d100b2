#include <windows.h>

#include "app/launcher_folder.h"

bool SetLauncherFolder() {
  wchar_t path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  StoreLauncherFolder(FolderOfExecutable(std::wstring_view(path, length)));
  SetCurrentDirectoryW(LauncherFolder().c_str());
  return true;
}
