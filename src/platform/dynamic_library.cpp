// The ownership half of DynamicLibrary, the same on every system; the
// loading half is in dynamic_library_win.cpp / dynamic_library_posix.cpp.
#include "platform/dynamic_library.h"

namespace platform {

DynamicLibrary::~DynamicLibrary() { Close(); }

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
  if (this != &other) {
    Close();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

void* DynamicLibrary::Release() {
  void* handle = handle_;
  handle_ = nullptr;
  return handle;
}

}  // namespace platform
