/*
 * Asks GetModuleFileNameW for the path, doubling the buffer until the path fits.
 */
#include <windows.h>

#include <vector>

#include "platform/process_paths.h"

namespace platform {

std::filesystem::path ExecutablePath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    // A truncated path reports the whole buffer size, so only a smaller length is complete.
    if (length < buffer.size()) return std::filesystem::path(std::wstring(buffer.data(), length));
    // Doubling from 260 passes this limit at 33280 characters, which is the last size tried.
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace platform
