// Crash reporter set-up on Windows: the folders come from the system into
// buffers of 260 characters, and the C runtime's own failure hooks lead to
// the terminate routine as well.
#include <windows.h>

#include <stdlib.h>

#include <exception>
#include <new>

#include "diagnostics/crash_setup.h"
#include "diagnostics/launcher_log.h"
#include "diagnostics/system_info_writer.h"
#include "framework/fatal_exception_win.h"
#include "platform/local_time.h"

namespace {

constexpr DWORD kFolderBufferLength = 260;

// A length of 0 is a failure; one of the buffer's size or more is the size
// the folder would need, and the buffer holds nothing usable.
bool ReadCurrentDirectory(std::wstring& folder) {
  wchar_t buffer[kFolderBufferLength];
  DWORD length = GetCurrentDirectoryW(kFolderBufferLength, buffer);
  if (length == 0 || length >= kFolderBufferLength) return false;
  folder.assign(buffer, length);
  return true;
}

bool ReadTemporaryFolder(std::wstring& folder) {
  wchar_t buffer[kFolderBufferLength];
  DWORD length = GetTempPathW(kFolderBufferLength, buffer);
  if (length == 0 || length >= kFolderBufferLength) return false;
  folder.assign(buffer, length);
  return true;
}

void __cdecl PureCallToTerminate() { std::terminate(); }

void __cdecl InvalidParameterToTerminate(const wchar_t*, const wchar_t*, const wchar_t*, unsigned int, uintptr_t) {
  std::terminate();
}

}  // namespace

void InitCrashReporter() {
  RunCrashReporterSetup({BT_InstallSehFilter, ReadCurrentDirectory, ReadTemporaryFolder, L"\\", BT_CallCppFilter,
                         OnCrashPreError, OnCrashPostError, platform::LocalTime});
}

void InstallRuntimeFailureHooks() {
  std::set_new_handler(std::terminate);
  // Code built with GCC reaches terminate on a pure virtual call by itself;
  // these two cover what the C runtime reports for other code in the process.
  _set_purecall_handler(PureCallToTerminate);
  _set_invalid_parameter_handler(InvalidParameterToTerminate);
  // An access violation inside a window procedure or a timer callback is
  // handed over by the framework's own frame, which the system's frames
  // around those callbacks cannot swallow first.
  framework::SetFatalExceptionHandler(BT_SehFilter);
}

void BT_CALLBACK OnCrashPreError(std::intptr_t) {
  WriteSystemInfoReport(SystemInfoPath(), PlatformSystemFacts());
  CloseLauncherLog();
}
