// Catching failures on Windows: the unhandled-exception filter (for every
// thread of the process) and the terminate handler both end here. The
// report is built on a helper thread of its own, so the failing thread's
// stack is dumped as it stood and a stack overflow still has room to report;
// then the process ends with the failure's code.
#include <windows.h>
#include <shellapi.h>

#include <atomic>
#include <ctime>
#include <exception>
#include <string>
#include <vector>

#include "crash_reporter/crash_reporter.h"
#include "crash_reporter/failure_description.h"
#include "crash_reporter/failure_handling.h"
#include "crash_reporter/minidump_win.h"
#include "crash_reporter/report_window_win.h"

namespace {

using crash_reporter::Failure;

// The code a terminate ends the process with, as abort does.
constexpr std::uint32_t kTerminateExitCode = 3;
// A software exception code of our own, marking a terminate in the dump.
constexpr DWORD kTerminateExceptionCode = 0xE0000003;
constexpr SIZE_T kHelperStackSize = 1 << 20;

// Set by a pure virtual call just before it terminates, so the report can
// say so.
std::atomic<bool> g_pure_virtual_call{false};

// The threads busy with the report. A failure on one of them is a failure
// inside the handling itself: the process ends at once.
std::atomic<DWORD> g_failing_thread{0};
std::atomic<DWORD> g_helper_thread{0};

struct HelperWork {
  void (*run)(void* context);
  void* context;
};

DWORD WINAPI HelperThreadStart(void* parameter) {
  g_helper_thread.store(GetCurrentThreadId());
  auto* work = static_cast<HelperWork*>(parameter);
  work->run(work->context);
  return 0;
}

// Runs `run` on a fresh thread and waits for it; runs it in place when the
// caller is the helper already or no thread can be made.
void RunOnHelperThread(void (*run)(void*), void* context) {
  if (g_helper_thread.load() == GetCurrentThreadId()) {
    run(context);
    return;
  }
  HelperWork work{run, context};
  HANDLE thread = CreateThread(nullptr, kHelperStackSize, HelperThreadStart, &work, 0, nullptr);
  if (!thread) {
    run(context);
    return;
  }
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  g_helper_thread.store(0);
}

std::wstring ModuleNameAt(const void* address) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<const wchar_t*>(address), &module)) {
    return {};
  }
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  std::wstring name(path, length);
  size_t slash = name.find_last_of(L"\\/");
  return slash == std::wstring::npos ? name : name.substr(slash + 1);
}

class Win32FailureHost : public crash_reporter::FailureHost {
 public:
  Win32FailureHost(EXCEPTION_POINTERS* pointers, DWORD failing_thread)
      : pointers_(pointers), failing_thread_(failing_thread) {}

  std::filesystem::path TemporaryFolder() override {
    wchar_t folder[MAX_PATH + 1];
    DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return {};
    return std::filesystem::path(std::wstring(folder, length));
  }

  std::tm LocalTime() override {
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::tm local{};
    local.tm_year = now.wYear - 1900;
    local.tm_mon = now.wMonth - 1;
    local.tm_mday = now.wDay;
    local.tm_hour = now.wHour;
    local.tm_min = now.wMinute;
    local.tm_sec = now.wSecond;
    return local;
  }

  bool WriteMinidump(const std::filesystem::path& file) override {
    struct Job {
      Win32FailureHost* host;
      const std::filesystem::path* file;
      bool written;
    } job{this, &file, false};
    RunOnHelperThread(
        [](void* context) {
          auto* job = static_cast<Job*>(context);
          job->written = crash_reporter::WriteMinidumpFile(*job->file, job->host->failing_thread_, job->host->pointers_);
        },
        &job);
    return job.written;
  }

  void ShowReport(const crash_reporter::ReportSummary& summary, crash_reporter::ReportActions& actions) override {
    wchar_t unattended[4] = {};
    if (GetEnvironmentVariableW(crash_reporter::kUnattendedVariable, unattended, 4) == 1 && unattended[0] == L'1') {
      return;
    }
    // A window of its own thread: the failing thread's windows, if any, get
    // no messages while the report is shown.
    struct Job {
      const crash_reporter::ReportSummary* summary;
      crash_reporter::ReportActions* actions;
    } job{&summary, &actions};
    RunOnHelperThread(
        [](void* context) {
          auto* job = static_cast<Job*>(context);
          crash_reporter::RunReportWindow(*job->summary, *job->actions);
        },
        &job);
  }

  void OpenFolder(const std::filesystem::path& folder) override {
    ShellExecuteW(nullptr, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }

 private:
  EXCEPTION_POINTERS* pointers_;
  DWORD failing_thread_;
};

[[noreturn]] void EndProcess(std::uint32_t exit_code) {
  TerminateProcess(GetCurrentProcess(), exit_code);
  for (;;) Sleep(INFINITE);
}

// Takes the failure over for this thread. False when another thread reports
// already (this one then waits for the process to end); a failure inside the
// handling ends the process at once.
bool ClaimFailure(std::uint32_t exit_code) {
  DWORD self = GetCurrentThreadId();
  if (g_failing_thread.load() == self || g_helper_thread.load() == self) EndProcess(exit_code);
  DWORD none = 0;
  return g_failing_thread.compare_exchange_strong(none, self);
}

[[noreturn]] void WaitForTheEnd() {
  for (;;) Sleep(INFINITE);
}

struct StructuredFailure {
  EXCEPTION_POINTERS* pointers;
  DWORD thread;
};

void ReportStructuredFailure(void* context) {
  auto* failure = static_cast<StructuredFailure*>(context);
  const EXCEPTION_RECORD* record = failure->pointers->ExceptionRecord;
  std::vector<std::uintptr_t> information(record->ExceptionInformation,
                                          record->ExceptionInformation +
                                              (record->NumberParameters < EXCEPTION_MAXIMUM_PARAMETERS
                                                   ? record->NumberParameters
                                                   : EXCEPTION_MAXIMUM_PARAMETERS));
  Failure description{crash_reporter::DescribeStructuredException(
                          record->ExceptionCode, reinterpret_cast<std::uintptr_t>(record->ExceptionAddress),
                          ModuleNameAt(record->ExceptionAddress), information),
                      record->ExceptionCode};
  Win32FailureHost host(failure->pointers, failure->thread);
  crash_reporter::HandleFailure(description, host);
}

LONG WINAPI UnhandledExceptionFilterOfTheReporter(EXCEPTION_POINTERS* pointers) {
  DWORD code = pointers->ExceptionRecord->ExceptionCode;
  if (!ClaimFailure(code)) WaitForTheEnd();
  StructuredFailure failure{pointers, GetCurrentThreadId()};
  // After a stack overflow the failing thread has almost no stack left: all
  // of the report, the pre-error handler too, runs on the helper.
  if (code == EXCEPTION_STACK_OVERFLOW) RunOnHelperThread(ReportStructuredFailure, &failure);
  else ReportStructuredFailure(&failure);
  EndProcess(code);
}

}  // namespace

// GCC-built code calls this for a pure virtual call. The C++ runtime's own
// version is only a weak reference in a static build, so without this
// definition such a call would jump to address 0.
extern "C" void __cxa_pure_virtual() {
  g_pure_virtual_call.store(true);
  std::terminate();
}

void BT_InstallSehFilter() { SetUnhandledExceptionFilter(UnhandledExceptionFilterOfTheReporter); }

void BT_CallCppFilter() {
  if (!ClaimFailure(kTerminateExitCode)) WaitForTheEnd();
  CONTEXT context{};
  RtlCaptureContext(&context);
  EXCEPTION_RECORD record{};
  record.ExceptionCode = kTerminateExceptionCode;
  record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
  record.ExceptionAddress = __builtin_return_address(0);
  EXCEPTION_POINTERS pointers{&record, &context};
  Win32FailureHost host(&pointers, GetCurrentThreadId());
  std::wstring description =
      g_pure_virtual_call.load() ? L"Pure virtual function call" : crash_reporter::DescribeTerminate();
  crash_reporter::HandleFailure({description, kTerminateExitCode}, host);
  EndProcess(kTerminateExitCode);
}
