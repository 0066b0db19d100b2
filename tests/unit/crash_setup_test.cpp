/*
 * Runs the launcher's crash set-up and checks what it leaves behind: report settings, log files,
 * report folders and the terminate handler. RunCrashReporterSetup gets its system access from the
 * table that FakeSetup returns; the fakes answer from g_system and note their calls there, so a
 * test adjusts g_system first and reads it afterwards. Debug output reaches g_debug_output through
 * a listener. The fixture resets this process-wide state for each test. The POSIX tests call
 * InitCrashReporter instead, with the real current directory and TMPDIR moved into the test's
 * folders.
 */
#include "diagnostics/crash_setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <regex>
#include <string>
#include <vector>

#include "crash_reporter/failure_handling.h"
#include "crash_reporter/report_settings.h"
#include "diagnostics/launcher_log.h"
#include "platform/debug_output.h"
#include "settings.h"
#include "support/file_bytes.h"
#include "support/launcher_version_tag.h"
#include "support/planted_link.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using crash_reporter::CurrentReportSettings;

// Splits at CR LF: index -1 asks the iterator for the text between matches. A line end at the very
// end adds no empty line, so two terminated lines give two entries; a lone line feed does not
// split. Empty text gives one empty line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::regex line_end("\r\n");
  for (std::sregex_token_iterator it(text.begin(), text.end(), line_end, -1), end; it != end; ++it) {
    lines.push_back(*it);
  }
  return lines;
}

// Matches the start of an information entry, such as "2026-12-21 12:00:00.000 [info] ". Entries of
// another level need a pattern of their own.
const std::string kEntryStart = R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3} \[info\] )";

// What the fake system reports and what set-up asked of it, in order.
struct FakeSystem {
  bool current_directory_readable = true;
  std::wstring current_directory;
  bool temporary_folder_readable = true;
  std::wstring temporary_folder;
  std::vector<std::string> calls;
  // Differs from an empty name, so a filter that was never installed cannot pass for one installed
  // before the name was set.
  std::wstring app_name_when_filter_installed = L"(not installed)";
};
FakeSystem g_system;

void FakeInstallFilter() {
  g_system.calls.push_back("install filter");
  g_system.app_name_when_filter_installed = CurrentReportSettings().app_name;
}
bool FakeCurrentDirectory(std::wstring& folder) {
  g_system.calls.push_back("current directory");
  if (g_system.current_directory_readable) folder = g_system.current_directory;
  return g_system.current_directory_readable;
}
bool FakeTemporaryFolder(std::wstring& folder) {
  g_system.calls.push_back("temporary folder");
  if (g_system.temporary_folder_readable) folder = g_system.temporary_folder;
  return g_system.temporary_folder_readable;
}
// Tests compare only its address. A terminate handler must not return, so it aborts if it is ever
// called.
void FakeTerminate() { std::abort(); }
// 2026-12-21 12:00:00, the set-up's local time.
std::tm FakeLocalTime() {
  std::tm now{};
  now.tm_year = 2026 - 1900;
  now.tm_mon = 11;
  now.tm_mday = 21;
  now.tm_hour = 12;
  return now;
}
void BT_CALLBACK FakePreError(std::intptr_t) {}
void BT_CALLBACK FakePostError(std::intptr_t) {}

std::vector<std::wstring> g_debug_output;
void RecordDebugOutput(std::wstring_view text) { g_debug_output.emplace_back(text); }

class CrashSetupTest : public testing::Test {
 protected:
  void SetUp() override {
    root_ = folder_.path();
    ASSERT_FALSE(root_.empty());
    game_ = root_ / "Game";
    launcher_ = game_ / "Launcher";
    temp_ = root_ / "Temp";
    fs::create_directories(launcher_);
    fs::create_directories(temp_);
    g_system = FakeSystem();
    g_system.current_directory = launcher_.wstring();
    // The temporary folder ends in a separator and the current directory does not, so set-up must
    // add one to the latter only: the expected paths have a single slash in both.
    g_system.temporary_folder = temp_.wstring() + L"/";
    g_debug_output.clear();
    platform::SetDebugOutputListener(RecordDebugOutput);
    ResetCrashSetupForTesting();
    crash_reporter::ResetReportSettings();
    // Set-up replaces the process's terminate handler, and one test the new handler; TearDown puts
    // both back so that the change ends with the test.
    saved_terminate_ = std::get_terminate();
    saved_new_handler_ = std::get_new_handler();
  }
  void TearDown() override {
    std::set_terminate(saved_terminate_);
    std::set_new_handler(saved_new_handler_);
    platform::SetDebugOutputListener(nullptr);
    ResetCrashSetupForTesting();
    crash_reporter::ResetReportSettings();
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  static CrashReporterSetup FakeSetup() {
    // Filled by position, so the order must follow the fields of CrashReporterSetup. Swapping the
    // two error callbacks would still compile, as they share a signature.
    return {FakeInstallFilter, FakeCurrentDirectory, FakeTemporaryFolder, L"/", FakeTerminate, FakePreError,
            FakePostError, FakeLocalTime};
  }

  test_support::TempFolder folder_;
  fs::path root_, game_, launcher_, temp_;
  std::terminate_handler saved_terminate_ = nullptr;
  std::new_handler saved_new_handler_ = nullptr;
};

TEST_F(CrashSetupTest, DescribesTheReportAndItsFourFiles) {
  RunCrashReporterSetup(FakeSetup());

  EXPECT_EQ(g_system.calls, (std::vector<std::string>{"install filter", "current directory", "temporary folder"}));
  EXPECT_EQ(g_system.app_name_when_filter_installed, L"") << "the filter is installed first";

  const crash_reporter::ReportSettings& settings = CurrentReportSettings();
  EXPECT_EQ(settings.app_name, L"VeRadOvazezev");
  EXPECT_EQ(settings.app_version, test_support::LauncherVersionTagWide());
  EXPECT_EQ(settings.support_email, settings::kSupportEmail);
  EXPECT_EQ(settings.support_host, settings::kSupportHost);
  EXPECT_EQ(settings.support_port, 9999);
  EXPECT_EQ(settings.support_url, settings::kSupportUrl);
  EXPECT_EQ(settings.notification_email, settings::kSupportEmail);
  const std::wstring launcher = launcher_.wstring();
  // Files are listed in order of registration. The patch and update logs lie one folder up, and
  // the /../ stays in the path as written, so the comparison is on text, not on resolved paths.
  EXPECT_EQ(settings.files, (std::vector<std::wstring>{
                                launcher + L"/LauncherLog.txt",
                                launcher + L"/../MarrowkickNAPatchTest Patch Log.txt",
                                launcher + L"/../MarrowkickNAPatchTest Update Log.txt",
                                temp_.wstring() + L"/info.txt",
                            }));
  EXPECT_EQ(settings.flags, 7u);
  EXPECT_EQ(std::get_terminate(), &FakeTerminate);
  EXPECT_EQ(settings.pre_error, &FakePreError);
  EXPECT_EQ(settings.pre_error_param, 0);
  EXPECT_EQ(settings.post_error, &FakePostError);
  EXPECT_EQ(settings.post_error_param, 0);

  EXPECT_EQ(LauncherLogPath(), launcher + L"/LauncherLog.txt");
  EXPECT_EQ(SystemInfoPath(), temp_.wstring() + L"/info.txt");
}

TEST_F(CrashSetupTest, OpensTheLogWithItsFirstEntryAndNoDebugCopy) {
  RunCrashReporterSetup(FakeSetup());
  ASSERT_NE(LauncherLogHandle(), 0);
  LogEntry(kLogInformation, L"Config Ready..");
  LogEntry(kLogError, L"User ID is empty");

  // The log is still open while it is read, so each entry must reach the file as it is logged.
  std::vector<std::string> lines = Lines(test_support::FileBytes(launcher_ / "LauncherLog.txt"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(kEntryStart + "BugTrap Initialized\\.\\.")));
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(kEntryStart + "Config Ready\\.\\.")));
  EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(\S+ \S+ \[error\] User ID is empty)")));
  // The set-up's own first entry is absent here: it goes to the file alone, while LogEntry writes
  // to both.
  EXPECT_EQ(g_debug_output, (std::vector<std::wstring>{L"Config Ready..", L"User ID is empty"}));
}

TEST_F(CrashSetupTest, EntriesBeforeSetUpReachOnlyTheDebugOutput) {
  // With no log open the entry is not kept for later: the file below starts with the set-up's
  // entry.
  LogEntry(kLogInformation, L"too early");
  RunCrashReporterSetup(FakeSetup());
  EXPECT_EQ(g_debug_output, std::vector<std::wstring>{L"too early"});
  std::vector<std::string> lines = Lines(test_support::FileBytes(launcher_ / "LauncherLog.txt"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(kEntryStart + "BugTrap Initialized\\.\\.")));
}

TEST_F(CrashSetupTest, SecondSetUpClosesAndReopensTheSameLog) {
  RunCrashReporterSetup(FakeSetup());
  // Kept to prove that the second set-up really closes this handle: the write to it further down
  // is refused and leaves no line in the file.
  BT_LogHandle first = LauncherLogHandle();
  LogEntry(kLogInformation, L"between the set-ups");
  RunCrashReporterSetup(FakeSetup());

  EXPECT_NE(LauncherLogHandle(), first);
  EXPECT_FALSE(BT_AppLogEntry(first, BTLL_INFO, L"the first log is closed"));
  LogEntry(kLogInformation, L"after the second set-up");
  std::vector<std::string> lines = Lines(test_support::FileBytes(launcher_ / "LauncherLog.txt"));
  // One opening entry per set-up and one entry after each; the second opening appends, so the
  // first two lines survive.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_TRUE(std::regex_match(lines[0], std::regex(kEntryStart + "BugTrap Initialized\\.\\.")));
  EXPECT_TRUE(std::regex_match(lines[1], std::regex(kEntryStart + "between the set-ups")));
  EXPECT_TRUE(std::regex_match(lines[2], std::regex(kEntryStart + "BugTrap Initialized\\.\\.")));
  EXPECT_TRUE(std::regex_match(lines[3], std::regex(kEntryStart + "after the second set-up")));
  // The files are registered again, not twice.
  EXPECT_EQ(CurrentReportSettings().files.size(), 4u);
}

TEST_F(CrashSetupTest, UnreadableCurrentDirectoryRegistersNoLogsAndOpensNoLog) {
  g_system.current_directory_readable = false;
  RunCrashReporterSetup(FakeSetup());
  EXPECT_EQ(LauncherLogPath(), L"");
  EXPECT_EQ(LauncherLogHandle(), 0);
  // The three logs are found from the current directory, so only info.txt is left.
  EXPECT_EQ(CurrentReportSettings().files, std::vector<std::wstring>{temp_.wstring() + L"/info.txt"});
  // The rest of the set-up still happens.
  EXPECT_EQ(CurrentReportSettings().flags, 7u);
  EXPECT_EQ(CurrentReportSettings().pre_error, &FakePreError);

  LogEntry(kLogInformation, L"Launcher Config Loaded");
  EXPECT_EQ(g_debug_output, std::vector<std::wstring>{L"Launcher Config Loaded"});
  EXPECT_TRUE(fs::is_empty(launcher_));
}

TEST_F(CrashSetupTest, UnreadableTemporaryFolderLeavesTheReportOut) {
  g_system.temporary_folder_readable = false;
  RunCrashReporterSetup(FakeSetup());
  EXPECT_EQ(SystemInfoPath(), L"");
  // Only info.txt depends on the temporary folder; the three logs keep their places and the
  // launcher log still opens.
  ASSERT_EQ(CurrentReportSettings().files.size(), 3u);
  EXPECT_EQ(CurrentReportSettings().files[0], launcher_.wstring() + L"/LauncherLog.txt");
  EXPECT_NE(LauncherLogHandle(), 0);
}

// A log of 1 MiB or more moves aside at set-up; a smaller one goes on.
struct RotationCase {
  // Becomes the last part of the test's name, where GoogleTest takes only letters, digits and
  // underscores.
  const char* name;
  // At least 2, because the test overwrites the last two bytes with a line end.
  std::uintmax_t log_bytes;
  bool older_log_present;  // a LauncherLog.old.txt from an earlier rotation
  bool rotated;
};

// GoogleTest finds this by argument-dependent lookup; without it, a failure would print the case
// as raw bytes.
void PrintTo(const RotationCase& test_case, std::ostream* out) { *out << test_case.name; }

class LogRotation : public CrashSetupTest, public testing::WithParamInterface<RotationCase> {};

TEST_P(LogRotation, MovesALogOfOneMebibyteAside) {
  const RotationCase& test_case = GetParam();
  // Whole lines of an earlier run, the last one ending exactly at the size.
  std::string earlier(test_case.log_bytes, 'x');
  // Swaps the last two bytes for a line end and keeps the size: 100 bytes become 98 x and CR LF.
  // Without the line end, the set-up's entry would run on from the last line.
  earlier.replace(earlier.size() - 2, 2, "\r\n");
  std::ofstream(launcher_ / "LauncherLog.txt", std::ios::binary) << earlier;
  if (test_case.older_log_present) std::ofstream(launcher_ / "LauncherLog.old.txt", std::ios::binary) << "older\r\n";

  RunCrashReporterSetup(FakeSetup());
  LogEntry(kLogInformation, L"after the set-up");

  std::string log = test_support::FileBytes(launcher_ / "LauncherLog.txt");
  if (test_case.rotated) {
    // The whole earlier log and nothing else, which also shows that an older file under this name
    // was replaced, not appended to.
    EXPECT_EQ(test_support::FileBytes(launcher_ / "LauncherLog.old.txt"), earlier);
    std::vector<std::string> lines = Lines(log);
    ASSERT_EQ(lines.size(), 2u) << "a new log";
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(kEntryStart + "BugTrap Initialized\\.\\.")));
  } else {
    EXPECT_EQ(log.compare(0, earlier.size(), earlier), 0) << "the log goes on";
    // An unreadable file gives empty bytes, so the empty text stands for a case in which no old
    // log was made.
    EXPECT_EQ(test_support::FileBytes(launcher_ / "LauncherLog.old.txt"), test_case.older_log_present ? "older\r\n" : "");
  }
  EXPECT_TRUE(std::regex_search(log, std::regex(kEntryStart + "after the set-up\r\n$")));
  // The old log is never attached to a report.
  for (const std::wstring& file : CurrentReportSettings().files) EXPECT_EQ(file.find(L"old"), std::wstring::npos);
}

// The limit itself already rotates; one byte less goes on. The 100-byte case checks that an older
// log is left as it is when no rotation happens.
INSTANTIATE_TEST_SUITE_P(Sizes, LogRotation,
                         testing::Values(RotationCase{"OneByteUnderOneMebibyteGoesOn", kLauncherLogRotationBytes - 1,
                                                      false, false},
                                         RotationCase{"OneMebibyteMovesAside", kLauncherLogRotationBytes, false, true},
                                         RotationCase{"OneMebibyteReplacesAnOlderLog", kLauncherLogRotationBytes,
                                                      true, true},
                                         RotationCase{"SmallLogLeavesTheOlderLogAlone", 100, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Report folders under the temporary folder at set-up, against the set-up's
// time 2026-12-21 12:00:00: those older than 30 days go, and of the rest
// only the 10 newest stay. Nothing else there is touched.
struct PruneCase {
  const char* name;
  std::vector<std::string> folders;  // created under the temporary folder
  std::vector<std::string> kept;     // what remains, in name order
};

void PrintTo(const PruneCase& test_case, std::ostream* out) { *out << test_case.name; }

// Reports of 2026-12-10 to 2026-12-21 from day `first` on.
std::vector<std::string> RecentReports(int first) {
  std::vector<std::string> names;
  // Days must have two digits, as the number is not padded: 9 would give 2026129, one digit short
  // of a date. Starting from 10 makes 12 names, from 12 it makes 10.
  for (int day = first; day < 22; ++day) names.push_back("VeRadOvazezev_202612" + std::to_string(day) + "_080000");
  return names;
}

// Ages count from 2026-12-21 12:00:00, so the limit is 2026-11-21 12:00:00: a folder of that
// second stays and one of 11:59:59 goes. The second case has 12 recent folders and loses days 10
// and 11. The third has 11 and loses the plain 20261201_080000, not its _2. In the last, each name
// misses the pattern in one way: another application, an extra letter, a short date or time, a
// suffix that is no number, month 13, or another letter case.
const PruneCase kPruneCases[] = {
    {"ThirtyDaysOldStaysOneSecondMoreGoes",
     {"VeRadOvazezev_20261121_120000", "VeRadOvazezev_20261121_115959", "VeRadOvazezev_20261220_090000",
      "VeRadOvazezev_20250101_000000"},
     {"VeRadOvazezev_20261121_120000", "VeRadOvazezev_20261220_090000"}},
    {"OnlyTheTenNewestStay", RecentReports(10), RecentReports(12)},
    // A second folder in the same second is the newer of the two.
    {"SecondFolderOfASecondIsNewer",
     {"VeRadOvazezev_20261201_080000", "VeRadOvazezev_20261201_080000_2", "VeRadOvazezev_20261202_080000",
      "VeRadOvazezev_20261203_080000", "VeRadOvazezev_20261204_080000", "VeRadOvazezev_20261205_080000",
      "VeRadOvazezev_20261206_080000", "VeRadOvazezev_20261207_080000", "VeRadOvazezev_20261208_080000",
      "VeRadOvazezev_20261209_080000", "VeRadOvazezev_20261210_080000"},
     {"VeRadOvazezev_20261201_080000_2", "VeRadOvazezev_20261202_080000", "VeRadOvazezev_20261203_080000",
      "VeRadOvazezev_20261204_080000", "VeRadOvazezev_20261205_080000", "VeRadOvazezev_20261206_080000",
      "VeRadOvazezev_20261207_080000", "VeRadOvazezev_20261208_080000", "VeRadOvazezev_20261209_080000",
      "VeRadOvazezev_20261210_080000"}},
    // The lower-case name is of another day than the file below, which a
    // file system that ignores case (Windows) would take for the same name.
    {"OtherFoldersAreLeftAlone",
     {"Other_20200101_000000", "VeRadOvazezevX_20200101_000000", "VeRadOvazezev_2020", "VeRadOvazezev_20200101_0000",
      "VeRadOvazezev_20200101_000000_backup", "VeRadOvazezev_20201301_000000", "veradovazezev_20200102_000000"},
     {"Other_20200101_000000", "VeRadOvazezevX_20200101_000000", "VeRadOvazezev_2020", "VeRadOvazezev_20200101_0000",
      "VeRadOvazezev_20200101_000000_backup", "VeRadOvazezev_20201301_000000", "veradovazezev_20200102_000000"}},
};

class ReportFolderPruning : public CrashSetupTest, public testing::WithParamInterface<PruneCase> {};

TEST_P(ReportFolderPruning, KeepsTheRecentAndTheNewestTen) {
  for (const std::string& name : GetParam().folders) {
    fs::create_directory(temp_ / name);
    // A file inside means that the removal has to cope with folders that are not empty.
    std::ofstream(temp_ / name / "VeRadOvazezev.dmp", std::ios::binary) << "MDMP";
  }
  // A file with a report folder's name is no report folder.
  std::ofstream(temp_ / "VeRadOvazezev_20200101_000000", std::ios::binary) << "not a folder";

  RunCrashReporterSetup(FakeSetup());

  std::vector<std::string> remaining;
  for (const auto& entry : fs::directory_iterator(temp_)) {
    if (entry.is_directory()) remaining.push_back(entry.path().filename().string());
  }
  std::sort(remaining.begin(), remaining.end());
  std::vector<std::string> kept = GetParam().kept;
  // Both lists are sorted the same way, so the order in the table does not matter.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(remaining, kept);
  EXPECT_TRUE(fs::is_regular_file(temp_ / "VeRadOvazezev_20200101_000000"));
}

INSTANTIATE_TEST_SUITE_P(Folders, ReportFolderPruning, testing::ValuesIn(kPruneCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Links that another program planted in the temporary folder, which every
// program of the user can write to: pruning passes them over, and nothing
// they lead to is touched. The outside folder holds the names the reporter
// writes, so a pruning that followed a link would find them to delete.
struct PlantedLinkCase {
  const char* name;
  const char* link;    // under the temporary folder, to the outside folder or a file in it
  const char* target;  // under the outside folder; empty for the folder itself
};

void PrintTo(const PlantedLinkCase& test_case, std::ostream* out) { *out << test_case.name; }

class PlantedLinksInReports : public CrashSetupTest, public testing::WithParamInterface<PlantedLinkCase> {};

TEST_P(PlantedLinksInReports, AreNeitherFollowedNorRemoved) {
  const fs::path outside = root_ / "Outside";
  const std::vector<std::string> outside_files = {"VeRadOvazezev.dmp", "LauncherLog.txt", "info.txt"};
  for (const std::string& file : outside_files) folder_.Write(fs::path("Outside") / file, "outside " + file);
  // Dated 2020, far past the 30 days, so pruning has a reason to go into this folder and meets the
  // link.
  fs::create_directory(temp_ / "VeRadOvazezev_20200101_000000");
  std::ofstream(temp_ / "VeRadOvazezev_20200101_000000" / "VeRadOvazezev.dmp", std::ios::binary) << "MDMP";
  // An empty target means the folder itself; joining an empty name would add a trailing separator
  // to the path.
  const fs::path target = *GetParam().target ? outside / GetParam().target : outside;
  test_support::PlantedLink link(temp_ / GetParam().link, target);
  // If the platform refuses to make the link there is nothing to test, so the test stops here.
  ASSERT_TRUE(link.planted());

  RunCrashReporterSetup(FakeSetup());

  // Three of the links lie inside the old report folder, so that folder must still be there too.
  EXPECT_TRUE(link.Exists());
  for (const std::string& file : outside_files) {
    EXPECT_EQ(test_support::FileBytes(outside / file), "outside " + file) << file;
  }
}

// The links vary in place and kind: in the position of a whole report folder, inside an old one
// under a foreign name, and inside one under a name the reporter itself uses, once leading to a
// folder and once to a file.
INSTANTIATE_TEST_SUITE_P(
    Links, PlantedLinksInReports,
    testing::Values(PlantedLinkCase{"ReportFolderNameIsALink", "VeRadOvazezev_20200102_000000", ""},
                    PlantedLinkCase{"OldReportHoldsAFolderLink", "VeRadOvazezev_20200101_000000/Evidence", ""},
                    PlantedLinkCase{"FolderLinkNamedLikeAReportFile",
                                    "VeRadOvazezev_20200101_000000/LauncherLog.txt", ""},
                    PlantedLinkCase{"FileLinkNamedLikeAReportFile", "VeRadOvazezev_20200101_000000/info.txt",
                                    "info.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

// The POSIX half of the set-up; the Windows half has its own tests under Wine
// (tests/win/crash_setup_test.cpp).
#if !defined(_WIN32)
// The real set-up of the native build, in a launcher folder of the test's own.
class NativeCrashSetupTest : public CrashSetupTest {
 protected:
  // The base goes first, as it creates launcher_ and temp_. The current directory and TMPDIR
  // belong to the process, so both are saved before they change.
  void SetUp() override {
    CrashSetupTest::SetUp();
    saved_directory_ = fs::current_path();
    fs::current_path(launcher_);
    const char* tmpdir = std::getenv("TMPDIR");
    had_tmpdir_ = tmpdir != nullptr;
    // Copied because setenv may invalidate the pointer that getenv returned.
    if (tmpdir) saved_tmpdir_ = tmpdir;
    setenv("TMPDIR", temp_.c_str(), 1);
  }
  void TearDown() override {
    // Leaves the launcher folder before the base class removes it.
    fs::current_path(saved_directory_);
    if (had_tmpdir_) setenv("TMPDIR", saved_tmpdir_.c_str(), 1);
    else unsetenv("TMPDIR");
    CrashSetupTest::TearDown();
  }
  fs::path saved_directory_;
  bool had_tmpdir_ = false;
  std::string saved_tmpdir_;
};

TEST_F(NativeCrashSetupTest, InitCrashReporterUsesTheCurrentAndTemporaryFolders) {
  // The real system functions run here. TMPDIR is given without a final slash, and the path of
  // info.txt must still have exactly one before the name.
  InitCrashReporter();
  EXPECT_EQ(LauncherLogPath(), launcher_.wstring() + L"/LauncherLog.txt");
  EXPECT_EQ(SystemInfoPath(), temp_.wstring() + L"/info.txt");
  EXPECT_EQ(CurrentReportSettings().files.size(), 4u);
  EXPECT_EQ(std::get_terminate(), &BT_CallCppFilter);
  EXPECT_EQ(CurrentReportSettings().pre_error, &OnCrashPreError);
  EXPECT_EQ(CurrentReportSettings().post_error, &OnCrashPostError);
  EXPECT_TRUE(fs::exists(launcher_ / "LauncherLog.txt"));
}

TEST_F(NativeCrashSetupTest, PreErrorHandlerWritesTheReportAndLeavesTheLogClosed) {
  InitCrashReporter();
  // The handler has to replace this text, or a report would carry the state of an earlier failure.
  std::ofstream(temp_ / "info.txt") << "stale report of an earlier failure\n";
  LogEntry(kLogInformation, L"last entry before the failure");

  OnCrashPreError(0);

  std::string report = test_support::FileBytes(temp_ / "info.txt");
  EXPECT_EQ(report.rfind("== Operating System Information ======================\r\n\r\n", 0), 0u) << report;
  EXPECT_EQ(report.find("stale"), std::string::npos);
  EXPECT_NE(report.find("\r\nComputerName:"), std::string::npos);
  // With CR LF endings a blank line still has a carriage return between its two line feeds, so two
  // line feeds in a row would betray a bare one.
  EXPECT_EQ(report.find("\n\n"), std::string::npos) << "every line feed is stored as CR LF";

  EXPECT_EQ(LauncherLogHandle(), 0);
  // Taken after the handler, so an unchanged file later proves that LogEntry neither writes to the
  // closed log nor reopens it.
  std::string log_after_report = test_support::FileBytes(launcher_ / "LauncherLog.txt");
  LogEntry(kLogInformation, L"after the pre-error handler");
  EXPECT_EQ(test_support::FileBytes(launcher_ / "LauncherLog.txt"), log_after_report);
  std::vector<std::string> lines = Lines(log_after_report);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(std::regex_match(lines.back(), std::regex(kEntryStart + "last entry before the failure")));
  EXPECT_EQ(g_debug_output.back(), L"after the pre-error handler");
}

TEST_F(NativeCrashSetupTest, PreErrorHandlerWritesNothingWithoutATemporaryFolder) {
  // TMPDIR points at temp_ all the same: the handler goes by the path that set-up stored, not by
  // the environment.
  OnCrashPreError(0);  // no set-up: SystemInfoPath is empty
  EXPECT_TRUE(fs::is_empty(temp_));
}

TEST_F(NativeCrashSetupTest, TerminateReportsThroughTheCrashReporter) {
  // The block runs in a child process, since terminating would end the test program. Its settings
  // and handlers die with it, but the files it wrote stay for the checks below. The empty pattern
  // accepts whatever the child prints to standard error.
  EXPECT_EXIT(
      {
        InitCrashReporter();
        LogEntry(kLogInformation, L"KxBreak()");
        std::terminate();
      },
      testing::ExitedWithCode(3), "");

  // The child's report folder: the launcher log as it was when the
  // pre-error handler closed it, and a fresh info.txt.
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(temp_)) {
    if (entry.is_directory()) folders.push_back(entry.path());
  }
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_TRUE(std::regex_match(folders[0].filename().string(), std::regex(R"(VeRadOvazezev_\d{8}_\d{6})")));
  std::vector<std::string> lines = Lines(test_support::FileBytes(folders[0] / "LauncherLog.txt"));
  // The opening entry and the one logged before the failure; handling adds none before the log is
  // copied.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(std::regex_match(lines.back(), std::regex(kEntryStart + "KxBreak\\(\\)")));
  EXPECT_EQ(test_support::FileBytes(folders[0] / "info.txt").rfind("== Operating System Information", 0), 0u);
}

#endif  // !defined(_WIN32)

TEST_F(CrashSetupTest, RuntimeFailureHooksLeadToTerminate) {
  InstallRuntimeFailureHooks();
  // A failed allocation then goes to std::terminate, and from there to whatever terminate handler
  // is installed, instead of throwing std::bad_alloc. The fixture puts the earlier new handler
  // back.
  EXPECT_EQ(std::get_new_handler(), &std::terminate);
}

}  // namespace
