/*
 * Implements the durable write and the one-step replace on Win32. WriteFileDurably creates the
 * file, pushes the contents through WriteAll, flushes and closes, and deletes the file if any of
 * those steps failed.
 */
#include <windows.h>

#include "base/owners_win.h"
#include "platform/file_replace.h"

namespace platform {
namespace {

bool WriteAll(HANDLE file, std::string_view contents) {
  const char* data = contents.data();
  size_t left = contents.size();
  while (left > 0) {
    // WriteFile takes a 32-bit count, so large contents are split: 0x18000000 bytes go out as
    // 0x10000000 and then 0x08000000.
    DWORD chunk = left > 0x10000000 ? 0x10000000 : static_cast<DWORD>(left);
    DWORD written = 0;
    // A successful call that wrote nothing counts as a failure, or the loop might never end.
    if (!WriteFile(file, data, chunk, &written, nullptr) || written == 0) return false;
    data += written;
    left -= written;
  }
  return true;
}

}  // namespace

bool WriteFileDurably(const std::filesystem::path& file, std::string_view contents) {
  UniqueHandle handle(CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr));
  if (!handle) return false;
  bool written = WriteAll(handle.Get(), contents) && FlushFileBuffers(handle.Get());
  // A failed close can lose the data written: it counts.
  written = CloseHandle(handle.Detach()) != FALSE && written;
  // Must follow the close: the handle was opened without sharing, so deleting while it is open
  // would fail.
  if (!written) DeleteFileW(file.c_str());
  return written;
}

bool ReplaceFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to) {
  // MOVEFILE_WRITE_THROUGH: the call returns only once the move is on disk.
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

}  // namespace platform
