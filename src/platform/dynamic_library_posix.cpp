/*
 * Loads, queries and unloads the library through dlopen, dlsym and dlclose, with a null handle
 * meaning that nothing is open.
 */
#include <dlfcn.h>

#include "platform/dynamic_library.h"

namespace platform {

bool DynamicLibrary::Open(const std::filesystem::path& path) {
  // The object owns one handle at a time, so the old library is let go first, even if the new load
  // then fails.
  Close();
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  return handle_ != nullptr;
}

void* DynamicLibrary::Symbol(const char* name) const {
  if (!handle_) return nullptr;
  return dlsym(handle_, name);
}

void DynamicLibrary::Close() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
}

}  // namespace platform
