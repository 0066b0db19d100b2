/*
 * Checks the command line with which the launcher starts the game client, once as exact text and
 * once as the arguments a program would read back from it. The splitter below is the tests' own
 * model of the Windows rules, checked first because the round-trip tests rest on it.
 * BuildClientCommandLine has two forms: one is given the server group, the other reads it from the
 * server list found relative to the current directory, which the last fixture sets up on disk.
 */
#include "services/client_command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "config_test_support.h"
#include "platform/debug_output.h"
#include "platform/text_encoding.h"
#include "services/login_client.h"

namespace {

using ::testing::ElementsAre;

// Splits a command line the way CommandLineToArgvW does. The first argument
// (the program name) runs to the next space or tab, or between quotes when it
// starts with one. Later arguments: spaces and tabs outside quotes separate
// them; 2n backslashes and a quote give n backslashes and open or close the
// quotes; 2n+1 backslashes and a quote give n backslashes and a literal
// quote; other backslashes are literal; a quote right after a closing quote
// is a literal quote and the quotes stay closed.
std::vector<std::wstring> SplitLikeCommandLineToArgvW(std::wstring_view line) {
  std::vector<std::wstring> arguments;
  size_t i = 0;
  auto blank = [&](size_t k) { return k < line.size() && (line[k] == L' ' || line[k] == L'\t'); };

  std::wstring program;
  // Backslashes have no special meaning in the program name, so the next quote ends it whatever
  // stands before it.
  if (i < line.size() && line[i] == L'"') {
    for (++i; i < line.size() && line[i] != L'"'; ++i) program += line[i];
    if (i < line.size()) ++i;
  } else {
    for (; i < line.size() && !blank(i); ++i) program += line[i];
  }
  // Pushed even when empty: a line that starts with a space has an empty program name, as the
  // client's lines do here.
  arguments.push_back(program);

  while (true) {
    while (blank(i)) ++i;
    if (i >= line.size()) break;
    std::wstring argument;
    bool quoted = false;
    // A blank ends the argument only outside quotes; an unclosed quote therefore runs to the end
    // of the line.
    while (i < line.size() && (quoted || !blank(i))) {
      if (line[i] == L'\\') {
        // The whole run is counted first, since what it means depends on whether a quote follows
        // it.
        size_t backslashes = 0;
        while (i < line.size() && line[i] == L'\\') ++backslashes, ++i;
        if (i < line.size() && line[i] == L'"') {
          argument.append(backslashes / 2, L'\\');
          // Three backslashes and a quote give one backslash and a literal quote, consumed here.
          // After an even number the quote stays at `i`, and the next turn of the loop opens or
          // closes the quotes with it.
          if (backslashes % 2 == 1) {
            argument += L'"';
            ++i;
          }
        } else {
          argument.append(backslashes, L'\\');
        }
      } else if (line[i] == L'"') {
        ++i;
        if (quoted && i < line.size() && line[i] == L'"') {
          argument += L'"';
          ++i;
        }
        // Also reached after a doubled quote, which is how the quotes end up closed there. For ""
        // the flag goes on and off again and an empty argument is kept.
        quoted = !quoted;
      } else {
        argument += line[i++];
      }
    }
    arguments.push_back(argument);
  }
  return arguments;
}

TEST(CommandLineSplitter, FollowsTheSystemRules) {
  // The examples of the system's documentation of CommandLineToArgvW.
  EXPECT_THAT(SplitLikeCommandLineToArgvW(LR"(p "abc" d e)"), ElementsAre(L"p", L"abc", L"d", L"e"));
  EXPECT_THAT(SplitLikeCommandLineToArgvW(LR"(p a\\\b d"e f"g h)"), ElementsAre(L"p", LR"(a\\\b)", L"de fg", L"h"));
  EXPECT_THAT(SplitLikeCommandLineToArgvW(LR"(p a\\\"b c d)"), ElementsAre(L"p", LR"(a\"b)", L"c", L"d"));
  EXPECT_THAT(SplitLikeCommandLineToArgvW(LR"(p a\\\\"b c" d e)"), ElementsAre(L"p", LR"(a\\b c)", L"d", L"e"));
  EXPECT_THAT(SplitLikeCommandLineToArgvW(LR"( -x "")"), ElementsAre(L"", L"-x", L""));
}

struct LineCase {
  const char* name;
  // No value leaves the option out altogether, while an empty string still writes -ServerGroup "".
  std::optional<std::wstring> server_group;
  std::string id;
  std::uint64_t otp;
  std::string language;
  std::wstring line;
};

void PrintTo(const LineCase& line, std::ostream* out) { *out << line.name; }

// Takes the password through the real reply parser, which yields a signed number; the cast keeps
// its 64 bits. So -5 becomes 2^64 - 5 = 18446744073709551611, and 18446744073709551615 comes back
// unchanged.
std::uint64_t OtpFromReply(const std::string& reply) {
  std::int64_t otp = 0;
  EXPECT_EQ(ParseLoginReply(reply, otp), kLoginAccepted);
  return static_cast<std::uint64_t>(otp);
}

// When the group is left out, its separating space remains, hence two spaces before -LoginID. A
// backslash at the end of a value is doubled because it would otherwise escape the closing quote;
// one inside a value stays single.
const LineCase kLines[] = {
    {"Example", L"1", "player", 123456789, "en",
     LR"( -ServerGroup "1" -LoginID "player" -LoginOTP "123456789" -Language "en")"},
    {"UnreadableServerListLeavesTheGroupOut", std::nullopt, "player", 123456789, "en",
     LR"(  -LoginID "player" -LoginOTP "123456789" -Language "en")"},
    {"MissingServerGroupIsAnEmptyValue", L"", "player", 123456789, "en",
     LR"( -ServerGroup "" -LoginID "player" -LoginOTP "123456789" -Language "en")"},
    {"NegativeOtpIsWrittenUnsigned", L"1", "player", OtpFromReply("<errorcode>0</errorcode><otp>-5</otp>"), "en",
     LR"( -ServerGroup "1" -LoginID "player" -LoginOTP "18446744073709551611" -Language "en")"},
    {"OtpWithLeadingZerosLosesThem", L"1", "player", OtpFromReply("<errorcode>0</errorcode><otp>000123</otp>"),
     "en", LR"( -ServerGroup "1" -LoginID "player" -LoginOTP "123" -Language "en")"},
    {"LargestOtpPassesThroughExactly", L"1", "player",
     OtpFromReply("<errorcode>0</errorcode><otp>18446744073709551615</otp>"), "ko",
     LR"( -ServerGroup "1" -LoginID "player" -LoginOTP "18446744073709551615" -Language "ko")"},
    {"QuoteInIdIsEscaped", L"1", "pl\"ayer", 42, "en",
     LR"( -ServerGroup "1" -LoginID "pl\"ayer" -LoginOTP "42" -Language "en")"},
    {"TrailingBackslashIsDoubled", L"1\\", "player\\", 42, "en\\",
     LR"( -ServerGroup "1\\" -LoginID "player\\" -LoginOTP "42" -Language "en\\")"},
    {"InnerBackslashStays", L"a\\b", "player", 42, "en",
     LR"( -ServerGroup "a\b" -LoginID "player" -LoginOTP "42" -Language "en")"},
};

class ClientCommandLineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(ClientCommandLineTable, IsExactlyTheExpectedLine) {
  const LineCase& c = GetParam();
  EXPECT_EQ(BuildClientCommandLine(c.server_group, c.id, c.otp, c.language), c.line);
}

INSTANTIATE_TEST_SUITE_P(Lines, ClientCommandLineTable, ::testing::ValuesIn(kLines),
                         [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// Hostile values, each put in every piece at once: the client must read back
// exactly the four options with these values.
struct HostileCase {
  const char* name;
  std::string value;
};

// InjectedOption would close its quotes early and add a second -LoginOTP if its quotes were not
// escaped. BackslashesOnly is three backslashes, which must be written as six before the closing
// quote.
const HostileCase kHostile[] = {
    {"Quote", "pl\"ayer"},
    {"InjectedOption", "x\" -LoginOTP \"1"},
    {"TrailingBackslash", "player\\"},
    {"TwoTrailingBackslashes", "player\\\\"},
    {"BackslashBeforeQuote", "a\\\"b"},
    {"BackslashesOnly", "\\\\\\"},
    {"QuotesOnly", "\"\""},
    {"Path", "C:\\Games\\Bin\\"},
    {"SpacesAndTabs", " two\twords "},
    {"Empty", ""},
    {"LongerThan260", std::string(1000, 'g') + "\\\""},
};

void PrintTo(const HostileCase& hostile, std::ostream* out) { *out << hostile.name; }

class ClientCommandLineSplit : public ::testing::TestWithParam<HostileCase> {};

TEST_P(ClientCommandLineSplit, GivesBackExactlyTheIntendedArguments) {
  const std::string& value = GetParam().value;
  // The group is passed wide but the id and language narrow, so the expected arguments use the
  // same conversion for the three of them.
  const std::wstring wide = platform::AnsiToWide(value);
  std::wstring line = BuildClientCommandLine(wide, value, 42, value);
  EXPECT_THAT(SplitLikeCommandLineToArgvW(line),
              ElementsAre(L"", L"-ServerGroup", wide, L"-LoginID", wide, L"-LoginOTP", L"42", L"-Language", wide));
}

INSTANTIATE_TEST_SUITE_P(Values, ClientCommandLineSplit, ::testing::ValuesIn(kHostile),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

TEST(ClientArgumentQuote, PlainValuesOnlyGetTheirQuotes) {
  EXPECT_EQ(QuoteClientArgument(L"player 1/x:y"), L"\"player 1/x:y\"");
  EXPECT_EQ(QuoteClientArgument(L""), L"\"\"");
}

// The server group as the server list on disk gives it.
std::vector<std::wstring> g_debug_output;
// Copies the text, so the record does not depend on how long the caller's view stays valid.
void RecordDebugOutput(std::wstring_view text) { g_debug_output.emplace_back(text); }

class ClientCommandLineFromServerList : public ::testing::Test {
 protected:
  void SetUp() override {
    // The launcher runs in Bin and finds the list in the System folder beside it, so both must lie
    // under the same parent.
    std::filesystem::create_directories(folder_ / "Bin");
    g_debug_output.clear();
    platform::SetDebugOutputListener(&RecordDebugOutput);
  }
  void TearDown() override { platform::SetDebugOutputListener(nullptr); }

  TempFolder folder_;
};

TEST_F(ClientCommandLineFromServerList, TakesTheGroupOfAFreshRead) {
  folder_.Write("System/VersionList.xml", "<VersionList><ServerGroup>7</ServerGroup></VersionList>");
  // Declared in the test body, so the current directory is moved back before folder_ is removed;
  // Windows refuses to remove a directory that is current.
  CurrentDirectoryScope in_launcher_folder(folder_ / "Bin");
  EXPECT_EQ(BuildClientCommandLine("player", 9, "en"),
            LR"( -ServerGroup "7" -LoginID "player" -LoginOTP "9" -Language "en")");
  EXPECT_THAT(g_debug_output, ElementsAre(L"Launcher Config Loaded"));
}

TEST_F(ClientCommandLineFromServerList, LeavesTheGroupOutWhenTheListIsUnreadable) {
  // The 7 can be read before the text breaks off, yet nothing of a damaged list may be used, and
  // no loaded message appears.
  folder_.Write("System/VersionList.xml", "<VersionList><ServerGroup>7</Server");
  CurrentDirectoryScope in_launcher_folder(folder_ / "Bin");
  EXPECT_EQ(BuildClientCommandLine("player", 9, "en"), LR"(  -LoginID "player" -LoginOTP "9" -Language "en")");
  EXPECT_THAT(g_debug_output, ::testing::IsEmpty());
}

}  // namespace
