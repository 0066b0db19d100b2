/*
 * Exercises the crash reporter from the naming of a report folder up to a whole handled failure,
 * on real files in a temporary folder. The BT_ registration calls fill process-wide settings;
 * HandleFailure reads them and drives a FailureHost, which here is a recorder that notes the steps
 * as text. The settings and the record of a handled failure outlive a test, so the fixture resets
 * both before and after it. Tests whose callbacks use g_host must point it at their host before
 * they call HandleFailure.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "crash_reporter/crash_reporter.h"
#include "crash_reporter/failure_description.h"
#include "crash_reporter/failure_handling.h"
#include "crash_reporter/report_folder.h"
#include "crash_reporter/report_settings.h"
#include "support/file_bytes.h"
#include "support/launcher_version_tag.h"
#include "support/planted_link.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using namespace crash_reporter;

// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be read at once. Binary mode keeps CR LF as the two bytes given. A missing parent folder goes
// unreported, so it has to be created first.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class CrashReportTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = folder_.path();
    // A fatal failure here makes GoogleTest skip the test body, which would otherwise build
    // relative paths from an empty root and write into the current directory.
    ASSERT_FALSE(root_.empty());
    ResetReportSettings();
    ResetFailureHandlingForTesting();
  }
  void TearDown() override {
    ResetReportSettings();
    ResetFailureHandlingForTesting();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  test_support::TempFolder folder_;
  fs::path root_;
};

// std::tm counts years from 1900 and months from 0, so Time(2024, 3, 7, ...) stores 124 and 2. The
// weekday, day of the year and daylight flag stay zero.
std::tm Time(int year, int month, int day, int hour, int minute, int second) {
  std::tm time{};
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_hour = hour;
  time.tm_min = minute;
  time.tm_sec = second;
  return time;
}

TEST_F(CrashReportTest, FolderNameCarriesTheApplicationAndTheTime) {
  EXPECT_EQ(ReportFolderName(L"VeRadOvazezev", Time(2024, 3, 7, 9, 5, 1)), L"VeRadOvazezev_20240307_090501");
  // Nine characters that Windows forbids in file names become one underscore each: the question
  // mark and quote give two in a row, and the final bar gives one that stands before the separator
  // of the date.
  EXPECT_EQ(ReportFolderName(L"a/b\\c:d*e?\"f<g>h|", Time(2024, 12, 31, 23, 59, 59)), L"a_b_c_d_e__f_g_h__20241231_235959");
  // A name that is empty or would mean the parent folder falls back to Report, so the result still
  // names a folder of its own.
  EXPECT_EQ(ReportFolderName(L"", Time(2024, 1, 1, 0, 0, 0)), L"Report_20240101_000000");
  EXPECT_EQ(ReportFolderName(L"..", Time(2024, 1, 1, 0, 0, 0)), L"Report_20240101_000000");
}

TEST_F(CrashReportTest, EachReportGetsAFreshFolder) {
  std::tm time = Time(2024, 3, 7, 9, 5, 1);
  fs::path first = CreateReportFolder(root_, L"VeRadOvazezev", time);
  fs::path second = CreateReportFolder(root_, L"VeRadOvazezev", time);
  EXPECT_EQ(first, root_ / "VeRadOvazezev_20240307_090501");
  EXPECT_EQ(second, root_ / "VeRadOvazezev_20240307_090501_2");
  EXPECT_TRUE(fs::is_directory(first));
  EXPECT_TRUE(fs::is_directory(second));
  // A file in the way is not a folder to reuse either.
  WriteFile(root_ / "VeRadOvazezev_20240307_090502", "");
  EXPECT_EQ(CreateReportFolder(root_, L"VeRadOvazezev", Time(2024, 3, 7, 9, 5, 2)),
            root_ / "VeRadOvazezev_20240307_090502_2");
  // The parent folder is not created on demand; a missing or empty one gives an empty path, the
  // sign of failure.
  EXPECT_EQ(CreateReportFolder(root_ / "missing", L"VeRadOvazezev", time), fs::path());
  EXPECT_EQ(CreateReportFolder(fs::path(), L"VeRadOvazezev", time), fs::path());
}

TEST_F(CrashReportTest, GatheringCopiesTheFilesThatExistInOrder) {
  fs::create_directories(root_ / "Game" / "Launcher");
  fs::create_directories(root_ / "Temp");
  fs::create_directories(root_ / "Report");
  WriteFile(root_ / "Game" / "Launcher" / "LauncherLog.txt", "launcher log\r\n");
  WriteFile(root_ / "Game" / "MarrowkickNAPatchTest Update Log.txt", "update log\r\n");
  WriteFile(root_ / "Temp" / "info.txt", "info\r\n");
  WriteFile(root_ / "Temp" / "LauncherLog.txt", "another log of the same name\r\n");
  std::vector<std::wstring> files = {
      (root_ / "Game" / "Launcher").wstring() + L"/LauncherLog.txt",
      (root_ / "Game" / "Launcher").wstring() + L"/../MarrowkickNAPatchTest Patch Log.txt",  // missing
      (root_ / "Game" / "Launcher").wstring() + L"/../MarrowkickNAPatchTest Update Log.txt",
      (root_ / "Temp").wstring() + L"/info.txt",
      (root_ / "Temp").wstring() + L"/LauncherLog.txt",
      (root_ / "Temp").wstring(),  // a folder is not a file
  };
  std::vector<fs::path> copies = GatherReportFiles(files, root_ / "Report");
  fs::path report = root_ / "Report";
  // The missing file and the folder are passed over without a trace. Each copy is named by the
  // last part of its path, so Launcher/../X lands as X, and the second LauncherLog.txt gets the
  // prefix 2_ instead of overwriting the first.
  EXPECT_EQ(copies, (std::vector<fs::path>{report / "LauncherLog.txt", report / "MarrowkickNAPatchTest Update Log.txt",
                                           report / "info.txt", report / "2_LauncherLog.txt"}));
  EXPECT_EQ(test_support::FileBytes(report / "LauncherLog.txt"), "launcher log\r\n");
  EXPECT_EQ(test_support::FileBytes(report / "MarrowkickNAPatchTest Update Log.txt"), "update log\r\n");
  EXPECT_EQ(test_support::FileBytes(report / "info.txt"), "info\r\n");
  EXPECT_EQ(test_support::FileBytes(report / "2_LauncherLog.txt"), "another log of the same name\r\n");
}

// The updater's logs grow without bound: a report takes the last mebibyte of
// a file, from the first line that begins in it.
TEST_F(CrashReportTest, GatheringTakesTheLastMebibyteOfALongFile) {
  fs::create_directories(root_ / "Report");
  std::string log;
  // Numbered lines make each stretch of the log different, so a copy taken from the wrong offset
  // cannot compare equal.
  for (int line = 0; log.size() < 3 * kAttachedFileMaxBytes; ++line) log += "patch step " + std::to_string(line) + "\r\n";
  WriteFile(root_ / "Update Log.txt", log);
  // Exactly at the limit and without a line end: it must come through whole, since only a longer
  // file is cut.
  std::string exact(kAttachedFileMaxBytes, 'x');
  WriteFile(root_ / "exact.txt", exact);

  GatherReportFiles({(root_ / "Update Log.txt").wstring(), (root_ / "exact.txt").wstring()}, root_ / "Report");

  const std::string copy = test_support::FileBytes(root_ / "Report" / "Update Log.txt");
  ASSERT_LE(copy.size(), kAttachedFileMaxBytes);
  // Lines near the end take 19 bytes (11 of text, 6 digits, 2 of line end), so starting at a line
  // boundary gives up fewer than 32 bytes of the allowance.
  EXPECT_GT(copy.size(), kAttachedFileMaxBytes - 32);
  EXPECT_EQ(log.compare(log.size() - copy.size(), copy.size(), copy), 0) << "the file's end, unchanged";
  EXPECT_EQ(log[log.size() - copy.size() - 1], '\n') << "the copy begins with a whole line";
  EXPECT_EQ(test_support::FileBytes(root_ / "Report" / "exact.txt"), exact);
}

// A registered file that is a link planted in its place (the updater's logs
// lie in the game folder) is not attached: the report would carry what it
// leads to.
TEST_F(CrashReportTest, GatheringPassesOverLinks) {
  fs::create_directories(root_ / "Report");
  WriteFile(root_ / "secret.txt", "outside file");
  test_support::PlantedLink link(root_ / "Update Log.txt", root_ / "secret.txt");
  // Without a link in place the path would just be missing, and the checks below would pass
  // without testing anything.
  ASSERT_TRUE(link.planted());

  EXPECT_TRUE(GatherReportFiles({(root_ / "Update Log.txt").wstring()}, root_ / "Report").empty());
  EXPECT_TRUE(fs::is_empty(root_ / "Report"));
  EXPECT_EQ(test_support::FileBytes(root_ / "secret.txt"), "outside file");
}

TEST_F(CrashReportTest, RegisteredFilesAreKeptOnceEach) {
  EXPECT_TRUE(BT_AddLogFile(L"C:\\Games\\Launcher\\LauncherLog.txt"));
  EXPECT_TRUE(BT_AddLogFile(L"C:\\Temp\\info.txt"));
  // A path that differs only in letter case is a duplicate: the call still succeeds, and the list
  // keeps the first spelling.
  EXPECT_TRUE(BT_AddLogFile(L"c:\\games\\launcher\\LAUNCHERLOG.TXT"));
  EXPECT_FALSE(BT_AddLogFile(L""));
  EXPECT_FALSE(BT_AddLogFile(nullptr));
  EXPECT_EQ(CurrentReportSettings().files,
            (std::vector<std::wstring>{L"C:\\Games\\Launcher\\LauncherLog.txt", L"C:\\Temp\\info.txt"}));
}

TEST_F(CrashReportTest, StructuredExceptionDescriptions) {
  struct Case {
    std::uint32_t code;
    std::uintptr_t address;
    std::wstring module;
    // For an access violation, the kind of access (0 read, 1 write, 8 execute) and then the
    // address touched.
    std::vector<std::uintptr_t> information;
    std::wstring text;
  };
  // Addresses are padded to the pointer width, so the expected text has 16 hex digits in a 64-bit
  // build and 8 in a 32-bit one.
  const bool wide = sizeof(std::uintptr_t) > 4;
  const std::wstring at = wide ? L" at 0x0000000000401A2B" : L" at 0x00401A2B";
  const std::wstring ten = wide ? L"0x0000000000000010" : L"0x00000010";
  // Optional parts drop out of the text: an empty module leaves off the "in" part, no information
  // leaves off the access, and an unknown code is called plain Exception with its number.
  const Case cases[] = {
      {0xC0000005, 0x401A2B, L"VeRadOvazezev.exe", {1, 0x10}, L"Access violation (0xC0000005) writing address " + ten + at + L" in VeRadOvazezev.exe"},
      {0xC0000005, 0x401A2B, L"kv.dll", {0, 0x10}, L"Access violation (0xC0000005) reading address " + ten + at + L" in kv.dll"},
      {0xC0000005, 0x401A2B, L"", {8, 0x10}, L"Access violation (0xC0000005) executing address " + ten + at},
      {0xC0000005, 0x401A2B, L"", {}, L"Access violation (0xC0000005)" + at},
      {0xC00000FD, 0x401A2B, L"", {}, L"Stack overflow (0xC00000FD)" + at},
      {0xC0000094, 0x401A2B, L"x.dll", {}, L"Integer division by zero (0xC0000094)" + at + L" in x.dll"},
      {0x12345678, 0x401A2B, L"", {}, L"Exception (0x12345678)" + at},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DescribeStructuredException(c.code, c.address, c.module, c.information), c.text);
  }
}

TEST_F(CrashReportTest, TerminateDescriptionNamesTheExceptionInFlight) {
  EXPECT_EQ(DescribeTerminate(), L"The program called the terminate routine");
  try {
    throw std::runtime_error("config broken");
  } catch (...) {
    // The call has to sit inside the catch block: an exception counts as current only while it is
    // being handled.
    std::wstring text = DescribeTerminate();
    EXPECT_EQ(text.rfind(L"Uncaught exception ", 0), 0u) << text;
    EXPECT_NE(text.find(L": config broken"), std::wstring::npos) << text;
  }
  try {
    throw 42;
  } catch (...) {
    EXPECT_EQ(DescribeTerminate(), L"Uncaught exception of an unknown type");
  }
}

// A host that records what handling asks of it.
class RecordingHost : public FailureHost {
 public:
  explicit RecordingHost(fs::path temp) : temp_(std::move(temp)) {}
  fs::path TemporaryFolder() override { return temp_; }
  // A fixed time makes the report folder's name predictable: VeRadOvazezev_20240506_070809.
  std::tm LocalTime() override { return Time(2024, 5, 6, 7, 8, 9); }
  bool WriteMinidump(const fs::path& file) override {
    events.push_back("minidump " + file.filename().string());
    WriteFile(file, "MDMP");
    return true;
  }
  void ShowReport(const ReportSummary& shown, ReportActions& actions) override {
    events.push_back("show report");
    summary = shown;
    // Listed while the report is on show, because a later look could not tell whether the files
    // were there in time. An empty path is skipped, as iterating over it throws.
    if (!shown.folder.empty()) folder_at_show = FileNames(shown.folder);
    if (press_open_folder) actions.OpenFolder();
  }
  void OpenFolder(const fs::path& folder) override { events.push_back("open folder " + folder.filename().string()); }

  std::vector<std::string> events;
  ReportSummary summary;
  std::vector<std::string> folder_at_show;
  bool press_open_folder = false;

 private:
  fs::path temp_;
};

// The callbacks receive only an integer, so they find the host here. It points at a local of the
// running test.
RecordingHost* g_host = nullptr;
void BT_CALLBACK RecordPreError(std::intptr_t param) {
  g_host->events.push_back("pre-error " + std::to_string(param));
}
void BT_CALLBACK RecordPostError(std::intptr_t param) {
  g_host->events.push_back("post-error " + std::to_string(param));
}
// Fails a second time while the first failure is still being handled, and records whether the
// nested call was taken.
void BT_CALLBACK FailAgainInPreError(std::intptr_t) {
  g_host->events.push_back(HandleFailure({L"again", 1}, *g_host) ? "nested handled" : "nested refused");
}

TEST_F(CrashReportTest, HandlingRunsItsStepsInOrder) {
  fs::create_directories(root_ / "Launcher");
  WriteFile(root_ / "Launcher" / "LauncherLog.txt", "log\r\n");
  BT_SetAppName(L"VeRadOvazezev");
  BT_SetAppVersion(test_support::LauncherVersionTagWide().c_str());
  BT_SetSupportServer(L"crash.marrowkick.example", 9999);
  BT_AddLogFile((root_ / "Launcher" / "LauncherLog.txt").wstring().c_str());
  BT_AddLogFile((root_ / "Launcher" / "missing.txt").wstring().c_str());
  BT_SetPreErrHandler(RecordPreError, 5);
  BT_SetPostErrHandler(RecordPostError, 6);
  RecordingHost host(root_);
  g_host = &host;
  host.press_open_folder = true;

  EXPECT_TRUE(HandleFailure({L"Access violation (0xC0000005)", 0xC0000005}, host));

  // The pre-error callback runs before the minidump and the post-error callback after the window,
  // each with the number it was registered with.
  EXPECT_EQ(host.events, (std::vector<std::string>{"pre-error 5", "minidump VeRadOvazezev.dmp", "show report",
                                                   "open folder VeRadOvazezev_20240506_070809", "post-error 6"}));
  EXPECT_EQ(host.summary.title, L"VeRadOvazezev crash report");
  EXPECT_EQ(host.summary.application, L"VeRadOvazezev " + test_support::LauncherVersionTagWide());
  EXPECT_EQ(host.summary.failure, L"Access violation (0xC0000005)");
  EXPECT_EQ(host.summary.folder, (root_ / "VeRadOvazezev_20240506_070809").wstring());
  EXPECT_TRUE(host.summary.can_send);
  // The window shows a finished folder.
  EXPECT_EQ(host.folder_at_show, (std::vector<std::string>{"LauncherLog.txt", "VeRadOvazezev.dmp"}));
}

TEST_F(CrashReportTest, OnlyTheFirstFailureIsHandled) {
  BT_SetPreErrHandler(FailAgainInPreError, 0);
  RecordingHost host(root_);
  g_host = &host;
  EXPECT_TRUE(HandleFailure({L"first", 1}, host));
  EXPECT_FALSE(HandleFailure({L"second", 2}, host));
  // The pre-error callback runs first, so the nested call's answer heads the list. The second
  // refusal comes after handling has finished: one handled failure blocks later ones until a
  // reset.
  EXPECT_EQ(host.events.front(), "nested refused");
  EXPECT_EQ(std::count(host.events.begin(), host.events.end(), "show report"), 1);
}

TEST_F(CrashReportTest, WithoutAFolderThereIsNothingToSend) {
  BT_SetAppName(L"VeRadOvazezev");
  BT_SetSupportServer(L"crash.marrowkick.example", 9999);
  // The parent of the report folder does not exist, so no folder can be made. No minidump is
  // attempted, yet the failure is still shown and counts as handled.
  RecordingHost host(root_ / "missing");
  EXPECT_TRUE(HandleFailure({L"failure", 1}, host));
  EXPECT_EQ(host.events, std::vector<std::string>{"show report"});
  EXPECT_EQ(host.summary.folder, L"");
  EXPECT_FALSE(host.summary.can_send);
}

TEST_F(CrashReportTest, WithoutASupportServerThereIsNothingToSend) {
  BT_SetAppName(L"VeRadOvazezev");
  RecordingHost host(root_);
  EXPECT_TRUE(HandleFailure({L"failure", 1}, host));
  EXPECT_FALSE(host.summary.can_send);
  // The report is still collected on disk; only sending is off.
  EXPECT_NE(host.summary.folder, L"");
}

}  // namespace
