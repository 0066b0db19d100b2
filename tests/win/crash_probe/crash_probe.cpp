// A program that sets the crash reporter up as the launcher's dialog does,
// writes one log entry and then fails in the way its first argument names:
//   worker-access-violation   a write to address 0x10 on a std::thread
//   thread-access-violation   the same on a CreateThread thread
//   main-access-violation     the same on the main thread
//   terminate                 std::terminate, as the start command's test does
//   pure-virtual              a pure virtual call
//   uncaught-exception        an exception nobody catches
//   stack-overflow            endless recursion
// Options after it: --support-port <port> sends reports to 127.0.0.1 on that
// port, --trust <pem file> trusts those certificates for the upload.
#include <windows.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <thread>

#include "crash_reporter/crash_reporter.h"
#include "crash_reporter/report_settings.h"
#include "diagnostics/crash_setup.h"
#include "diagnostics/launcher_log.h"

namespace {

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
  } else if (mode == L"stack-overflow") {
    return Recurse(0);
  }
  return 65;  // the failure did not end the process
}
