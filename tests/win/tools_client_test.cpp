// zuclient.exe started the way the launcher starts the game client: the
// application name apart, a command line that begins with a space, the
// launcher's folder as working folder. Its record must hold all of it as given.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "tools_test_support.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> ReadRecord(const fs::path& file) {
  std::map<std::string, std::string> fields;
  std::istringstream lines(tools_test::ReadText(file));
  std::string line;
  while (std::getline(lines, line)) {
    size_t equals = line.find('=');
    if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return fields;
}

// Sets an environment variable for the children started while it lives.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const wchar_t* name, const wchar_t* value) : name_(name) { SetEnvironmentVariableW(name, value); }
  ~ScopedEnvironment() { SetEnvironmentVariableW(name_, nullptr); }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const wchar_t* name_;
};

// Runs zuclient.exe from Bin\ of `game` with `command_line` and reads its
// record; empty when it did not run to its end.
std::map<std::string, std::string> RunClient(const tools_test::ScratchFolder& game, const std::wstring& command_line) {
  fs::path bin = game.path() / L"Bin";
  fs::create_directories(bin / L"System");
  fs::copy_file(tools_test::BuiltTools() / L"zuclient.exe", bin / L"zuclient.exe");
  // The launcher's form of the path: forward slashes.
  std::wstring application = (bin / L"zuclient.exe").generic_wstring();

  ScopedEnvironment no_window(L"ZUCLIENT_EXIT_AFTER_SECONDS", L"0");
  tools_test::ChildProcess client;
  DWORD exit_code = 99;
  if (!client.Start(application, command_line, bin) || !client.Wait(exit_code) || exit_code != 0) return {};
  return ReadRecord(bin / L"zuclient-run.txt");
}

TEST(ToolsGameClient, RecordsTheQuotedCommandLineAsTheLauncherGaveIt) {
  tools_test::ScratchFolder game;
  fs::path bin = game.path() / L"Bin";
  std::map<std::string, std::string> record =
      RunClient(game, L" -ServerGroup \"1\" -LoginID \"player\" -LoginOTP \"123456789\" -Language \"en\"");

  ASSERT_FALSE(record.empty()) << "the client did not run to its end";
  EXPECT_EQ(record["command_line"], " -ServerGroup \"1\" -LoginID \"player\" -LoginOTP \"123456789\" -Language \"en\"");
  // Compared as paths: the loader may spell the folder differently.
  EXPECT_TRUE(fs::equivalent(fs::u8path(record["application_name"]), bin / L"zuclient.exe"))
      << record["application_name"];
  EXPECT_TRUE(fs::equivalent(fs::u8path(record["working_folder"]), bin)) << record["working_folder"];
  // A leading space makes the first argument empty; the quotes are gone.
  const char* expected[] = {"", "-ServerGroup", "1", "-LoginID", "player", "-LoginOTP", "123456789", "-Language", "en"};
  ASSERT_EQ(record["argument_count"], std::to_string(std::size(expected)));
  for (size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(record["argument_" + std::to_string(i)], expected[i]) << "argument " << i;
}

// The record stays one line a field, in UTF-8, whatever the text holds.
TEST(ToolsGameClient, RecordsLineBreaksEscapedAndOtherTextInUtf8) {
  tools_test::ScratchFolder game;
  std::map<std::string, std::string> record = RunClient(game, L" -LoginID \"Gr\u00fc\u00df \u2713\" a\rb\nc \xD800x");

  ASSERT_FALSE(record.empty()) << "the client did not run to its end";
  EXPECT_EQ(record["command_line"], " -LoginID \"Gr\xc3\xbc\xc3\x9f \xe2\x9c\x93\" a\\rb\\nc \xef\xbf\xbdx");
}

}  // namespace
