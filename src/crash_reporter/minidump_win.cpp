#include "crash_reporter/minidump_win.h"

#include <dbghelp.h>

#include <string>

namespace crash_reporter {
namespace {

using MiniDumpWriteDumpFunction = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE,
                                                PMINIDUMP_EXCEPTION_INFORMATION, PMINIDUMP_USER_STREAM_INFORMATION,
                                                PMINIDUMP_CALLBACK_INFORMATION);

class Module {
 public:
  explicit Module(HMODULE module) : module_(module) {}
  ~Module() {
    if (module_) FreeLibrary(module_);
  }
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  HMODULE get() const { return module_; }

 private:
  HMODULE module_;
};

class File {
 public:
  explicit File(HANDLE handle) : handle_(handle) {}
  ~File() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

HMODULE LoadSystemDbgHelp() {
  wchar_t folder[MAX_PATH];
  UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  std::wstring path(folder, length);
  path += L"\\dbghelp.dll";
  return LoadLibraryW(path.c_str());
}

}  // namespace

bool WriteMinidumpFile(const std::filesystem::path& file, DWORD failing_thread, EXCEPTION_POINTERS* pointers) {
  Module dbghelp(LoadSystemDbgHelp());
  if (!dbghelp.get()) return false;
  auto write_dump = reinterpret_cast<MiniDumpWriteDumpFunction>(
      reinterpret_cast<void*>(GetProcAddress(dbghelp.get(), "MiniDumpWriteDump")));
  if (!write_dump) return false;

  File dump(CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                        nullptr));
  if (dump.get() == INVALID_HANDLE_VALUE) return false;

  MINIDUMP_EXCEPTION_INFORMATION exception{};
  exception.ThreadId = failing_thread;
  exception.ExceptionPointers = pointers;
  exception.ClientPointers = FALSE;
  // The normal dump holds the thread list with each stack, the module list
  // and the failure; nothing of the heap.
  return write_dump(GetCurrentProcess(), GetCurrentProcessId(), dump.get(), MiniDumpNormal,
                    pointers ? &exception : nullptr, nullptr, nullptr) != FALSE;
}

}  // namespace crash_reporter
