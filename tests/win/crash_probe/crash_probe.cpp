// A program that sets the crash reporter up as the launcher's dialog does,
// writes one log entry and then fails in the way its first argument names:
//   worker-access-violation   a write to address 0x10 on a std::thread
//   thread-access-violation   the same on a CreateThread thread
//   main-access-violation     the same on the main thread
//   terminate                 std::terminate, as the start command's test does
//   pure-virtual              a pure virtual call
//   uncaught-exception        an exception nobody catches
//   stack-overflow            endless recursion
//   window-pos-access-violation   the write inside a framework window's
//                                 WM_WINDOWPOSCHANGED, reached through
//                                 SetWindowPos (a kernel callback)
//   animation-clock-access-violation  the write inside an animation frame,
//                                 called from the animation clock's timer
// With the start command over a stand-in window whose password box holds
// kProbePassword:
//   crash-test-id-with-password  the ID "KxBreak()", which terminates
//   login-access-violation       an access violation inside the login call
//   later-access-violation       a login that fails, then an access violation
//                                deeper on the same thread's stack
//   worker-login-access-violation  an access violation inside the login call,
//                                on the launcher's login worker
//   worker-login-exception       an exception nobody catches, thrown by the
//                                login call on the launcher's login worker
// With the crash reporter's helper thread already waiting before the fault:
//   helper-waiting-access-violation  an access violation, the helper's
//                                 thread id logged before it
//   loader-lock-access-violation  an access violation while this thread
//                                 holds the loader lock, with a 5 s wait
//   helper-stuck-access-violation an access violation while the helper is
//                                 suspended, with a 2 s wait for it
// Options after it: --support-port <port> sends reports to 127.0.0.1 on that
// port, --trust <pem file> trusts those certificates for the upload.
#include <windows.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "crash_reporter/crash_reporter.h"
#include "crash_reporter/failure_filter_win.h"
#include "crash_reporter/report_settings.h"
#include "diagnostics/crash_setup.h"
#include "diagnostics/launcher_log.h"
#include "dialog/start_command.h"
#include "dialog/worker_threads_win.h"
#include "framework/fatal_exception_win.h"
#include "framework/wnd_win.h"
#include "platform/secret_text.h"
#include "services/login_client.h"
#include "picture_ex/animation_clock_win.h"
#include "support/fake_launcher_view.h"

namespace {

// The password the stand-in window holds, "Zq7!wRm2#pLx"; the tests look
// for it in the report. Each character is kept shifted by one, so the
// program's own image holds no copy of it.
std::wstring ProbePassword() {
  std::wstring password;
  for (const char* c = "[r8\"xSn3$qMy"; *c; ++c) password += static_cast<wchar_t>(*c - 1);
  return password;
}

// Read through a volatile pointer, so the compiler can't see the null.
int* volatile g_bad_address = reinterpret_cast<int*>(0x10);

void WriteToBadAddress() { *g_bad_address = 1; }

DWORD WINAPI BadThread(void*) {
  WriteToBadAddress();
  return 0;
}

// While Base's constructor runs, the object's virtual table is Base's, whose
// Pure slot is the runtime's pure-virtual-call handler. The call goes through
// a volatile pointer so the compiler can't resolve it at build time.
struct Base;
Base* volatile g_constructing = nullptr;
struct Base {
  Base() {
    g_constructing = this;
    CallThrough();
  }
  virtual ~Base() = default;
  static void CallThrough();
  virtual void Pure() = 0;
};
void Base::CallThrough() { g_constructing->Pure(); }
struct Derived : Base {
  void Pure() override {}
};

// Fails with a large frame of stack that was never written, so the dump
// holds whatever earlier calls on this thread left there.
__attribute__((noinline)) void FailInADeepFrame() {
  volatile char untouched[64 * 1024];
  (void)untouched;
  WriteToBadAddress();
}

void RunStartCommand(const std::wstring& id, StartServices::LoginFunction login, bool on_worker = false) {
  // The launcher window as the start command sees it: the two boxes filled.
  FakeView view;
  view.texts[LauncherControl::kLoginIdBox] = id;
  view.texts[LauncherControl::kPasswordBox] = ProbePassword();
  LauncherConfig config;
  config.loaded = true;
  config.LoginURL = L"http://127.0.0.1:9/login";
  StartServices services;
  services.login = std::move(login);
  services.terminate = [] { std::terminate(); };
  // The launcher dialog's own workers; this thread waits for the login as
  // the dialog's message loop would for its reply.
  CWorkerThreads workers;
  if (on_worker) services.run_on_worker = [&workers](std::function<void()> job) { return workers.Start(std::move(job)); };
  StartCommand command(view, config, nullptr, std::move(services));
  command.OnBnClickedOk();
  workers.WaitForAll(INFINITE);
}

// The helper exists and runs (so it is waiting) before any failure; exits
// with 66 when it does not within a few seconds.
DWORD WaitForReportHelper() {
  for (int i = 0; i < 500; ++i) {
    if (DWORD helper = crash_reporter::ReportHelperThreadId()) return helper;
    Sleep(10);
  }
  ExitProcess(66);
}

void HoldTheLoaderLock() {
  using LockLoaderLock = LONG(NTAPI*)(ULONG flags, ULONG* disposition, ULONG_PTR* cookie);
  auto lock = reinterpret_cast<LockLoaderLock>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "LdrLockLoaderLock")));
  ULONG_PTR cookie = 0;
  if (!lock || lock(0, nullptr, &cookie) != 0) ExitProcess(67);
}

// A framework window that fails when it is moved.
class FailingWhenMoved : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_WINDOWPOSCHANGED) WriteToBadAddress();
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

void FailInWindowPosChanged() {
  FailingWhenMoved window;
  if (!window.CreateEx(0, nullptr, L"crash probe", WS_POPUP, RECT{0, 0, 50, 50}, nullptr, 0)) ExitProcess(69);
  ::SetWindowPos(window.GetSafeHwnd(), nullptr, 10, 10, 60, 60, SWP_NOZORDER | SWP_NOACTIVATE);
}

// An animation whose first frame change fails.
class FailingAnimation : public picture_ex::AnimationClock::Listener {
 public:
  void OnAnimationFrame(int) override { WriteToBadAddress(); }
};

void FailInAnimationFrame() {
  FailingAnimation animation;
  if (picture_ex::AnimationClock::OfThisThread().Start(animation, {20, 20}) == 0) ExitProcess(69);
  MSG message;
  const ULONGLONG until = GetTickCount64() + 10000;
  while (GetTickCount64() < until) {
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      continue;
    }
    DispatchMessageW(&message);
  }
}

volatile int g_depth = 0;
int Recurse(int n) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(n);
  g_depth = n;
  if (g_depth < 0) return frame[0];  // never: the depth only grows
  return Recurse(n + 1) + frame[0];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 64;
  std::wstring mode = argv[1];
  unsigned short port = 0;
  std::wstring trust;
  for (int i = 2; i + 1 < argc; i += 2) {
    std::wstring option = argv[i];
    if (option == L"--support-port") port = static_cast<unsigned short>(std::wcstoul(argv[i + 1], nullptr, 10));
    if (option == L"--trust") trust = argv[i + 1];
  }

  // As the launcher's start-up and its dialog's initialisation do.
  framework::LetCallbackExceptionsThrough();
  InitCrashReporter();
  InstallRuntimeFailureHooks();
  if (port) BT_SetSupportServer(L"127.0.0.1", port);
  if (!trust.empty()) crash_reporter::SetExtraTrustedCertificatesForTesting(trust.c_str());

  LogEntry(kLogInformation, (L"last entry before the failure: " + mode).c_str());

  if (mode == L"worker-access-violation") {
    std::thread(WriteToBadAddress).join();
  } else if (mode == L"thread-access-violation") {
    HANDLE thread = CreateThread(nullptr, 0, BadThread, nullptr, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
  } else if (mode == L"main-access-violation") {
    WriteToBadAddress();
  } else if (mode == L"terminate") {
    std::terminate();
  } else if (mode == L"pure-virtual") {
    Derived derived;
  } else if (mode == L"uncaught-exception") {
    throw std::runtime_error("nobody catches this");
  } else if (mode == L"window-pos-access-violation") {
    FailInWindowPosChanged();
  } else if (mode == L"animation-clock-access-violation") {
    FailInAnimationFrame();
  } else if (mode == L"stack-overflow") {
    return Recurse(0);
  } else if (mode == L"helper-waiting-access-violation") {
    LogEntry(kLogInformation, (L"report helper waiting: " + std::to_wstring(WaitForReportHelper())).c_str());
    WriteToBadAddress();
  } else if (mode == L"loader-lock-access-violation") {
    WaitForReportHelper();
    crash_reporter::SetHelperPatienceForTesting(5000);
    HoldTheLoaderLock();
    WriteToBadAddress();
  } else if (mode == L"helper-stuck-access-violation") {
    HANDLE helper = OpenThread(THREAD_SUSPEND_RESUME, FALSE, WaitForReportHelper());
    if (!helper || SuspendThread(helper) == static_cast<DWORD>(-1)) return 68;
    crash_reporter::SetHelperPatienceForTesting(2000);
    WriteToBadAddress();
  } else if (mode == L"crash-test-id-with-password") {
    RunStartCommand(L"KxBreak()", nullptr);
  } else if (mode == L"login-access-violation") {
    // A transfer that builds the request as the real one does, then fails.
    RunStartCommand(L"player1", [](const std::string&, const std::string& id, std::string_view password,
                                   std::int64_t&, const TransferAbort&) {
      platform::SecretText body = LoginFormBody(id, password);
      WriteToBadAddress();
      return static_cast<int>(body.size());
    });
  } else if (mode == L"later-access-violation") {
    RunStartCommand(L"player1", [](const std::string&, const std::string& id, std::string_view password,
                                   std::int64_t&, const TransferAbort&) { return LoginFormBody(id, password).empty() ? 0 : 2; });
    FailInADeepFrame();
  } else if (mode == L"worker-login-access-violation") {
    RunStartCommand(
        L"player1",
        [](const std::string&, const std::string& id, std::string_view password, std::int64_t&, const TransferAbort&) {
          platform::SecretText body = LoginFormBody(id, password);
          WriteToBadAddress();
          return static_cast<int>(body.size());
        },
        true);
  } else if (mode == L"worker-login-exception") {
    RunStartCommand(
        L"player1",
        [](const std::string&, const std::string& id, std::string_view password, std::int64_t&,
           const TransferAbort&) -> int {
          platform::SecretText body = LoginFormBody(id, password);
          if (!body.empty()) throw std::runtime_error("the login failed on its worker");
          return 0;
        },
        true);
  }
  return 65;  // the failure did not end the process
}
