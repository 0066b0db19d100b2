/*
 * Pins down how the launcher's remembered ID and Remember switch are read from and saved to a
 * small XML file. Loading creates the file when it is absent, takes the values it finds and keeps
 * the parsed document inside LauncherProperties; saving puts the current values into that held
 * document and writes it out. A save therefore needs a load before it on the same object. Tables
 * of cases drive most tests, each in a temporary folder of its own, and compare the file byte for
 * byte. The last group makes saves fail and checks that the stored file survives.
 */
#include "config/launcher_properties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

#include "config/xml_file.h"
#include "config_test_support.h"

namespace {

// Also the base of the temporary file's name, which is this name with ".tmp" added.
constexpr char kFileName[] = "Launcher.Properties";

// What a first run writes: the five-line form with Remember "0" and no ID.
constexpr char kFirstRunFile[] =
    "<?xml version=\"1.0\"?>\n"
    "<LauncherProperties>\n"
    "\t<Remember>0</Remember>\n"
    "\t<Id></Id>\n"
    "</LauncherProperties>\n";

// Already in the form a save writes, so a test can tell an untouched file from one that was
// written again with other values.
constexpr char kRememberedOldFile[] =
    "<?xml version=\"1.0\"?>\n"
    "<LauncherProperties>\n"
    "\t<Remember>1</Remember>\n"
    "\t<Id>old</Id>\n"
    "</LauncherProperties>\n";

// Gives each test a folder of its own. The parameterized fixtures below derive from it and add
// their table's row type.
class PropertiesFileTest : public ::testing::Test {
 protected:
  std::string Folder() const { return folder_.path().string(); }
  std::filesystem::path File() const { return folder_ / kFileName; }
  // How many entries the folder holds: a save leaves no temporary file behind.
  size_t EntriesInFolder() const {
    // A default-constructed directory_iterator is the end of any listing, so the distance is the
    // number of entries; it is signed, hence the cast.
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder_.path()),
                                             std::filesystem::directory_iterator()));
  }

  TempFolder folder_;
};

struct PathCase {
  const char* folder;
  const char* path;
};

class PropertiesPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(PropertiesPath, JoinsTheFolderWithForwardSlashes) {
  EXPECT_EQ(LauncherPropertiesPath(GetParam().folder), GetParam().path);
}

// A slash is added only where one is needed: none after an empty folder, after one that ends in a
// separator, or after a bare drive. On Windows "C:name" is relative to the drive's current folder
// while "C:/name" is in its root, so adding one there would change the place.
INSTANTIATE_TEST_SUITE_P(Folders, PropertiesPath,
                         ::testing::Values(PathCase{"..\\System", "../System/Launcher.Properties"},
                                           PathCase{"", "Launcher.Properties"},
                                           PathCase{"Settings/", "Settings/Launcher.Properties"},
                                           PathCase{"C:", "C:Launcher.Properties"},
                                           PathCase{"C:\\Game\\System\\", "C:/Game/System/Launcher.Properties"},
                                           PathCase{"/tmp/game", "/tmp/game/Launcher.Properties"}));

TEST_F(PropertiesFileTest, FirstRunWritesTheFiveLineForm) {
  LauncherProperties properties;

  // There is no file yet, so the load itself has to create it and still report success.
  ASSERT_TRUE(LoadLauncherProperties(Folder(), properties));

  EXPECT_TRUE(properties.loaded);
  EXPECT_FALSE(properties.remember);
  EXPECT_EQ(GetRememberedId(properties), "");
  std::string folder = Folder();  // with backslashes on Windows, turned into '/'
  std::replace(folder.begin(), folder.end(), '\\', '/');
  EXPECT_EQ(properties.path, folder + "/" + kFileName);
  EXPECT_EQ(ReadBytes(File()), kFirstRunFile);
  EXPECT_EQ(EntriesInFolder(), 1u);
}

// The values before the load are part of a row because several rows expect them to be kept.
// Starting from a value other than the default, such as the ID "kept", shows that the load did not
// overwrite it.
struct ReadCase {
  const char* name;
  std::string file;
  bool remember_before;
  std::string id_before;
  bool remember;
  std::string id;
};

// Remember is off only when its content is exactly "0": "no", " 0" and a leading child element all
// turn it on, while an empty element leaves the value as it was. For the ID only the first piece
// of content counts, so "ab<i/>cd" gives "ab", and its bytes are taken as they stand, whatever
// encoding is declared. Broken XML still yields what was parsed before the break, and the load
// succeeds.
const ReadCase kReadCases[] = {
    {"RememberZero", "<LauncherProperties><Remember>0</Remember><Id>p1</Id></LauncherProperties>", true, "",
     false, "p1"},
    {"RememberOne", "<LauncherProperties><Remember>1</Remember></LauncherProperties>", false, "", true, ""},
    {"RememberWord", "<LauncherProperties><Remember>no</Remember></LauncherProperties>", false, "", true, ""},
    {"RememberZeroWithLeadingSpace", "<LauncherProperties><Remember> 0</Remember></LauncherProperties>", false,
     "", true, ""},
    {"RememberWithoutContentKeepsValue", "<LauncherProperties><Remember></Remember></LauncherProperties>", false,
     "", false, ""},
    {"RememberSelfClosingKeepsValue", "<LauncherProperties><Remember/></LauncherProperties>", false, "", false,
     ""},
    {"RememberWhoseFirstChildIsAnElement", "<LauncherProperties><Remember><on/>0</Remember></LauncherProperties>",
     false, "", true, ""},
    {"FirstOfTwoRememberElements",
     "<LauncherProperties><Remember>0</Remember><Remember>1</Remember></LauncherProperties>", true, "", false, ""},
    {"IdWithoutContentKeepsValue", "<LauncherProperties><Remember>1</Remember><Id></Id></LauncherProperties>",
     false, "kept", true, "kept"},
    {"IdReferencesDecoded", "<LauncherProperties><Id>a&amp;b&lt;c&#62;</Id></LauncherProperties>", false, "",
     false, "a&b<c>"},
    {"IdWhitespaceKept", "<LauncherProperties><Id> a b </Id></LauncherProperties>", false, "", false, " a b "},
    {"IdInCdata", "<LauncherProperties><Id><![CDATA[x&y]]></Id></LauncherProperties>", false, "", false, "x&y"},
    {"IdIsTheFirstChildOnly", "<LauncherProperties><Id>ab<i/>cd</Id></LauncherProperties>", false, "", false,
     "ab"},
    {"IdBytesAreNotConverted", "<LauncherProperties><Id>J\xFCrgen</Id></LauncherProperties>", false, "", false,
     "J\xFCrgen"},
    {"DeclaredEncodingIsNotConsulted",
     "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><LauncherProperties><Id>J\xFCrgen</Id></LauncherProperties>",
     false, "", false, "J\xFCrgen"},
    {"ZeroByteFileKeepsValues", "", true, "kept", true, "kept"},
    {"RootIsNotLauncherProperties", "<Properties><Remember>0</Remember><Id>x</Id></Properties>", true, "kept",
     true, "kept"},
    {"MalformedFileGivesWhatParsed", "<LauncherProperties><Remember>0</Remember><Id>abc", true, "", false, "abc"},
};

class PropertiesRead : public PropertiesFileTest, public ::testing::WithParamInterface<ReadCase> {};

// Reading must not rewrite the file, not even one that is empty, malformed or has another root;
// the last check compares every byte.
TEST_P(PropertiesRead, TakesTheValuesAndLeavesTheFileAlone) {
  const ReadCase& test_case = GetParam();
  folder_.Write(kFileName, test_case.file);
  LauncherProperties properties;
  properties.remember = test_case.remember_before;
  properties.id = test_case.id_before;

  ASSERT_TRUE(LoadLauncherProperties(Folder(), properties));

  EXPECT_TRUE(properties.loaded);
  EXPECT_EQ(properties.remember, test_case.remember);
  EXPECT_EQ(GetRememberedId(properties), test_case.id);
  EXPECT_EQ(ReadBytes(File()), test_case.file);
}

// The name becomes part of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, PropertiesRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A row goes through load, change and save: `file` is what the load finds, `remember` and `id` are
// set afterwards, and `written` is the whole file expected at the end.
struct SaveCase {
  const char* name;
  std::optional<std::string> file;  // none: the first run creates it
  bool remember;
  std::string id;
  std::string written;
};

// A save changes the elements that exist and adds none: without a Remember element the switch is
// not stored, and a zero-byte file ends up as the declaration alone. Everything is laid out afresh
// with tabs and LF, so spacing from the old file is not kept, but other elements and attributes
// are. A Remember that holds nothing but a child element keeps that element instead of taking the
// value.
const SaveCase kSaveCases[] = {
    {"FirstRunFileTakesTheValues", std::nullopt, true, "Player1",
     "<?xml version=\"1.0\"?>\n<LauncherProperties>\n\t<Remember>1</Remember>\n\t<Id>Player1</Id>\n"
     "</LauncherProperties>\n"},
    {"MarkupCharactersEscaped", std::nullopt, false, "a&b<c>d",
     "<?xml version=\"1.0\"?>\n<LauncherProperties>\n\t<Remember>0</Remember>\n\t<Id>a&amp;b&lt;c&gt;d</Id>\n"
     "</LauncherProperties>\n"},
    {"IdWithoutContentGetsTheTypedId", "<LauncherProperties><Remember>0</Remember><Id></Id></LauncherProperties>",
     true, "typed",
     "<?xml version=\"1.0\"?>\n<LauncherProperties>\n\t<Remember>1</Remember>\n\t<Id>typed</Id>\n"
     "</LauncherProperties>\n"},
    {"EmptyIdStaysAnOpenAndCloseTag", "<LauncherProperties><Remember/><Id/></LauncherProperties>", false, "",
     kFirstRunFile},
    {"RememberOffKeepsTheOldId", kRememberedOldFile, false, "old",
     "<?xml version=\"1.0\"?>\n<LauncherProperties>\n\t<Remember>0</Remember>\n\t<Id>old</Id>\n"
     "</LauncherProperties>\n"},
    {"ZeroByteFileSavesTheDeclarationAlone", "", true, "x", "<?xml version=\"1.0\"?>\n"},
    {"AbsentElementsAreNotCreated", "<LauncherProperties><Id>a</Id></LauncherProperties>", true, "b",
     "<?xml version=\"1.0\"?>\n<LauncherProperties>\n\t<Id>b</Id>\n</LauncherProperties>\n"},
    {"FirstChildElementLeftAlone", "<LauncherProperties><Remember><x/></Remember><Id>a</Id></LauncherProperties>",
     false, "b",
     "<?xml version=\"1.0\"?>\n<LauncherProperties>\n\t<Remember>\n\t\t<x />\n\t</Remember>\n\t<Id>b</Id>\n"
     "</LauncherProperties>\n"},
    // The reader skips comments and processing instructions, which splits the
    // text around them into pieces; the save writes the whole ID as one text,
    // never merged with the pieces after the first.
    {"IdWithACommentInsideIsReplacedWhole",
     "<LauncherProperties><Remember>1</Remember><Id>play<!-- set by support -->er</Id></LauncherProperties>",
     true, "bob1",
     "<?xml version=\"1.0\"?>\n<LauncherProperties>\n\t<Remember>1</Remember>\n\t<Id>bob1</Id>\n"
     "</LauncherProperties>\n"},
    {"IdWithAProcessingInstructionInsideIsReplacedWhole",
     "<LauncherProperties><Remember>1</Remember><Id>a<?note x?>b<![CDATA[c]]></Id></LauncherProperties>", true,
     "bob1",
     "<?xml version=\"1.0\"?>\n<LauncherProperties>\n\t<Remember>1</Remember>\n\t<Id>bob1</Id>\n"
     "</LauncherProperties>\n"},
    {"IdWithAnElementInsideIsReplacedWhole",
     "<LauncherProperties><Remember>1</Remember><Id><b>x</b>y</Id></LauncherProperties>", true, "bob1",
     "<?xml version=\"1.0\"?>\n<LauncherProperties>\n\t<Remember>1</Remember>\n\t<Id>bob1</Id>\n"
     "</LauncherProperties>\n"},
    {"RememberWithACommentInsideIsReplacedWhole",
     "<LauncherProperties><Remember>0<!-- off -->1</Remember><Id>a</Id></LauncherProperties>", false, "a",
     "<?xml version=\"1.0\"?>\n<LauncherProperties>\n\t<Remember>0</Remember>\n\t<Id>a</Id>\n"
     "</LauncherProperties>\n"},
    // Comments and the file's own declaration are skipped by the reader; the
    // rest comes back in the written form.
    {"OtherContentSurvives",
     "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<!-- written by hand -->\r\n"
     "<LauncherProperties version=\"2\">\r\n  <Server name=\"a\">x &amp; y</Server>\r\n"
     "  <Remember>0</Remember>\r\n  <Id>old</Id>\r\n  <Extra><Inner flag=\"1\"/></Extra>\r\n"
     "</LauncherProperties>\r\n",
     true, "new",
     "<?xml version=\"1.0\"?>\n<LauncherProperties version=\"2\">\n\t<Server name=\"a\">x &amp; y</Server>\n"
     "\t<Remember>1</Remember>\n\t<Id>new</Id>\n\t<Extra>\n\t\t<Inner flag=\"1\" />\n\t</Extra>\n"
     "</LauncherProperties>\n"},
};

// GoogleTest finds this overload by the argument's type and prints the row's name; otherwise it
// would dump the bytes of the struct.
void PrintTo(const SaveCase& test_case, std::ostream* out) { *out << test_case.name; }

class PropertiesSave : public PropertiesFileTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(PropertiesSave, WritesTheDocumentByteForByte) {
  const SaveCase& test_case = GetParam();
  // Rows without a file leave the folder empty, so the load below writes the first-run form and
  // the save then works on that.
  if (test_case.file) folder_.Write(kFileName, *test_case.file);
  LauncherProperties properties;
  ASSERT_TRUE(LoadLauncherProperties(Folder(), properties));
  // Set after the load, because the load would replace them with the file's values.
  properties.remember = test_case.remember;
  properties.id = test_case.id;

  ASSERT_TRUE(SaveLauncherProperties(properties));

  EXPECT_EQ(ReadBytes(File()), test_case.written);
  // One entry means that the temporary file was renamed or removed.
  EXPECT_EQ(EntriesInFolder(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, PropertiesSave, ::testing::ValuesIn(kSaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

class PropertiesRoundTrip : public PropertiesFileTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(PropertiesRoundTrip, SavedIdReadsBackUnchanged) {
  LauncherProperties first_run;
  ASSERT_TRUE(LoadLauncherProperties(Folder(), first_run));
  first_run.remember = true;
  first_run.id = GetParam();
  ASSERT_TRUE(SaveLauncherProperties(first_run));

  // A second object, so the values can come only from the disk and not from the document the first
  // one holds.
  LauncherProperties next_run;
  ASSERT_TRUE(LoadLauncherProperties(Folder(), next_run));

  EXPECT_TRUE(next_run.remember);
  EXPECT_EQ(GetRememberedId(next_run), GetParam());
}

// "&amp;" is the telling value: its ampersand has to be escaped again, to "&amp;amp;", or it would
// read back as "&". The empty ID writes an element without content, which leaves the new object's
// empty default in place.
INSTANTIATE_TEST_SUITE_P(Ids, PropertiesRoundTrip,
                         ::testing::Values("plain", "a&b", "&amp;", "<tag>", " spaced ", "J\xFCrgen", ""));

// A file padded with white space between its elements to `bytes` bytes.
std::string PropertiesFileOfSize(size_t bytes) {
  // The two parts take 54 and 21 bytes, so 75 bytes of the total are markup and the rest is
  // padding. `bytes` must be at least 75, as the unsigned subtraction would otherwise wrap to a
  // huge count.
  const std::string head = "<LauncherProperties><Remember>1</Remember><Id>big</Id>";
  const std::string tail = "</LauncherProperties>";
  return head + std::string(bytes - head.size() - tail.size(), ' ') + tail;
}

struct SizeCase {
  const char* name;
  size_t bytes;
  bool read;  // the file is read; else it counts as absent and a fresh one replaces it
};

void PrintTo(const SizeCase& test_case, std::ostream* out) { *out << test_case.name; }

// The two sizes lie on either side of kMaxXmlFileBytes, which is itself still allowed.
class PropertiesSize : public PropertiesFileTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(PropertiesSize, FileOverOneMebibyteCountsAsAbsent) {
  const std::string file = PropertiesFileOfSize(GetParam().bytes);
  folder_.Write(kFileName, file);
  LauncherProperties properties;

  ASSERT_TRUE(LoadLauncherProperties(Folder(), properties));

  EXPECT_TRUE(properties.loaded);
  // The file says Remember 1 and ID "big", both unlike the defaults, so the values alone show
  // whether it was read.
  EXPECT_EQ(properties.remember, GetParam().read);
  EXPECT_EQ(GetRememberedId(properties), GetParam().read ? "big" : "");
  // An oversized file is not merely skipped: the load overwrites it with the first-run form, as it
  // would create a missing one.
  EXPECT_EQ(ReadBytes(File()), GetParam().read ? file : std::string(kFirstRunFile));
}

INSTANTIATE_TEST_SUITE_P(Sizes, PropertiesSize,
                         ::testing::Values(SizeCase{"ExactlyOneMebibyte", kMaxXmlFileBytes, true},
                                           SizeCase{"OneByteOver", kMaxXmlFileBytes + 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Root ignores file permissions, so an unwritable place is made from paths
// that no one can create: a folder that is missing, or one whose parent is a
// regular file.
class PropertiesCannotBeCreated : public PropertiesFileTest,
                                  public ::testing::WithParamInterface<const char*> {};

TEST_P(PropertiesCannotBeCreated, LoadFailsAndLeavesLoadedFalse) {
  // A regular file cannot have children, so "plain-file/System" cannot exist. It is also the
  // single entry expected at the end, which shows that the failed load created nothing, not even
  // the missing folder.
  folder_.Write("plain-file", "x");
  LauncherProperties properties;

  EXPECT_FALSE(LoadLauncherProperties((folder_ / GetParam()).string(), properties));

  EXPECT_FALSE(properties.loaded);
  EXPECT_EQ(EntriesInFolder(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Folders, PropertiesCannotBeCreated,
                         ::testing::Values("missing/System", "plain-file/System"));

// A save that fails part-way must leave the stored file exactly as it was.
// Root writes through read-only folders and files, so the failures are made
// another way: the temporary file's name is taken by a folder (it cannot be
// created), or it leads to /dev/full (every write to it fails, as on a full
// disk).
enum class Obstacle { kTemporaryNameIsAFolder, kDiskFull };

class PropertiesSaveFails : public PropertiesFileTest, public ::testing::WithParamInterface<Obstacle> {};

TEST_P(PropertiesSaveFails, ReturnsFalseAndKeepsThePreviousFile) {
  folder_.Write(kFileName, kRememberedOldFile);
  LauncherProperties properties;
  ASSERT_TRUE(LoadLauncherProperties(Folder(), properties));
  // Has to be the very name the save uses for its temporary file; with any other, the obstacle
  // would not be in the way and the save would succeed.
  const std::filesystem::path temporary = folder_ / (std::string(kFileName) + ".tmp");
  if (GetParam() == Obstacle::kTemporaryNameIsAFolder) {
    std::filesystem::create_directory(temporary);
  } else {
    // Only some systems, Linux among them, have this device; elsewhere the case is skipped rather
    // than failed.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    // Creating the file succeeds through the link and the failure comes with the write, a later
    // step than in the folder case.
    std::filesystem::create_symlink("/dev/full", temporary);
  }
  properties.remember = false;
  properties.id = "new";

  // Both the result and the stored bytes matter: the old file may be replaced only after the new
  // one has been written completely.
  EXPECT_FALSE(SaveLauncherProperties(properties));
  EXPECT_EQ(ReadBytes(File()), kRememberedOldFile);

  // The held document kept the new values: once the obstacle is gone, the
  // next save writes them.
  std::error_code ignored;
  // The failed save may have cleaned up its temporary file itself, so a missing path must not
  // throw here. For a symbolic link this removes the link and not the device behind it.
  std::filesystem::remove(temporary, ignored);
  // No new load and no new assignment in between: the object is still usable after a failed save.
  ASSERT_TRUE(SaveLauncherProperties(properties));
  EXPECT_EQ(ReadBytes(File()),
            "<?xml version=\"1.0\"?>\n<LauncherProperties>\n\t<Remember>0</Remember>\n\t<Id>new</Id>\n"
            "</LauncherProperties>\n");
}

INSTANTIATE_TEST_SUITE_P(Obstacles, PropertiesSaveFails,
                         ::testing::Values(Obstacle::kTemporaryNameIsAFolder, Obstacle::kDiskFull),
                         [](const auto& info) {
                           return info.param == Obstacle::kDiskFull ? "DiskFull" : "TemporaryNameIsAFolder";
                         });

// Without a load the object has neither a path nor a document to write, so the save reports
// failure.
TEST_F(PropertiesFileTest, SaveBeforeAnyLoadWritesNothing) {
  LauncherProperties properties;
  EXPECT_FALSE(SaveLauncherProperties(properties));
}

}  // namespace
