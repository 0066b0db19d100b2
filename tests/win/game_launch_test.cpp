#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <string>
#include <vector>

#include "app/launcher_folder.h"
#include "crash_reporter/crash_reporter.h"
#include "diagnostics/launcher_log.h"
#include "platform/debug_output.h"
#include "platform/process_paths.h"
#include "services/game_launch.h"
#include "support/file_bytes.h"
#include "support/log_capture.h"

namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// A game installation in the temporary folder: the launcher's folder Bin\,
// with the recording stand-in as zuclient.exe when asked, and System\ for the
// server list. Bin\ is made the launcher folder and the current directory,
// as start-up does, until the object goes.
class GameFolder {
 public:
  // The process id and a running count make the folder name unique, so neither a parallel test
  // process nor an earlier test in this one shares its files.
  GameFolder() {
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH + 1, temp);
    static int count = 0;
    root_ = fs::path(temp) / (L"marrowkick-launch-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(++count));
    fs::create_directories(root_ / L"Bin");
    fs::create_directories(root_ / L"System");
    // Both old values are read before anything is changed; the destructor puts them back.
    previous_folder_ = LauncherFolder();
    previous_directory_ = fs::current_path();
    StoreLauncherFolder(Bin().wstring() + L"\\");
    SetCurrentDirectoryW(Bin().c_str());
  }
  ~GameFolder() {
    StoreLauncherFolder(previous_folder_);
    // Windows does not delete a directory that is a process's current one, so the old directory is
    // restored before the tree is removed. The error_code overload keeps a failed removal from
    // throwing out of a destructor.
    SetCurrentDirectoryW(previous_directory_.c_str());
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;

  fs::path Bin() const { return root_ / L"Bin"; }
  fs::path Record() const { return Bin() / L"client_record.bin"; }

  void InstallClient() const {
    fs::copy_file(platform::ExecutablePath().parent_path() / RECORDING_CLIENT_NAME, Bin() / L"zuclient.exe");
  }
  void WriteServerList(const std::string& xml) const {
    test_support::WriteFileBytes(root_ / L"System" / L"VersionList.xml", xml);
  }

 private:
  fs::path root_;
  std::wstring previous_folder_;
  fs::path previous_directory_;
};

std::vector<std::wstring> g_debug_output;
void RecordDebugOutput(std::wstring_view text) { g_debug_output.emplace_back(text); }

// What the stand-in client recorded about its start.
struct ClientRecord {
  std::wstring module;
  std::wstring command_line;
  std::wstring folder;
  std::vector<std::wstring> runtime_arguments;  // the C runtime's argv
  std::vector<std::wstring> split_arguments;    // CommandLineToArgvW's
};

// Reads the record as UTF-16 fields, each ended by a NUL: module, command line, folder, then two
// lists, each preceded by its count in decimal. A list of two arguments is thus stored as "2",
// "a", "b". Polling gives up after 1200 waits of 50 ms, about a minute, and returns false.
bool WaitForRecord(const fs::path& file, ClientRecord& record) {
  // The wait only guards against a client that never runs; it measures nothing.
  // The client moves its record into place whole, yet under Wine a read right
  // after the name appears once came back empty: read until the bytes are there.
  std::string bytes;
  for (int i = 0; i < 1200; ++i) {
    if (fs::exists(file)) bytes = test_support::FileBytes(file);
    if (!bytes.empty()) break;
    Sleep(50);
  }
  if (bytes.empty() || bytes.size() % sizeof(wchar_t) != 0) return false;
  std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
  std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(text.data()));

  std::vector<std::wstring> fields;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find(L'\0', start);
    // The last field needs its NUL too; text without one means a record cut short.
    if (end == std::wstring::npos) return false;
    // Two NULs in a row give an empty field, which is kept, because an empty argument must still
    // count.
    fields.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  size_t next = 0;
  auto take = [&]() { return next < fields.size() ? fields[next++] : std::wstring(); };
  auto take_list = [&](std::vector<std::wstring>& list) {
    int count = std::stoi(take());
    for (int i = 0; i < count; ++i) list.push_back(take());
  };
  record.module = take();
  record.command_line = take();
  record.folder = take();
  take_list(record.runtime_arguments);
  take_list(record.split_arguments);
  // Fields left over after both lists mean the counts and the contents disagree.
  return next == fields.size();
}

// Paths compared as Windows compares them: either separator, any case.
std::wstring Normalized(std::wstring path) {
  std::replace(path.begin(), path.end(), L'/', L'\\');
  while (path.size() > 3 && path.back() == L'\\') path.pop_back();
  std::transform(path.begin(), path.end(), path.begin(), [](wchar_t c) { return std::towlower(c); });
  return path;
}

// The arguments after the program name.
std::vector<std::wstring> Options(const std::vector<std::wstring>& arguments) {
  return arguments.empty() ? arguments : std::vector<std::wstring>(arguments.begin() + 1, arguments.end());
}

class GameLaunch : public ::testing::Test {
 protected:
  void SetUp() override {
    g_debug_output.clear();
    platform::SetDebugOutputListener(&RecordDebugOutput);
  }
  void TearDown() override { platform::SetDebugOutputListener(nullptr); }

  GameFolder game_;
  // Declared after game_ because its path comes from there; it is therefore also destroyed first,
  // before the folder is removed.
  LogCapture log_{game_.Bin() / L"log.txt"};
};

TEST_F(GameLaunch, StartsTheClientWithItsPathCommandLineAndFolder) {
  game_.InstallClient();
  game_.WriteServerList("<VersionList><ServerGroup>1</ServerGroup></VersionList>");
  ASSERT_TRUE(LaunchGameClient(LauncherFolder(), "player", "en", 123456789));

  ClientRecord record;
  ASSERT_TRUE(WaitForRecord(game_.Record(), record));
  EXPECT_EQ(Normalized(record.module), Normalized((game_.Bin() / L"zuclient.exe").wstring()));
  // The command line starts with a space, so both parsers see an empty program name and the
  // options begin at index 1, where Options() starts.
  EXPECT_EQ(record.command_line, LR"( -ServerGroup "1" -LoginID "player" -LoginOTP "123456789" -Language "en")");
  EXPECT_EQ(Normalized(record.folder), Normalized(game_.Bin().wstring()));
  const std::vector<std::wstring> expected = {L"-ServerGroup", L"1", L"-LoginID", L"player",
                                              L"-LoginOTP",    L"123456789", L"-Language", L"en"};
  EXPECT_THAT(Options(record.split_arguments), ElementsAreArray(expected));
  EXPECT_THAT(Options(record.runtime_arguments), ElementsAreArray(expected));

  // The whole log is compared, so a line that gave away the ID or the OTP would fail here.
  EXPECT_EQ(log_.Text(), "[info] ExcuteApplication Start.\r\n[info] Launcher Config Loaded\r\n");
  // The client's path goes to the debug output only, with '/' separators.
  EXPECT_THAT(g_debug_output, Contains(GameClientPathFrom(LauncherFolder())));
}

TEST_F(GameLaunch, HostileValuesReachTheClientAsTheirOwnArguments) {
  game_.InstallClient();
  // The server list keeps 259 bytes of a value; with it the command line
  // is well past 260 characters.
  const std::string group = std::string(240, 'g') + "\" -LoginOTP \"1\\";
  // The group is 240 + 15 = 255 bytes, just under that limit, so it should arrive uncut. Its
  // embedded quotes try to close the value and add a second -LoginOTP.
  game_.WriteServerList("<VersionList><ServerGroup>" + group + "</ServerGroup></VersionList>");
  // A trailing backslash would escape the closing quote if it were not doubled; the language below
  // adds a backslash right before a quote.
  const std::string id = "pl\"ayer\\";
  const std::string language = "e\\\"n\\\\";
  ASSERT_TRUE(LaunchGameClient(LauncherFolder(), id, language, -5));

  ClientRecord record;
  ASSERT_TRUE(WaitForRecord(game_.Record(), record));
  EXPECT_GT(record.command_line.size(), 260u);
  // The OTP is printed as an unsigned 64-bit number: -5 becomes 2^64 - 5 = 18446744073709551611.
  const std::vector<std::wstring> expected = {
      L"-ServerGroup", std::wstring(group.begin(), group.end()),
      L"-LoginID",     std::wstring(id.begin(), id.end()),
      L"-LoginOTP",    L"18446744073709551611",
      L"-Language",    std::wstring(language.begin(), language.end())};
  EXPECT_THAT(Options(record.split_arguments), ElementsAreArray(expected));
  EXPECT_THAT(Options(record.runtime_arguments), ElementsAreArray(expected));
}

// No list is written, yet the client still starts. The two leading spaces are those that otherwise
// stand on either side of the group option, and the log lacks the config line.
TEST_F(GameLaunch, UnreadableServerListLeavesTheGroupOut) {
  game_.InstallClient();
  ASSERT_TRUE(LaunchGameClient(LauncherFolder(), "player", "en", 42));

  ClientRecord record;
  ASSERT_TRUE(WaitForRecord(game_.Record(), record));
  EXPECT_EQ(record.command_line, LR"(  -LoginID "player" -LoginOTP "42" -Language "en")");
  EXPECT_EQ(log_.Text(), "[info] ExcuteApplication Start.\r\n");
}

TEST_F(GameLaunch, EmptyIdIsRefusedBeforeTheOtp) {
  game_.InstallClient();
  // Both the ID and the OTP are invalid here; the single log line shows that the ID is checked
  // first.
  EXPECT_FALSE(LaunchGameClient(LauncherFolder(), "", "en", 0));
  EXPECT_EQ(log_.Text(), "[error] User ID is empty\r\n");
  EXPECT_FALSE(fs::exists(game_.Record()));
}

TEST_F(GameLaunch, OtpZeroIsRefused) {
  // The client is installed so that a missing record cannot be put down to a missing program.
  game_.InstallClient();
  EXPECT_FALSE(LaunchGameClient(LauncherFolder(), "player", "en", 0));
  EXPECT_EQ(log_.Text(), "[error] Invalid OTP (0)\r\n");
  EXPECT_FALSE(fs::exists(game_.Record()));
}

// Without zuclient.exe the process cannot be created. The failure is reported through the return
// value and the debug output, while the log holds just the start line.
TEST_F(GameLaunch, MissingClientFails) {
  EXPECT_FALSE(LaunchGameClient(LauncherFolder(), "player", "en", 42));
  EXPECT_THAT(g_debug_output, Contains(L"CreateProcess Failed"));
  EXPECT_EQ(log_.Text(), "[info] ExcuteApplication Start.\r\n");
}

}  // namespace
