// An owned kernel handle (CloseHandle on destruction). Move-only; Detach()
// hands the handle over without closing it.
#pragma once

#include <windows.h>

namespace framework {

class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle) : m_handle(handle) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : m_handle(other.Detach()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    // Detach empties the source first, so the handle has a single owner by the time the old one is
    // closed.
    if (this != &other) Reset(other.Detach());
    return *this;
  }
  ~UniqueHandle() { Reset(); }

  HANDLE Get() const { return m_handle; }
  // Win32 calls report failure as null or, like CreateFile, as INVALID_HANDLE_VALUE; both count as
  // empty here.
  explicit operator bool() const { return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE; }
  // Closes the held handle before storing the new one, so never pass the handle already held.
  void Reset(HANDLE handle = nullptr) {
    if (*this) ::CloseHandle(m_handle);
    m_handle = handle;
  }
  HANDLE Detach() {
    HANDLE handle = m_handle;
    m_handle = nullptr;
    return handle;
  }

 private:
  HANDLE m_handle = nullptr;
};

}  // namespace framework
