// Catching failures on Windows: the unhandled-exception filter (for every
// thread of the process) and the terminate handler both end here. The dump
// and the report window are made on a helper thread of the crash reporter's
// own, so the failing thread's stack is dumped as it stood and a stack
// overflow still has room to report; then the process ends with the
// failure's code.
//
// The helper is made when the filter is installed and waits for work from
// then on: a thread made at failure time could not start while the failing
// thread holds the loader lock. Every wait of a failing thread is bounded,
// so a failing process always ends, with or without its report.
#include <windows.h>

#include <atomic>
#include <ctime>
#include <exception>
#include <string>
#include <vector>

#include "base/owners_win.h"
#include "crash_reporter/crash_reporter.h"
#include "crash_reporter/failure_description.h"
#include "crash_reporter/failure_filter_win.h"
#include "crash_reporter/failure_handling.h"
#include "crash_reporter/minidump_win.h"
#include "crash_reporter/report_window_win.h"
#include "framework/shell_open_win.h"
#include "platform/local_time.h"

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

// How long a failing thread waits for the helper's dump, and for the player
// to close the report window, before it goes on without them.
std::atomic<DWORD> g_helper_patience_ms{30000};
constexpr DWORD kReportWindowPatienceMs = 15 * 60 * 1000;

struct HelperWork {
  void (*run)(void* context);
  void* context;
};

// The helper's work: one job at a time, handed over through `g_work` and
// the two events, which last as long as the process does. Once a job has run
// past its time the helper is not used again: later jobs run on the failing
// thread itself.
HANDLE g_work_ready = nullptr;
HANDLE g_work_done = nullptr;
std::atomic<HelperWork*> g_work{nullptr};
std::atomic<bool> g_helper_usable{false};

DWORD WINAPI HelperThreadMain(void*) {
  g_helper_thread.store(GetCurrentThreadId());
  for (;;) {
    // Idle until a failure: this wait is not on the failure path.
    if (WaitForSingleObject(g_work_ready, INFINITE) != WAIT_OBJECT_0) return 0;
    if (HelperWork* work = g_work.exchange(nullptr)) work->run(work->context);
    SetEvent(g_work_done);
  }
}

void StartHelperThread() {
  if (g_helper_usable.load()) return;
  UniqueHandle work_ready(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  UniqueHandle work_done(CreateEventW(nullptr, FALSE, FALSE, nullptr));
  if (!work_ready || !work_done) return;
  g_work_ready = work_ready.Get();
  g_work_done = work_done.Get();
  const UniqueHandle thread(CreateThread(nullptr, kHelperStackSize, HelperThreadMain, nullptr, 0, nullptr));
  if (!thread) {
    g_work_ready = g_work_done = nullptr;
    return;
  }
  // The helper waits on the events from now on: they are the process's.
  work_ready.Detach();
  work_done.Detach();
  // The thread is there and will wait for work; it need not have started
  // yet: a job handed over before is taken once it does.
  g_helper_usable.store(true);
}

// Runs `run` on the helper and waits for it at most `patience_ms`; runs it in
// place when the caller is the helper already or there is no usable helper.
void RunOnHelperThread(void (*run)(void*), void* context, DWORD patience_ms) {
  if (!g_helper_usable.load() || g_helper_thread.load() == GetCurrentThreadId()) {
    run(context);
    return;
  }
  // Static, as the jobs' own records are: a helper that comes back after
  // its time must find them still there. Only the one failing thread that
  // claimed the failure gets here.
  static HelperWork work;
  work = {run, context};
  g_work.store(&work);
  SetEvent(g_work_ready);
  if (WaitForSingleObject(g_work_done, patience_ms) == WAIT_OBJECT_0) return;
  // The helper is stuck (it may wait for a lock the failing thread holds):
  // take the job back if it never started, and use the helper no more.
  g_helper_usable.store(false);
  HelperWork* pending = &work;
  g_work.compare_exchange_strong(pending, nullptr);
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

  std::tm LocalTime() override { return platform::LocalTime(); }

  bool WriteMinidump(const std::filesystem::path& file) override {
    struct Job {
      Win32FailureHost* host;
      const std::filesystem::path* file;
      bool written;
    };
    static Job job;
    job = {this, &file, false};
    RunOnHelperThread(
        [](void* context) {
          auto* job = static_cast<Job*>(context);
          job->written = crash_reporter::WriteMinidumpFile(*job->file, job->host->failing_thread_, job->host->pointers_);
        },
        &job, g_helper_patience_ms.load());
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
    };
    static Job job;
    job = {&summary, &actions};
    RunOnHelperThread(
        [](void* context) {
          auto* job = static_cast<Job*>(context);
          crash_reporter::RunReportWindow(*job->summary, *job->actions);
        },
        &job, kReportWindowPatienceMs);
  }

  void OpenFolder(const std::filesystem::path& folder) override {
    // Explorer's own window on the folder, not one run elevated from here.
    framework::OpenThroughDesktopShell(folder.c_str());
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

// Another thread reports: it ends the process when it is done, within its
// own bounded waits; should it not, this thread ends it.
[[noreturn]] void WaitForTheEnd(std::uint32_t exit_code) {
  Sleep(2 * g_helper_patience_ms.load() + kReportWindowPatienceMs);
  EndProcess(exit_code);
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
  if (!ClaimFailure(code)) WaitForTheEnd(code);
  StructuredFailure failure{pointers, GetCurrentThreadId()};
  // After a stack overflow the failing thread has almost no stack left: all
  // of the report, the pre-error handler too, runs on the helper.
  if (code == EXCEPTION_STACK_OVERFLOW) {
    RunOnHelperThread(ReportStructuredFailure, &failure, g_helper_patience_ms.load() + kReportWindowPatienceMs);
  } else {
    ReportStructuredFailure(&failure);
  }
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

long __stdcall BT_SehFilter(EXCEPTION_POINTERS* pointers) { return UnhandledExceptionFilterOfTheReporter(pointers); }

void BT_InstallSehFilter() {
  // What the report needs of the system is had now, while nothing fails:
  // the helper thread, and the dump writer of the system's dbghelp.dll.
  StartHelperThread();
  crash_reporter::PrepareMinidumpWriter();
  SetUnhandledExceptionFilter(UnhandledExceptionFilterOfTheReporter);
}

namespace crash_reporter {

DWORD ReportHelperThreadId() { return g_helper_usable.load() ? g_helper_thread.load() : 0; }

void SetHelperPatienceForTesting(DWORD milliseconds) { g_helper_patience_ms.store(milliseconds); }

}  // namespace crash_reporter

void BT_CallCppFilter() {
  if (!ClaimFailure(kTerminateExitCode)) WaitForTheEnd(kTerminateExitCode);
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
