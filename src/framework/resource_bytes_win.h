// The bytes of a module's resource: find, size, load and lock in one call.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace framework {

// As the system maps them, valid while the module stays loaded.
struct ResourceBytes {
  const uint8_t* data = nullptr;
  size_t size = 0;

  explicit operator bool() const { return data != nullptr && size != 0; }
};

// Empty when the module has no such resource, or it is empty, or it cannot
// be loaded or locked.
ResourceBytes FindResourceBytes(HINSTANCE module, const wchar_t* name, const wchar_t* type);

}  // namespace framework
