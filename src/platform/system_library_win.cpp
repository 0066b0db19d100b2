/*
 * Builds full paths into the system folder and loads libraries by them, with an empty path
 * standing for failure.
 */
#include "platform/system_library_win.h"

#include <windows.h>

#include <vector>

namespace platform {

std::filesystem::path SystemLibraryPath(std::wstring_view name) {
  // Without a buffer the call returns the size needed, terminating zero included.
  UINT length = GetSystemDirectoryW(nullptr, 0);
  if (length == 0) return {};
  std::vector<wchar_t> folder(length);
  UINT written = GetSystemDirectoryW(folder.data(), length);
  // On success the second call returns the length without the terminator, so a value of `length`
  // or more means the folder did not fit.
  if (written == 0 || written >= length) return {};
  return std::filesystem::path(std::wstring(folder.data(), written)) / std::wstring(name);
}

bool LoadSystemLibrary(std::wstring_view name) {
  const std::filesystem::path path = SystemLibraryPath(name);
  // Kept loaded: the first call through the delay-load finds it there.
  return !path.empty() && LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH) != nullptr;
}

}  // namespace platform
