#include "crash_reporter/minidump_win.h"

#include <dbghelp.h>

#include <atomic>

#include "base/owners_win.h"
#include "platform/system_library_win.h"

namespace crash_reporter {
namespace {

using MiniDumpWriteDumpFunction = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE,
                                                PMINIDUMP_EXCEPTION_INFORMATION, PMINIDUMP_USER_STREAM_INFORMATION,
                                                PMINIDUMP_CALLBACK_INFORMATION);

// The writer of the system's own dbghelp.dll, never one beside the program.
// The library stays loaded until the process ends.
MiniDumpWriteDumpFunction LoadDumpWriter() {
  HMODULE dbghelp = LoadLibraryW(platform::SystemLibraryPath(L"dbghelp.dll").c_str());
  if (!dbghelp) return nullptr;
  return reinterpret_cast<MiniDumpWriteDumpFunction>(
      reinterpret_cast<void*>(GetProcAddress(dbghelp, "MiniDumpWriteDump")));
}

std::atomic<MiniDumpWriteDumpFunction> g_write_dump{nullptr};

}  // namespace

void PrepareMinidumpWriter() {
  if (!g_write_dump.load()) g_write_dump.store(LoadDumpWriter());
}

bool WriteMinidumpFile(const std::filesystem::path& file, DWORD failing_thread, EXCEPTION_POINTERS* pointers) {
  PrepareMinidumpWriter();
  MiniDumpWriteDumpFunction write_dump = g_write_dump.load();
  if (!write_dump) return false;

  UniqueHandle dump(
      CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!dump) return false;

  MINIDUMP_EXCEPTION_INFORMATION exception{};
  exception.ThreadId = failing_thread;
  exception.ExceptionPointers = pointers;
  exception.ClientPointers = FALSE;
  // The normal dump holds the thread list with each stack, the module list
  // and the failure; nothing of the heap.
  return write_dump(GetCurrentProcess(), GetCurrentProcessId(), dump.Get(), MiniDumpNormal,
                    pointers ? &exception : nullptr, nullptr, nullptr) != FALSE;
}

}  // namespace crash_reporter
