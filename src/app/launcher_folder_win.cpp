#include <windows.h>

#include "app/launcher_folder.h"
#include "platform/process_paths.h"

bool SetLauncherFolder() {
  // The executable's path in full, however long: a path cut at a fixed
  // buffer would name a parent folder, and the launcher would then start the
  // updater and the game client from the wrong place.
  std::wstring folder = FolderOfExecutable(platform::ExecutablePath().wstring());
  if (folder.empty()) return false;
  StoreLauncherFolder(folder);
  // Every relative path of the launcher counts from here.
  return SetCurrentDirectoryW(folder.c_str()) != FALSE;
}
