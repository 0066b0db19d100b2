#include <windows.h>

#include "platform/dynamic_library.h"

namespace platform {

bool DynamicLibrary::Open(const std::filesystem::path& path) {
  Close();
  // LOAD_WITH_ALTERED_SEARCH_PATH: the library's own dependencies are looked
  // up beside it, never in the current directory first.
  handle_ = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  return handle_ != nullptr;
}

void* DynamicLibrary::Symbol(const char* name) const {
  if (!handle_) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

void DynamicLibrary::Close() {
  if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
  handle_ = nullptr;
}

}  // namespace platform
