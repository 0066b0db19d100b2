/*
 * Holds one process-wide folder string behind a getter and a setter, and cuts folders out of paths
 * as plain text.
 */
#include "app/launcher_folder.h"

#include <algorithm>

namespace {
std::wstring& FolderStorage() {
  static std::wstring folder;
  return folder;
}
}  // namespace

const std::wstring& LauncherFolder() { return FolderStorage(); }
void StoreLauncherFolder(std::wstring folder) { FolderStorage() = std::move(folder); }

// "C:/Games/a.exe" gives "C:\Games\"; a bare "a.exe" gives an empty string.
std::wstring FolderOfExecutable(std::wstring_view executable_path) {
  size_t last = executable_path.find_last_of(L"\\/");
  std::wstring folder(last == std::wstring_view::npos ? std::wstring_view() : executable_path.substr(0, last + 1));
  std::replace(folder.begin(), folder.end(), L'/', L'\\');
  return folder;
}
