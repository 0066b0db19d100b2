// The crash reporter's set-up in this process under Wine: the folders as
// Windows reports them, the log reopened by a second set-up, and the
// pre-error handler's info.txt. Everything the set-up changes is put back.
#include <windows.h>

#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "crash_reporter/crash_reporter.h"
#include "crash_reporter/report_settings.h"
#include "diagnostics/crash_setup.h"
#include "diagnostics/launcher_log.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

// The search resumes one character after each hit, so overlapping matches count too. "\r\n" cannot
// overlap itself, which makes its count the exact number of line ends.
size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Reads an environment variable when constructed and writes it back when destroyed. Only the
// name's pointer is kept, so the name must outlive the object, as the literals used here do.
class SavedVariable {
 public:
  explicit SavedVariable(const wchar_t* name) : name_(name) {
    wchar_t value[1024];
    DWORD length = GetEnvironmentVariableW(name, value, 1024);
    // A return of 0 means nothing was read, and 1024 or more is the buffer size needed rather than
    // a length copied, so `value` is used only between the two.
    had_ = length > 0 && length < 1024;
    if (had_) value_.assign(value, length);
  }
  // A null value removes the variable from the process's environment.
  ~SavedVariable() { SetEnvironmentVariableW(name_, had_ ? value_.c_str() : nullptr); }

 private:
  const wchar_t* name_;
  bool had_ = false;
  std::wstring value_;
};

class CrashSetupUnderWine : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    root_ = fs::path(temp) / (L"marrowkick-setup-" + std::to_wstring(GetCurrentProcessId()));
    fs::remove_all(root_);
    fs::create_directories(root_ / L"Game" / L"Launcher");
    fs::create_directories(root_ / L"Temp");
    saved_directory_ = fs::current_path();
    // InitCrashReporter takes the log's folder from the current directory, so this must come
    // before a test calls it.
    fs::current_path(root_ / L"Game" / L"Launcher");
    // GetTempPathW returns its folder with a trailing backslash; the same form here lets the tests
    // append "info.txt" directly.
    temp_folder_ = (root_ / L"Temp").wstring() + L"\\";
    // GetTempPathW looks at TMP before TEMP, so both are redirected.
    SetEnvironmentVariableW(L"TMP", temp_folder_.c_str());
    SetEnvironmentVariableW(L"TEMP", temp_folder_.c_str());

    // The current filter can only be learned by replacing it, so null goes in for a moment and the
    // saved one straight back.
    saved_filter_ = SetUnhandledExceptionFilter(nullptr);
    SetUnhandledExceptionFilter(saved_filter_);
    saved_terminate_ = std::get_terminate();
    saved_new_handler_ = std::get_new_handler();
    ResetCrashSetupForTesting();
    crash_reporter::ResetReportSettings();
  }
  void TearDown() override {
    ResetCrashSetupForTesting();
    crash_reporter::ResetReportSettings();
    SetUnhandledExceptionFilter(saved_filter_);
    std::set_terminate(saved_terminate_);
    std::set_new_handler(saved_new_handler_);
    // Windows does not remove a directory that is a process's current one, so the test leaves it
    // before deleting the tree.
    fs::current_path(saved_directory_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  std::wstring launcher() const { return (root_ / L"Game" / L"Launcher").wstring(); }

  // Built before SetUp changes the variables and destroyed after TearDown, so both get their
  // former values back last.
  SavedVariable saved_tmp_{L"TMP"};
  SavedVariable saved_temp_{L"TEMP"};
  fs::path root_;
  fs::path saved_directory_;
  std::wstring temp_folder_;
  LPTOP_LEVEL_EXCEPTION_FILTER saved_filter_ = nullptr;
  std::terminate_handler saved_terminate_ = nullptr;
  std::new_handler saved_new_handler_ = nullptr;
};

TEST_F(CrashSetupUnderWine, UsesTheCurrentDirectoryAndTheTemporaryFolder) {
  InitCrashReporter();

  EXPECT_EQ(LauncherLogPath(), launcher() + L"\\LauncherLog.txt");
  EXPECT_EQ(SystemInfoPath(), temp_folder_ + L"info.txt");
  EXPECT_EQ(crash_reporter::CurrentReportSettings().files,
            (std::vector<std::wstring>{launcher() + L"\\LauncherLog.txt",
                                       launcher() + L"\\..\\MarrowkickNAPatchTest Patch Log.txt",
                                       launcher() + L"\\..\\MarrowkickNAPatchTest Update Log.txt",
                                       temp_folder_ + L"info.txt"}));
  EXPECT_EQ(std::get_terminate(), &BT_CallCppFilter);
  // Reading the installed filter means swapping it out, which already puts the saved one back;
  // TearDown setting it again does no harm.
  LPTOP_LEVEL_EXCEPTION_FILTER installed = SetUnhandledExceptionFilter(saved_filter_);
  EXPECT_NE(installed, saved_filter_) << "the reporter's filter is installed";
  EXPECT_NE(installed, nullptr);
}

TEST_F(CrashSetupUnderWine, SecondSetUpReopensTheSameLog) {
  InitCrashReporter();
  LogEntry(kLogInformation, L"Config Ready..");
  InitCrashReporter();
  LogEntry(kLogInformation, L"ExcuteApplication Start.");
  CloseLauncherLog();

  std::string log = test_support::FileBytes(launcher() + L"\\LauncherLog.txt");
  EXPECT_EQ(Count(log, " [info] BugTrap Initialized..\r\n"), 2u) << log;
  // Two set-up lines and two entries make four, so the second set-up added to the file instead of
  // emptying it.
  EXPECT_EQ(Count(log, "\r\n"), 4u) << log;
  EXPECT_LT(log.find("Config Ready.."), log.rfind("BugTrap Initialized.."));
  const std::string last = " [info] ExcuteApplication Start.\r\n";
  // Without this check a shorter log would make the unsigned subtraction below wrap round.
  ASSERT_GT(log.size(), last.size());
  EXPECT_EQ(log.substr(log.size() - last.size()), last);
}

TEST_F(CrashSetupUnderWine, PreErrorHandlerWritesInfoAndLeavesTheLogClosed) {
  InitCrashReporter();
  LogEntry(kLogInformation, L"last entry");
  OnCrashPreError(0);

  EXPECT_EQ(LauncherLogHandle(), 0);
  std::string log = test_support::FileBytes(launcher() + L"\\LauncherLog.txt");
  // With the log closed this entry must go nowhere, so the file is compared with the bytes read
  // before it.
  LogEntry(kLogInformation, L"after the pre-error handler");
  EXPECT_EQ(test_support::FileBytes(launcher() + L"\\LauncherLog.txt"), log);
  // The 12 bytes are the 10 of "last entry" plus CR and LF.
  EXPECT_EQ(log.substr(log.size() - 12), "last entry\r\n");

  std::string info = test_support::FileBytes(temp_folder_ + L"info.txt");
  // Searching backwards from position 0 can match only at the start, so this checks how the file
  // begins.
  EXPECT_EQ(info.rfind("== Operating System Information ======================\r\n\r\n\tVersion = ", 0), 0u) << info;
  EXPECT_NE(info.find("\r\n== CPU Information ===================================\r\n\r\nCPU ID = "), std::string::npos);
  char name[260] = {};
  // Goes in as the buffer's size and comes back as the name's length without its terminating null.
  DWORD length = sizeof name;
  ASSERT_TRUE(GetComputerNameA(name, &length));
  EXPECT_NE(info.find("\r\nComputerName:" + std::string(name, length) + "\r\n"), std::string::npos) << info;
  EXPECT_EQ(info.find("( ip : 127.0.0.1 )"), std::string::npos);
  EXPECT_EQ(info.find("\n\n"), std::string::npos) << "every line feed is stored as CR LF";
}

TEST_F(CrashSetupUnderWine, RuntimeFailureHooksLeadToTerminate) {
  InstallRuntimeFailureHooks();
  // With this handler a failed `new` ends in terminate instead of throwing bad_alloc; only the
  // registration is checked here.
  EXPECT_EQ(std::get_new_handler(), &std::terminate);
}

}  // namespace
