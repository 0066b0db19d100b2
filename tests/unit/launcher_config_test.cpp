/*
 * Checks reading the launcher's server list and the game's version text from small XML files. The
 * cases write a file into a temporary folder, load it into a record or string that already holds
 * old values, and compare the result and the log output. Two outcomes are kept apart throughout. A
 * file that can be read but lacks the wanted elements succeeds and empties the values, while a
 * missing, malformed or oversized file fails and leaves them as they were.
 */
#include "config/launcher_config.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config/xml_file.h"
#include "config_test_support.h"
#include "platform/debug_output.h"

namespace {

// The listener is a free function with no state of its own, so what it hears goes into this
// global. Each text is copied into a string, so the view need not outlive the call.
std::vector<std::wstring> g_debug_output;
void RecordDebugOutput(std::wstring_view text) { g_debug_output.emplace_back(text); }

// Every log entry also reaches the debug output, so listening there shows
// what was logged.
class ConfigFileTest : public ::testing::Test {
 protected:
  // The list is emptied before listening starts, so entries from an earlier test cannot count
  // towards this one.
  void SetUp() override {
    g_debug_output.clear();
    platform::SetDebugOutputListener(RecordDebugOutput);
  }
  void TearDown() override { platform::SetDebugOutputListener(nullptr); }

  TempFolder folder_;
};

// A record with a value in every field, to show which fields a load replaced.
LauncherConfig PreviousConfig(bool loaded) {
  LauncherConfig config;
  config.loaded = loaded;
  config.ServerGroup = L"old group";
  config.LoginURL = L"http://old.example/login";
  config.NoticeURL = L"http://old.example/banner";
  config.NoticeURL2 = L"http://old.example/news";
  config.NoticeURL3 = L"http://old.example/banner3";
  return config;
}

// Same order as the expected values in the case table. The loaded flag is left out and checked
// separately.
std::vector<std::wstring> Fields(const LauncherConfig& config) {
  return {config.ServerGroup, config.LoginURL, config.NoticeURL, config.NoticeURL2, config.NoticeURL3};
}

const std::string k300Chars(300, 'a');
// The limit of 259 counts UTF-8 bytes. Here 258 + 2 = 260 bytes is one too many, so the whole last
// character is dropped and 258 remain, although the text has just 259 characters. The next string,
// 257 + 2 = 259 bytes, fits whole.
const std::string k258CharsThenTwoByteChar = std::string(258, 'b') + "\xC3\xA9";  // 258 + é
const std::string k257CharsThenTwoByteChar = std::string(257, 'c') + "\xC3\xA9";  // 257 + é

// ASCII text as a UTF-16 little-endian file with its byte-order mark.
std::string Utf16LeWithByteOrderMark(std::string_view ascii) {
  std::string bytes = "\xFF\xFE";
  for (char c : ascii) {
    // In little-endian UTF-16 the low byte comes first, and for ASCII the high byte is zero. The
    // zero is appended as a single char, because a "\0" literal would append nothing.
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

// A file of exactly `bytes` bytes whose root is `root` and whose only value
// is `value` in `element`, padded with white space between the elements.
std::string FileOfSize(size_t bytes, const std::string& root = "VersionList", const std::string& element = "LoginURL",
                       const std::string& value = "u") {
  std::string head = "<" + root + "><" + element + ">" + value + "</" + element + ">";
  std::string tail = "</" + root + ">";
  // The size must be at least that of head and tail, or the unsigned subtraction wraps round. With
  // the default arguments these take 35 and 14 bytes, so 49 is the smallest possible file.
  return head + std::string(bytes - head.size() - tail.size(), ' ') + tail;
}

struct ServerListCase {
  const char* name;
  std::string file;
  std::vector<std::wstring> fields;  // ServerGroup, LoginURL, NoticeURL, NoticeURL2, NoticeURL3
};

// This table uses the long strings defined above and must stay below them, since objects at this
// level are initialised from top to bottom within a file.
const ServerListCase kServerListCases[] = {
    {"MinimalFile",
     "<VersionList><ServerGroup>7</ServerGroup><LoginURL>http://127.0.0.1/login</LoginURL>"
     "<NoticeURL>http://n/1</NoticeURL><NoticeURL2>http://n/2</NoticeURL2><NoticeURL3>http://n/3</NoticeURL3>"
     "</VersionList>",
     {L"7", L"http://127.0.0.1/login", L"http://n/1", L"http://n/2", L"http://n/3"}},
    {"ZeroByteFile", "", {L"", L"", L"", L"", L""}},
    {"WhitespaceOnlyFile", "  \n", {L"", L"", L"", L"", L""}},
    {"TextWithoutAnyElement", "not markup at all", {L"", L"", L"", L"", L""}},
    {"RootIsNotVersionList",
     "<ServerList><ServerGroup>7</ServerGroup><LoginURL>http://l/</LoginURL></ServerList>",
     {L"", L"", L"", L"", L""}},
    {"MissingElementsBecomeEmpty",
     "<VersionList><LoginURL>http://l/</LoginURL><Extra>x</Extra></VersionList>",
     {L"", L"http://l/", L"", L"", L""}},
    {"ValueOnIndentedLineIsNotTrimmed",
     "<VersionList>\n  <LoginURL>\n    http://l/\n  </LoginURL>\n</VersionList>",
     {L"", L"\n    http://l/\n  ", L"", L"", L""}},
    {"CrLfBecomesLf", "<VersionList><NoticeURL>a\r\nb</NoticeURL></VersionList>", {L"", L"", L"a\nb", L"", L""}},
    {"AddressCutTo259Characters",
     "<VersionList><LoginURL>" + k300Chars + "</LoginURL></VersionList>",
     {L"", std::wstring(259, L'a'), L"", L"", L""}},
    {"CutNeverSplitsACharacter",
     "<VersionList><NoticeURL>" + k258CharsThenTwoByteChar + "</NoticeURL><NoticeURL2>" +
         k257CharsThenTwoByteChar + "</NoticeURL2></VersionList>",
     {L"", L"", std::wstring(258, L'b'), std::wstring(257, L'c') + L"\u00E9", L""}},
    {"AttributeIsNotRead", "<VersionList><ServerGroup value=\"7\"/></VersionList>", {L"", L"", L"", L"", L""}},
    {"FirstOfTwoElementsWins",
     "<VersionList><NoticeURL2>http://first/</NoticeURL2><NoticeURL2>http://second/</NoticeURL2></VersionList>",
     {L"", L"", L"", L"http://first/", L""}},
    {"TextOfNestedElementsCdataAndReferences",
     "<VersionList><ServerGroup>a<b>c</b>d</ServerGroup>"
     "<LoginURL>http://h/?a=1&amp;b=&#50;<![CDATA[&c=<3>]]></LoginURL></VersionList>",
     {L"acd", L"http://h/?a=1&b=2&c=<3>", L"", L"", L""}},
    {"Utf8TextIsWidened", "<VersionList><ServerGroup>Gr\xC3\xBC\xC3\x9F" "e</ServerGroup></VersionList>",
     {L"Gr\u00FC\u00DFe", L"", L"", L"", L""}},
    {"Utf16FileWithByteOrderMark", Utf16LeWithByteOrderMark("<VersionList><LoginURL>u</LoginURL></VersionList>"),
     {L"", L"u", L"", L"", L""}},
    {"DeclaredEncodingIsNotConsulted",
     "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><VersionList><ServerGroup>\xC3\xA9</ServerGroup></VersionList>",
     {L"\u00E9", L"", L"", L"", L""}},
    {"ExactlyOneMebibyte", FileOfSize(kMaxXmlFileBytes), {L"", L"u", L"", L"", L""}},
};

// ConfigFileTest already derives from Test, so only the parameter interface is added. Using
// TestWithParam would bring in a second Test base.
class ServerListLoad : public ConfigFileTest, public ::testing::WithParamInterface<ServerListCase> {};

TEST_P(ServerListLoad, FillsEveryFieldAndLogs) {
  const ServerListCase& test_case = GetParam();
  std::filesystem::path file = folder_.Write("VersionList.xml", test_case.file);
  // The old values show whether the loader really overwrites: a field whose element is absent must
  // come back empty, not as "old group" or the like.
  LauncherConfig config = PreviousConfig(/*loaded=*/false);

  ASSERT_TRUE(LoadLauncherConfig(config, file));

  EXPECT_EQ(Fields(config), test_case.fields);
  EXPECT_FALSE(config.loaded) << "the holder sets loaded, not the loader";
  // Comparing the whole list also proves that the message was logged exactly once and nothing else
  // with it.
  EXPECT_EQ(g_debug_output, std::vector<std::wstring>{L"Launcher Config Loaded"});
}

INSTANTIATE_TEST_SUITE_P(Files, ServerListLoad, ::testing::ValuesIn(kServerListCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Shared by the server list and game version tests. The contents have VersionList as root in both,
// which does no harm there: a wrong root alone would succeed with an empty version, so a failure
// has to come from the file being absent, malformed or too large.
struct UnreadableCase {
  const char* name;
  std::optional<std::string> file;  // none: no file at all; "/": a folder in its place
};

// Padding between the elements makes a well-formed file of any size.
const UnreadableCase kUnreadableCases[] = {
    {"Missing", std::nullopt},
    {"FolderInItsPlace", "/"},
    {"MismatchedTags", "<VersionList><LoginURL>http://l/</VersionList>"},
    {"CutOffPartWay", "<VersionList><LoginURL>http://l/</LoginURL><Notice"},
    {"OneByteOverOneMebibyte", FileOfSize(kMaxXmlFileBytes + 1)},
};

class ServerListUnreadable : public ConfigFileTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(ServerListUnreadable, FailsSilentlyAndLeavesTheRecordUntouched) {
  std::filesystem::path file = folder_ / "VersionList.xml";
  // An empty optional is not equal to "/" and also tests false below, so the missing case passes
  // both branches and nothing is created.
  if (GetParam().file == "/") {
    std::filesystem::create_directory(file);
  } else if (GetParam().file) {
    folder_.Write("VersionList.xml", *GetParam().file);
  }
  // Here loaded starts as true, so a loader that reset the flag on failure would be noticed.
  LauncherConfig config = PreviousConfig(/*loaded=*/true);

  EXPECT_FALSE(LoadLauncherConfig(config, file));

  EXPECT_EQ(Fields(config), Fields(PreviousConfig(true)));
  EXPECT_TRUE(config.loaded);
  EXPECT_TRUE(g_debug_output.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, ServerListUnreadable, ::testing::ValuesIn(kUnreadableCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct GameVersionCase {
  const char* name;
  std::string file;
  std::wstring version;
};

// Element names are case-sensitive, so <Version> does not count as <version>. White space and tabs
// inside the value are kept, and the cut at 259 is the same as for the server list.
const GameVersionCase kGameVersionCases[] = {
    {"Version", "<GameVersion><version>1.2.345</version></GameVersion>", L"1.2.345"},
    {"ZeroByteFile", "", L""},
    {"RootIsNotGameVersion", "<Game><version>1.2</version></Game>", L""},
    {"NoVersionElement", "<GameVersion><Version>1.2</Version></GameVersion>", L""},
    {"ShownUnchanged", "<GameVersion><version> v1.2\tbeta </version></GameVersion>", L" v1.2\tbeta "},
    {"CutTo259Characters", "<GameVersion><version>" + k300Chars + "</version></GameVersion>",
     std::wstring(259, L'a')},
    {"ExactlyOneMebibyte", FileOfSize(kMaxXmlFileBytes, "GameVersion", "version", "1.2"), L"1.2"},
};

class GameVersionRead : public ConfigFileTest, public ::testing::WithParamInterface<GameVersionCase> {};

TEST_P(GameVersionRead, GivesTheVersionTextWithoutLogging) {
  std::filesystem::path file = folder_.Write("GameVersion.xml", GetParam().file);
  // The starting text tells the outcomes apart: a readable file without a version replaces it with
  // an empty string, while a failed read keeps it.
  std::wstring version = L"previous";

  ASSERT_TRUE(ReadGameVersion(version, file));

  EXPECT_EQ(version, GetParam().version);
  EXPECT_TRUE(g_debug_output.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, GameVersionRead, ::testing::ValuesIn(kGameVersionCases),
                         [](const auto& info) { return std::string(info.param.name); });

class GameVersionUnreadable : public ConfigFileTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(GameVersionUnreadable, FailsAndLeavesTheTextUntouched) {
  std::filesystem::path file = folder_ / "GameVersion.xml";
  if (GetParam().file == "/") {
    std::filesystem::create_directory(file);
  } else if (GetParam().file) {
    folder_.Write("GameVersion.xml", *GetParam().file);
  }
  std::wstring version = L"previous";

  EXPECT_FALSE(ReadGameVersion(version, file));

  EXPECT_EQ(version, L"previous");
}

INSTANTIATE_TEST_SUITE_P(Files, GameVersionUnreadable, ::testing::ValuesIn(kUnreadableCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a path the files are looked up where the game keeps them: the
// parent of the launcher's folder and its System folder.
TEST_F(ConfigFileTest, DefaultPathsLieBesideTheLauncherFolder) {
  folder_.Write("System/VersionList.xml", "<VersionList><ServerGroup>3</ServerGroup></VersionList>");
  folder_.Write("GameVersion.xml", "<GameVersion><version>9.9</version></GameVersion>");
  std::filesystem::create_directory(folder_ / "Launcher");
  CurrentDirectoryScope in_launcher_folder(folder_ / "Launcher");

  LauncherConfig config;
  std::wstring version;
  ASSERT_TRUE(LoadLauncherConfig(config));
  ASSERT_TRUE(ReadGameVersion(version));

  EXPECT_EQ(config.ServerGroup, L"3");
  EXPECT_EQ(version, L"9.9");
}

}  // namespace
