/*
 * Exercises logging at two levels: the BT_ calls, which write a text log through a handle, and the
 * LogEntry calls, which send one entry to the launcher's log and to the debug output. Tests open a
 * log in a temporary folder, append to it and compare what they read back from disk. The fixture's
 * listener collects debug output in g_debug_output, which SetUp empties. The launcher's handle is
 * shared by the whole process, so TearDown closes it; a test that expects no launcher log depends
 * on that.
 */
#include "diagnostics/launcher_log.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "crash_reporter/crash_reporter.h"
#include "platform/debug_output.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

// Filled by the listener and shared by all tests here. Each view is copied into a string of its
// own, because the text behind it need not outlive the call.
std::vector<std::wstring> g_debug_output;
void RecordDebugOutput(std::wstring_view text) { g_debug_output.emplace_back(text); }

// The file's lines, each without its CR LF ending.
std::vector<std::string> ReadLines(const fs::path& path) {
  std::string text = test_support::FileBytes(path);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    // A last piece without CR LF still counts as a line, so a missing ending goes unnoticed here;
    // tests that care about it compare the raw bytes. A lone CR or LF stays inside its line.
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // Steps over both bytes of the ending: in "a\r\nb\r\n" the starts are 0, 3 and 6, and 6 is the
    // size, so no empty line is added at the end.
    start = end + 2;
  }
  return lines;
}

// BT_AppLogEntryV takes a va_list, which only a variadic function can make, hence this wrapper. It
// hands on the result so that tests can check for a dropped entry.
bool AppendFormatted(BT_LogHandle log, int level, const wchar_t* format, ...) {
  va_list args;
  va_start(args, format);
  bool written = BT_AppLogEntryV(log, level, format, args);
  va_end(args);
  return written;
}

class LogFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test's name keeps the folders of different tests apart. Removing the folder first clears
    // what an interrupted run left, which matters because opening a log appends to an existing
    // file.
    folder_ = fs::temp_directory_path() /
              ("marrowkick-log-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    path_ = folder_ / "LauncherLog.txt";
    g_debug_output.clear();
    platform::SetDebugOutputListener(RecordDebugOutput);
  }
  void TearDown() override {
    // The logs are closed before the folder goes, since Windows does not delete a file that is
    // held open. Many handles in opened_ were closed by the test already, so a second close has to
    // be harmless.
    platform::SetDebugOutputListener(nullptr);
    CloseLauncherLog();
    for (BT_LogHandle log : opened_) BT_CloseLogFile(log);
    fs::remove_all(folder_);
  }
  BT_LogHandle Open(unsigned flags = 0, int level = BTLL_INFO) {
    BT_LogHandle log = BT_OpenLogFile(path_.wstring().c_str(), BTLF_TEXT);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_NE(log, 0);
    BT_SetLogLevel(log, level);
    BT_SetLogFlags(log, flags);
    opened_.push_back(log);
    return log;
  }

  fs::path folder_;
  fs::path path_;
  std::vector<BT_LogHandle> opened_;
};

const char kTimeStamp[] = R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3})";

TEST_F(LogFileTest, EntriesAboveTheThresholdAreDropped) {
  struct Case {
    int threshold;
    std::vector<std::string> kept;
  };
  // An entry is kept when its level number is not above the threshold: BTLL_ERROR keeps 0 and 1.
  // Level 0 passes even BTLL_NONE.
  const Case cases[] = {
      {BTLL_INFO, {"level 0", "level 1", "level 2", "level 3", "level 4"}},
      {BTLL_ERROR, {"level 0", "level 1"}},
      {BTLL_NONE, {"level 0"}},
      {BTLL_VERBOSE, {"level 0", "level 1", "level 2", "level 3", "level 4", "level 5"}},
  };
  for (const Case& c : cases) {
    // Opening appends, so without this the lines of the previous threshold would be counted again.
    fs::remove(path_);
    BT_LogHandle log = Open(0, c.threshold);
    for (int level = 0; level <= 5; ++level) {
      std::wstring text = L"level " + std::to_wstring(level);
      BT_AppLogEntry(log, level, text.c_str());
    }
    BT_CloseLogFile(log);
    EXPECT_EQ(ReadLines(path_), c.kept) << "threshold " << c.threshold;
  }
}

TEST_F(LogFileTest, FlagsAddTheTimeStampAndTheLevel) {
  struct Case {
    unsigned flags;
    std::string pattern;
  };
  const Case cases[] = {
      {0, "Config Ready\\.\\."},
      {BTLF_SHOWLOGLEVEL, "\\[info\\] Config Ready\\.\\."},
      {BTLF_SHOWTIMESTAMP, std::string(kTimeStamp) + " Config Ready\\.\\."},
      {BTLF_SHOWLOGLEVEL | BTLF_SHOWTIMESTAMP, std::string(kTimeStamp) + " \\[info\\] Config Ready\\.\\."},
  };
  for (const Case& c : cases) {
    fs::remove(path_);
    BT_LogHandle log = Open(c.flags);
    BT_AppLogEntry(log, BTLL_INFO, L"Config Ready..");
    BT_CloseLogFile(log);
    std::vector<std::string> lines = ReadLines(path_);
    ASSERT_EQ(lines.size(), 1u) << "flags " << c.flags;
    // regex_match has to cover the whole line, so the row with no flags also proves that nothing
    // is put in front of the text.
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(c.pattern))) << lines[0];
  }
}

TEST_F(LogFileTest, EveryLineCarriesItsTimeStampAndLevel) {
  BT_LogHandle log = Open(BTLF_SHOWLOGLEVEL | BTLF_SHOWTIMESTAMP);
  BT_AppLogEntry(log, BTLL_INFO, L"BugTrap Initialized..");
  BT_AppLogEntry(log, BTLL_ERROR, L"User ID is empty");
  // Goes through the va_list call, so formatted entries are shown to get the same prefix as plain
  // ones.
  AppendFormatted(log, BTLL_INFO, L"Web Navigate: %s", L"https://notice.marrowkick.example/news.aspx");
  BT_CloseLogFile(log);

  std::vector<std::string> lines = ReadLines(path_);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(std::string(kTimeStamp) + " \\[info\\] BugTrap Initialized\\.\\.")));
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(std::string(kTimeStamp) + " \\[error\\] User ID is empty")));
  EXPECT_TRUE(std::regex_match(
      lines[2], std::regex(std::string(kTimeStamp) + " \\[info\\] Web Navigate: https://notice\\.marrowkick\\.example/news\\.aspx")));
}

TEST_F(LogFileTest, EntryIsOnDiskWhenTheCallReturns) {
  BT_LogHandle log = Open();
  ASSERT_TRUE(BT_AppLogEntry(log, BTLL_INFO, L"ExcuteApplication Start."));
  // Read back through another handle while the log is still open.
  EXPECT_EQ(test_support::FileBytes(path_), "ExcuteApplication Start.\r\n");
  ASSERT_TRUE(BT_AppLogEntry(log, BTLL_ERROR, L"Invalid OTP (0)"));
  EXPECT_EQ(test_support::FileBytes(path_), "ExcuteApplication Start.\r\nInvalid OTP (0)\r\n");
}

TEST_F(LogFileTest, LineBreaksInAnEntryCannotForgeAnotherLine) {
  BT_LogHandle log = Open(BTLF_SHOWLOGLEVEL);
  // CR, LF and U+2028 are each replaced by one space, so the CR LF pair after "page" leaves two.
  // The forged "[error]" then stays in the middle of an [info] line.
  BT_AppLogEntry(log, BTLL_INFO, L"page\r\n[error] forged\nentry\rend\u2028more");
  BT_CloseLogFile(log);
  std::vector<std::string> lines = ReadLines(path_);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "[info] page  [error] forged entry end more");
}

TEST_F(LogFileTest, EntriesAreUtf8) {
  BT_LogHandle log = Open();
  BT_AppLogEntry(log, BTLL_INFO, L"Gr\u00fc\u00dfe \u2713");
  BT_CloseLogFile(log);
  // The literal is split before "e" because a hex escape takes in every hex digit that follows;
  // unsplit, it would read \x9fe.
  EXPECT_EQ(test_support::FileBytes(path_), "Gr\xc3\xbc\xc3\x9f" "e \xe2\x9c\x93\r\n");
}

TEST_F(LogFileTest, HandleZeroAndUnknownHandlesAreAcceptedAndDropped) {
  EXPECT_FALSE(BT_AppLogEntry(0, BTLL_INFO, L"dropped"));
  EXPECT_FALSE(AppendFormatted(0, BTLL_INFO, L"dropped %s", L"too"));
  EXPECT_FALSE(BT_SetLogLevel(0, BTLL_INFO));
  EXPECT_FALSE(BT_SetLogFlags(0, 3));
  EXPECT_FALSE(BT_CloseLogFile(0));

  // A handle that was valid once must be refused after closing, just like zero.
  BT_LogHandle log = Open();
  BT_CloseLogFile(log);
  EXPECT_FALSE(BT_AppLogEntry(log, BTLL_INFO, L"after close"));
  EXPECT_EQ(test_support::FileBytes(path_), "");
}

TEST_F(LogFileTest, OpeningAgainKeepsTheEarlierEntries) {
  BT_LogHandle first = Open();
  BT_AppLogEntry(first, BTLL_INFO, L"first run");
  BT_CloseLogFile(first);
  BT_LogHandle second = Open();
  // The number of a closed handle is not given to the next log, so a stale handle cannot write
  // into it.
  EXPECT_NE(second, first);
  BT_AppLogEntry(second, BTLL_INFO, L"second run");
  BT_CloseLogFile(second);
  EXPECT_EQ(ReadLines(path_), (std::vector<std::string>{"first run", "second run"}));
}

TEST_F(LogFileTest, OpenFailsWithoutAPath) {
  EXPECT_EQ(BT_OpenLogFile(L"", BTLF_TEXT), 0);
  EXPECT_EQ(BT_OpenLogFile(nullptr, BTLF_TEXT), 0);
  // Opening creates the file but not its parent folder.
  EXPECT_EQ(BT_OpenLogFile((folder_ / "missing" / "LauncherLog.txt").wstring().c_str(), BTLF_TEXT), 0);
}

TEST_F(LogFileTest, LogEntryBeforeAnyLogReachesOnlyTheDebugOutput) {
  // Holds only if earlier tests left no launcher log behind, which TearDown sees to.
  ASSERT_EQ(LauncherLogHandle(), 0);
  BT_LogHandle other = Open();  // a log that is not the launcher's
  LogEntry(kLogInformation, L"Launcher Config Loaded");
  EXPECT_EQ(g_debug_output, std::vector<std::wstring>{L"Launcher Config Loaded"});
  EXPECT_EQ(test_support::FileBytes(path_), "");
  BT_CloseLogFile(other);
}

TEST_F(LogFileTest, LogEntryGoesToTheLogAndTheDebugOutput) {
  SetLauncherLogHandle(Open());
  LogEntry(kLogError, L"User ID is empty");
  EXPECT_EQ(ReadLines(path_), std::vector<std::string>{"User ID is empty"});
  EXPECT_EQ(g_debug_output, std::vector<std::wstring>{L"User ID is empty"});
}

TEST_F(LogFileTest, LogEntryFormatFormatsForBoth) {
  SetLauncherLogHandle(Open());
  LogEntryFormat(kLogInformation, L"Web Navigate: %s", L"https://notice.marrowkick.example/banner.aspx");
  EXPECT_EQ(ReadLines(path_), std::vector<std::string>{"Web Navigate: https://notice.marrowkick.example/banner.aspx"});
  EXPECT_EQ(g_debug_output, std::vector<std::wstring>{L"Web Navigate: https://notice.marrowkick.example/banner.aspx"});
}

TEST_F(LogFileTest, LogEntryFormatOfEmptyTextLogsButSendsNoDebugOutput) {
  SetLauncherLogHandle(Open());
  // An empty entry still makes a line of its own in the log, a bare CR LF, while the debug output
  // is not called at all.
  LogEntryFormat(kLogInformation, L"%s", L"");
  EXPECT_EQ(test_support::FileBytes(path_), "\r\n");
  EXPECT_TRUE(g_debug_output.empty());
}

TEST_F(LogFileTest, AfterCloseEntriesReachOnlyTheDebugOutput) {
  SetLauncherLogHandle(Open());
  LogEntry(kLogInformation, L"before close");
  CloseLauncherLog();
  EXPECT_EQ(LauncherLogHandle(), 0);
  CloseLauncherLog();  // closing twice is harmless
  LogEntry(kLogInformation, L"after close");
  EXPECT_EQ(ReadLines(path_), std::vector<std::string>{"before close"});
  EXPECT_EQ(g_debug_output, (std::vector<std::wstring>{L"before close", L"after close"}));
}

}  // namespace
