// The crash reporter end to end under Wine: crash_probe.exe sets the reporter
// up as the launcher does and fails; this test drives its report window and
// checks the report folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/owners_win.h"
#include "crash_reporter/report_window_win.h"
#include "platform/process_paths.h"
#include "platform/text_encoding.h"
#include "support/file_bytes.h"
#include "support/launcher_version_tag.h"

namespace {

namespace fs = std::filesystem;
using namespace crash_reporter;

// Generous guards against a child that never gets there; not measurements.
constexpr DWORD kWaitMilliseconds = 60000;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::wstring EnvironmentVariable(const wchar_t* name) {
  wchar_t value[1024];
  DWORD length = GetEnvironmentVariableW(name, value, 1024);
  return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

// The test's own game folder and temporary folder, removed afterwards.
class CrashFolders {
 public:
  CrashFolders() {
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    root_ = fs::path(temp) / (L"marrowkick-crash-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(GetTickCount()));
    fs::create_directories(launcher());
    fs::create_directories(temp_folder());
  }
  ~CrashFolders() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  fs::path game() const { return root_ / L"Game"; }
  fs::path launcher() const { return root_ / L"Game" / L"Launcher"; }
  // Ends in a backslash, as GetTempPath reports it.
  std::wstring temp_folder() const { return (root_ / L"Temp").wstring() + L"\\"; }

  std::vector<fs::path> ReportFolders() const {
    std::vector<fs::path> folders;
    for (const auto& entry : fs::directory_iterator(root_ / L"Temp")) {
      if (entry.is_directory()) folders.push_back(entry.path());
    }
    return folders;
  }

 private:
  fs::path root_;
};

// crash_probe.exe, started in the launcher folder with TEMP and TMP pointing
// at the test's temporary folder.
class ProbeProcess {
 public:
  ~ProbeProcess() {
    if (process_.Get() && WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_.Get(), 1);
      WaitForSingleObject(process_.Get(), kWaitMilliseconds);
    }
  }

  bool Start(const CrashFolders& folders, const std::wstring& arguments, bool unattended = false) {
    fs::path probe = platform::ExecutablePath().parent_path() / CRASH_PROBE_NAME;
    std::wstring command = L"\"" + probe.wstring() + L"\" " + arguments;
    std::vector<wchar_t> command_line(command.begin(), command.end());
    command_line.push_back(0);

    std::wstring environment = Environment(folders.temp_folder(), unattended);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    ProcessInformation info;
    if (!CreateProcessW(probe.c_str(), command_line.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        environment.data(), folders.launcher().c_str(), &startup, info.Receive())) {
      return false;
    }
    process_ = info.TakeProcess();
    id_ = info.ProcessId();
    return true;
  }

  // The probe's report window, or null when the probe ended or took too long.
  HWND WaitForReportWindow() const {
    for (DWORD waited = 0; waited < kWaitMilliseconds; waited += 50) {
      WindowSearch search{id_, nullptr};
      EnumWindows(FindReportWindow, reinterpret_cast<LPARAM>(&search));
      if (search.found) return search.found;
      if (WaitForSingleObject(process_.Get(), 50) == WAIT_OBJECT_0) return nullptr;
    }
    return nullptr;
  }

  struct WindowSearch {
    DWORD process;
    HWND found;
  };

  static BOOL CALLBACK FindReportWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    wchar_t class_name[64];
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    // The window is ready once it is shown: its controls exist by then.
    if (owner == search->process && GetClassNameW(window, class_name, 64) &&
        std::wcscmp(class_name, kReportWindowClass) == 0 && IsWindowVisible(window)) {
      search->found = window;
      return FALSE;
    }
    return TRUE;
  }

  // The exit code, or STILL_ACTIVE when the probe did not end in time.
  DWORD WaitForExit() const {
    WaitForSingleObject(process_.Get(), kWaitMilliseconds);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.Get(), &code);
    return code;
  }

 private:
  static std::wstring Environment(const std::wstring& temp, bool unattended) {
    std::wstring block;
    const UniqueEnvironmentStrings strings(GetEnvironmentStringsW());
    for (const wchar_t* entry = strings.Get(); entry && *entry; entry += std::wcslen(entry) + 1) {
      std::wstring variable(entry);
      std::wstring upper = variable.substr(0, variable.find(L'='));
      for (wchar_t& c : upper) c = static_cast<wchar_t>(towupper(c));
      if (upper == L"TEMP" || upper == L"TMP" || upper == kUnattendedVariable) continue;
      block += variable + L'\0';
    }
    block += L"TEMP=" + temp + L'\0';
    block += L"TMP=" + temp + L'\0';
    if (unattended) block += std::wstring(kUnattendedVariable) + L"=1" + L'\0';
    block += L'\0';
    return block;
  }

  UniqueHandle process_;
  DWORD id_ = 0;
};

std::wstring ControlText(HWND window, int id) {
  HWND control = GetDlgItem(window, id);
  wchar_t text[1024] = {};
  DWORD_PTR copied = 0;
  if (!control ||
      !SendMessageTimeoutW(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000, &copied)) {
    return L"(no control " + std::to_wstring(id) + L")";
  }
  return text;
}

void Click(HWND window, int id) { PostMessageW(GetDlgItem(window, id), BM_CLICK, 0, 0); }

// The streams of a minidump file by type, with their bytes.
struct Minidump {
  bool valid = false;
  std::vector<std::pair<std::uint32_t, std::string>> streams;

  const std::string* Stream(std::uint32_t type) const {
    for (const auto& stream : streams) {
      if (stream.first == type) return &stream.second;
    }
    return nullptr;
  }
};

std::uint32_t Read32(const std::string& bytes, size_t offset) {
  std::uint32_t value = 0;
  if (offset + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

Minidump ReadMinidump(const fs::path& path) {
  Minidump dump;
  std::string bytes = test_support::FileBytes(path);
  if (bytes.size() < 32 || bytes.compare(0, 4, "MDMP") != 0) return dump;
  std::uint32_t count = Read32(bytes, 8);
  std::uint32_t directory = Read32(bytes, 12);
  for (std::uint32_t i = 0; i < count; ++i) {
    size_t entry = directory + 12 * static_cast<size_t>(i);
    std::uint32_t type = Read32(bytes, entry);
    std::uint32_t size = Read32(bytes, entry + 4);
    std::uint32_t rva = Read32(bytes, entry + 8);
    if (rva + static_cast<size_t>(size) > bytes.size()) return dump;
    dump.streams.emplace_back(type, bytes.substr(rva, size));
  }
  dump.valid = true;
  return dump;
}

constexpr std::uint32_t kThreadListStream = 3;
constexpr std::uint32_t kModuleListStream = 4;
constexpr std::uint32_t kExceptionStream = 6;

// A probe mode as a test name: "worker-access-violation" gives
// "worker_access_violation".
std::string TestNameOfMode(const wchar_t* mode) {
  std::string name = platform::WideToUtf8(mode);
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

struct FailureCase {
  const wchar_t* mode;
  DWORD exit_code;
  const wchar_t* failure_text;  // part of what the window says failed
  std::uint32_t dump_exception_code;
  std::uint32_t least_threads;  // in the dump's thread list
};

void PrintTo(const FailureCase& failure, std::ostream* out) { *out << platform::WideToUtf8(failure.mode); }

class CrashReportUnderWine : public testing::TestWithParam<FailureCase> {};

TEST_P(CrashReportUnderWine, FailureEndsInAReportFolderWithTheLogTheReportAndAMinidump) {
  const FailureCase& failure = GetParam();
  CrashFolders folders;
  std::ofstream(folders.game() / L"MarrowkickNAPatchTest Patch Log.txt", std::ios::binary) << "patch log\r\n";
  std::ofstream(folders.game() / L"MarrowkickNAPatchTest Update Log.txt", std::ios::binary) << "update log\r\n";
  std::ofstream(fs::path(folders.temp_folder() + L"info.txt"), std::ios::binary) << "stale report\r\n";

  ProbeProcess probe;
  ASSERT_TRUE(probe.Start(folders, failure.mode));
  HWND window = probe.WaitForReportWindow();
  ASSERT_NE(window, nullptr) << "no report window";

  EXPECT_NE(ControlText(window, kApplicationTextId).find(L"VeRadOvazezev " + test_support::LauncherVersionTagWide()), std::wstring::npos)
      << platform::WideToUtf8(ControlText(window, kApplicationTextId));
  std::wstring failure_text = ControlText(window, kFailureTextId);
  EXPECT_NE(failure_text.find(failure.failure_text), std::wstring::npos) << platform::WideToUtf8(failure_text);
  std::vector<fs::path> reports = folders.ReportFolders();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(ControlText(window, kFolderTextId), reports[0].wstring());
  EXPECT_EQ(reports[0].filename().wstring().rfind(L"VeRadOvazezev_", 0), 0u);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, kSendButtonId)));

  Click(window, kCloseButtonId);
  EXPECT_EQ(probe.WaitForExit(), failure.exit_code);

  // Exactly the files that existed, the minidump among them.
  std::vector<std::wstring> names;
  for (const auto& entry : fs::directory_iterator(reports[0])) names.push_back(entry.path().filename().wstring());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"LauncherLog.txt", L"MarrowkickNAPatchTest Patch Log.txt",
                                              L"MarrowkickNAPatchTest Update Log.txt", L"VeRadOvazezev.dmp",
                                              L"info.txt"}));

  std::vector<std::string> log = Lines(test_support::FileBytes(reports[0] / L"LauncherLog.txt"));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].find(" [info] BugTrap Initialized.."), std::string::npos) << log[0];
  EXPECT_NE(log[1].find(" [info] last entry before the failure: " + platform::WideToUtf8(failure.mode)),
            std::string::npos)
      << log[1];
  EXPECT_EQ(test_support::FileBytes(reports[0] / L"MarrowkickNAPatchTest Patch Log.txt"), "patch log\r\n");
  EXPECT_EQ(test_support::FileBytes(reports[0] / L"MarrowkickNAPatchTest Update Log.txt"), "update log\r\n");
  std::string info = test_support::FileBytes(reports[0] / L"info.txt");
  EXPECT_EQ(info.rfind("== Operating System Information ======================\r\n\r\n\tVersion = ", 0), 0u) << info;
  EXPECT_NE(info.find("\r\nComputerName:"), std::string::npos);
  EXPECT_EQ(info.find("stale"), std::string::npos);

  Minidump dump = ReadMinidump(reports[0] / L"VeRadOvazezev.dmp");
  ASSERT_TRUE(dump.valid);
  const std::string* threads = dump.Stream(kThreadListStream);
  ASSERT_NE(threads, nullptr);
  EXPECT_GE(Read32(*threads, 0), failure.least_threads);
  const std::string* modules = dump.Stream(kModuleListStream);
  ASSERT_NE(modules, nullptr);
  EXPECT_GE(Read32(*modules, 0), 2u);  // the program and ntdll at least
  const std::string* exception = dump.Stream(kExceptionStream);
  ASSERT_NE(exception, nullptr);
  EXPECT_EQ(Read32(*exception, 8), failure.dump_exception_code);
}

// Each report: the failing thread, the report's helper thread, and on the
// worker cases the worker's parent waiting for it.
INSTANTIATE_TEST_SUITE_P(
    Failures, CrashReportUnderWine,
    testing::Values(
        FailureCase{L"worker-access-violation", 0xC0000005, L"Access violation (0xC0000005) writing address 0x00000010",
                    0xC0000005, 3},
        FailureCase{L"thread-access-violation", 0xC0000005, L"Access violation (0xC0000005) writing address 0x00000010",
                    0xC0000005, 3},
        FailureCase{L"main-access-violation", 0xC0000005, L"in crash_probe.exe", 0xC0000005, 2},
        FailureCase{L"terminate", 3, L"The program called the terminate routine", 0xE0000003, 2},
        FailureCase{L"pure-virtual", 3, L"Pure virtual function call", 0xE0000003, 2},
        FailureCase{L"uncaught-exception", 3, L"nobody catches this", 0xE0000003, 2},
        FailureCase{L"stack-overflow", 0xC00000FD, L"Stack overflow (0xC00000FD)", 0xC00000FD, 2},
        // Inside the callbacks that Windows may wrap in frames that swallow
        // the exception: the framework's frame hands it over first.
        FailureCase{L"window-pos-access-violation", 0xC0000005,
                    L"Access violation (0xC0000005) writing address 0x00000010", 0xC0000005, 2},
        FailureCase{L"animation-clock-access-violation", 0xC0000005,
                    L"Access violation (0xC0000005) writing address 0x00000010", 0xC0000005, 2},
        FailureCase{L"worker-login-access-violation", 0xC0000005,
                    L"Access violation (0xC0000005) writing address 0x00000010", 0xC0000005, 3},
        FailureCase{L"worker-login-exception", 3, L"the login failed on its worker", 0xE0000003, 3}),
    [](const testing::TestParamInfo<FailureCase>& info) { return TestNameOfMode(info.param.mode); });

// The player's password never reaches a report: not when the crash-report
// ID is typed with a password, not from inside the login call, not from a
// later failure on the same thread. Every file of the report folder is
// searched for it as narrow and as UTF-16 text.
struct SecretCase {
  const wchar_t* mode;
  DWORD exit_code;
};

void PrintTo(const SecretCase& secret, std::ostream* out) { *out << platform::WideToUtf8(secret.mode); }

class CrashReportSecrets : public testing::TestWithParam<SecretCase> {};

TEST_P(CrashReportSecrets, NoFileOfTheReportHoldsThePassword) {
  const std::string password = "Zq7!wRm2#pLx";  // crash_probe's ProbePassword
  std::string utf16;
  for (char c : password) utf16 += std::string{c, '\0'};

  CrashFolders folders;
  ProbeProcess probe;
  ASSERT_TRUE(probe.Start(folders, GetParam().mode, true));
  EXPECT_EQ(probe.WaitForExit(), GetParam().exit_code);
  std::vector<fs::path> reports = folders.ReportFolders();
  ASSERT_EQ(reports.size(), 1u);
  ASSERT_TRUE(ReadMinidump(reports[0] / L"VeRadOvazezev.dmp").valid);
  for (const auto& entry : fs::directory_iterator(reports[0])) {
    const std::string bytes = test_support::FileBytes(entry.path());
    EXPECT_EQ(bytes.find(password), std::string::npos) << entry.path().string();
    EXPECT_EQ(bytes.find(utf16), std::string::npos) << entry.path().string();
  }
}

INSTANTIATE_TEST_SUITE_P(Failures, CrashReportSecrets,
                         testing::Values(SecretCase{L"crash-test-id-with-password", 3},
                                         SecretCase{L"login-access-violation", 0xC0000005},
                                         SecretCase{L"later-access-violation", 0xC0000005},
                                         SecretCase{L"worker-login-access-violation", 0xC0000005},
                                         SecretCase{L"worker-login-exception", 3}),
                         [](const testing::TestParamInfo<SecretCase>& info) {
                           return TestNameOfMode(info.param.mode);
                         });

// The dump is written by a helper thread that the set-up made and that
// waits for a failure: the probe logs the helper's id before it fails, and
// the dump lists that thread.
TEST(CrashReportHelper, IsWaitingBeforeTheFaultAndWritesTheDump) {
  CrashFolders folders;
  ProbeProcess probe;
  ASSERT_TRUE(probe.Start(folders, L"helper-waiting-access-violation", true));
  EXPECT_EQ(probe.WaitForExit(), 0xC0000005u) << "66: no helper before the fault";
  std::vector<fs::path> reports = folders.ReportFolders();
  ASSERT_EQ(reports.size(), 1u);
  const std::string log = test_support::FileBytes(reports[0] / L"LauncherLog.txt");
  const std::string marker = "report helper waiting: ";
  size_t at = log.find(marker);
  ASSERT_NE(at, std::string::npos) << log;
  const std::uint32_t helper = static_cast<std::uint32_t>(std::stoul(log.substr(at + marker.size())));
  Minidump dump = ReadMinidump(reports[0] / L"VeRadOvazezev.dmp");
  ASSERT_TRUE(dump.valid);
  const std::string* threads = dump.Stream(kThreadListStream);
  ASSERT_NE(threads, nullptr);
  bool listed = false;
  // MINIDUMP_THREAD entries of 48 bytes after the count, the id first.
  for (std::uint32_t i = 0; i < Read32(*threads, 0); ++i) listed = listed || Read32(*threads, 4 + 48 * i) == helper;
  EXPECT_TRUE(listed) << "helper " << helper;
}

// A failing thread that holds the loader lock: no thread could start now,
// so a report that made its helper at failure time would hang for ever.
// The helper made at set-up takes the job; Wine's own dump writer needs the
// loader lock too, so the dump may be missing, but the wait for it is
// bounded and the process ends with its code and the rest of its report.
TEST(CrashReportHelper, FailureUnderTheLoaderLockEnds) {
  CrashFolders folders;
  ProbeProcess probe;
  ASSERT_TRUE(probe.Start(folders, L"loader-lock-access-violation", true));
  EXPECT_EQ(probe.WaitForExit(), 0xC0000005u) << "still running: the report hangs";
  std::vector<fs::path> reports = folders.ReportFolders();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(fs::exists(reports[0] / L"LauncherLog.txt"));
  EXPECT_TRUE(fs::exists(reports[0] / L"info.txt"));
}

// A helper that never gets to its job (suspended here; a lock the failing
// thread holds would do the same) holds the failing process up for the
// bounded wait only: the process ends with its code, the report without a
// dump.
TEST(CrashReportHelper, WaitForAStuckHelperIsBounded) {
  CrashFolders folders;
  ProbeProcess probe;
  ASSERT_TRUE(probe.Start(folders, L"helper-stuck-access-violation", true));
  const DWORD start = GetTickCount();
  EXPECT_EQ(probe.WaitForExit(), 0xC0000005u) << "still running: the wait is not bounded";
  EXPECT_LT(GetTickCount() - start, kWaitMilliseconds);
  std::vector<fs::path> reports = folders.ReportFolders();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FALSE(fs::exists(reports[0] / L"VeRadOvazezev.dmp"));
  EXPECT_TRUE(fs::exists(reports[0] / L"LauncherLog.txt"));
  EXPECT_TRUE(fs::exists(reports[0] / L"info.txt"));
}

TEST(CrashReportUnattended, NoWindowAndTheReportStaysInItsFolder) {
  CrashFolders folders;
  ProbeProcess probe;
  ASSERT_TRUE(probe.Start(folders, L"terminate", true));
  EXPECT_EQ(probe.WaitForExit(), 3u);
  std::vector<fs::path> reports = folders.ReportFolders();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(fs::exists(reports[0] / L"LauncherLog.txt"));
  EXPECT_TRUE(fs::exists(reports[0] / L"VeRadOvazezev.dmp"));
  EXPECT_TRUE(fs::exists(reports[0] / L"info.txt"));
}

// Sending, against the TLS report servers that crash_report_send.sh starts
// on 127.0.0.1 before it runs these tests; skipped without them.
struct SendServers {
  std::wstring trusted_port, untrusted_port, certificates, trusted_record, untrusted_record;
  bool Available() const { return !trusted_port.empty(); }
};

SendServers Servers() {
  return {EnvironmentVariable(L"MARROWKICK_REPORT_SERVER_PORT"), EnvironmentVariable(L"MARROWKICK_REPORT_UNTRUSTED_PORT"),
          EnvironmentVariable(L"MARROWKICK_REPORT_CA"), EnvironmentVariable(L"MARROWKICK_REPORT_RECORD"),
          EnvironmentVariable(L"MARROWKICK_REPORT_UNTRUSTED_RECORD")};
}

// Waits until the status line says something other than `before`.
std::wstring WaitForStatusChange(HWND window, const std::wstring& before) {
  for (DWORD waited = 0; waited < kWaitMilliseconds; waited += 50) {
    std::wstring status = ControlText(window, kStatusTextId);
    if (status != before && status != kSendingText) return status;
    Sleep(50);
  }
  return before;
}

TEST(CrashReportSending, SendPostsTheReportToTheTrustedServer) {
  SendServers servers = Servers();
  if (!servers.Available()) GTEST_SKIP() << "run by crash_report_send.sh, which starts the report servers";
  CrashFolders folders;
  ProbeProcess probe;
  ASSERT_TRUE(probe.Start(folders, L"terminate --support-port " + servers.trusted_port + L" --trust \"" +
                                       servers.certificates + L"\""));
  HWND window = probe.WaitForReportWindow();
  ASSERT_NE(window, nullptr);
  // Nothing leaves before the click.
  EXPECT_FALSE(fs::exists(fs::path(servers.trusted_record) / L"request-1.body"));
  std::wstring before = ControlText(window, kStatusTextId);
  Click(window, kSendButtonId);
  std::wstring status = WaitForStatusChange(window, before);
  EXPECT_EQ(status, L"The report has been sent. Thank you.");
  Click(window, kCloseButtonId);
  EXPECT_EQ(probe.WaitForExit(), 3u);

  std::string body = test_support::FileBytes(fs::path(servers.trusted_record) / L"request-1.body");
  EXPECT_NE(body.find("name=\"version\"\r\n\r\n" + test_support::LauncherVersionTag() + "\r\n"), std::string::npos);
  EXPECT_NE(body.find("filename=\"LauncherLog.txt\""), std::string::npos);
  EXPECT_NE(body.find("last entry before the failure: terminate"), std::string::npos);
  EXPECT_NE(body.find("filename=\"info.txt\""), std::string::npos);
  EXPECT_NE(body.find("filename=\"VeRadOvazezev.dmp\""), std::string::npos);
  EXPECT_NE(body.find("MDMP"), std::string::npos);
}

TEST(CrashReportSending, AnUntrustedServerGetsNothing) {
  SendServers servers = Servers();
  if (!servers.Available()) GTEST_SKIP() << "run by crash_report_send.sh, which starts the report servers";
  CrashFolders folders;
  ProbeProcess probe;
  ASSERT_TRUE(probe.Start(folders, L"terminate --support-port " + servers.untrusted_port + L" --trust \"" +
                                       servers.certificates + L"\""));
  HWND window = probe.WaitForReportWindow();
  ASSERT_NE(window, nullptr);
  std::wstring before = ControlText(window, kStatusTextId);
  Click(window, kSendButtonId);
  std::wstring status = WaitForStatusChange(window, before);
  EXPECT_EQ(status.rfind(L"The report could not be sent: ", 0), 0u) << platform::WideToUtf8(status);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, kSendButtonId)));
  Click(window, kCloseButtonId);
  EXPECT_EQ(probe.WaitForExit(), 3u);
  EXPECT_TRUE(fs::is_empty(fs::path(servers.untrusted_record)));
}

// "<sent> of <total> bytes sent" as its two numbers; {0, 0} for any other text.
std::pair<std::uint64_t, std::uint64_t> BytesSent(const std::wstring& text) {
  unsigned long long sent = 0;
  unsigned long long total = 0;
  if (swscanf(text.c_str(), L"%llu of %llu bytes sent", &sent, &total) != 2) return {0, 0};
  return {sent, total};
}

// Against a server that takes the body slowly, with 1 MiB of patch log in
// the report: the window keeps answering and shows the bytes go out, Cancel
// takes Send's place, and pressed, it ends the upload at once: the window
// says so, Send is back, and the server never got the whole report.
TEST(CrashReportSending, ASlowServerShowsProgressAndCancelEndsIt) {
  SendServers servers = Servers();
  const std::wstring slow_port = EnvironmentVariable(L"MARROWKICK_REPORT_SLOW_PORT");
  const std::wstring slow_record = EnvironmentVariable(L"MARROWKICK_REPORT_SLOW_RECORD");
  if (slow_port.empty()) GTEST_SKIP() << "run by crash_report_send.sh, which starts the report servers";
  CrashFolders folders;
  std::ofstream(folders.game() / L"MarrowkickNAPatchTest Patch Log.txt", std::ios::binary)
      << std::string(1024 * 1024, 'p');
  ProbeProcess probe;
  ASSERT_TRUE(probe.Start(folders, L"terminate --support-port " + slow_port + L" --trust \"" + servers.certificates +
                                       L"\""));
  HWND window = probe.WaitForReportWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, kCancelSendButtonId)));
  Click(window, kSendButtonId);

  // Two readings of the bytes sent, the second further on: it moves.
  std::pair<std::uint64_t, std::uint64_t> first{0, 0};
  for (DWORD waited = 0; waited < kWaitMilliseconds && first.first == 0; waited += 50) {
    first = BytesSent(ControlText(window, kProgressTextId));
    Sleep(50);
  }
  ASSERT_GT(first.first, 0u) << platform::WideToUtf8(ControlText(window, kProgressTextId));
  EXPECT_GT(first.second, 1024u * 1024u);
  std::pair<std::uint64_t, std::uint64_t> later = first;
  for (DWORD waited = 0; waited < kWaitMilliseconds && later.first == first.first; waited += 50) {
    later = BytesSent(ControlText(window, kProgressTextId));
    Sleep(50);
  }
  EXPECT_GT(later.first, first.first);
  EXPECT_LT(later.first, later.second);
  EXPECT_EQ(ControlText(window, kStatusTextId), kSendingText);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, kProgressBarId)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, kCancelSendButtonId)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, kSendButtonId)));
  DWORD_PTR answer = 0;
  EXPECT_TRUE(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer)) << "the window answers";

  Click(window, kCancelSendButtonId);
  std::wstring status = ControlText(window, kStatusTextId);
  for (DWORD waited = 0; waited < kWaitMilliseconds && status == kSendingText; waited += 50) {
    Sleep(50);
    status = ControlText(window, kStatusTextId);
  }
  EXPECT_EQ(status, kSendCancelledText);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, kSendButtonId)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, kSendButtonId)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, kCancelSendButtonId)));
  Click(window, kCloseButtonId);
  EXPECT_EQ(probe.WaitForExit(), 3u);
  EXPECT_FALSE(fs::exists(fs::path(slow_record) / L"request-1.body"));
}

}  // namespace
