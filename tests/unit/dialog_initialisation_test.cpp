#include "dialog/banner_marker.h"
#include "dialog/remembered_id.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "config_test_support.h"
#include "dialog/language_table.h"
#include "dialog_fakes.h"
#include "platform/text_encoding.h"

namespace {

using Calls = std::vector<std::wstring>;

TEST(MarkerFile, PresenceAloneCounts) {
  TempFolder folder;
  EXPECT_FALSE(ProbeMarkerFile(folder / "VavuzOvo.dat"));
  EXPECT_TRUE(ProbeMarkerFile(folder.Write("VavuzOvo.dat", "")));
  EXPECT_TRUE(ProbeMarkerFile(folder.Write("other.dat", "any content\n")));
  EXPECT_FALSE(ProbeMarkerFile(folder.path() / "no-such-folder" / "VavuzOvo.dat"));
}

struct LocaleCase {
  const char* locale;
  int entry;
};
void PrintTo(const LocaleCase& c, std::ostream* os) { *os << '"' << c.locale << '"'; }

class LocaleTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleTest, OnlyKoreanAsksForEntryOne) {
  EXPECT_EQ(LanguageEntryForLocale(GetParam().locale), GetParam().entry);
}

// Only the exact lower-case "ko" gives 1. Upper case, a longer code or a trailing space gives 0,
// so the comparison neither matches prefixes nor trims.
INSTANTIATE_TEST_SUITE_P(Locales, LocaleTest,
                         ::testing::Values(LocaleCase{"ko", 1}, LocaleCase{"en", 0}, LocaleCase{"", 0},
                                           LocaleCase{"KO", 0}, LocaleCase{"kor", 0}, LocaleCase{"ko ", 0}));

struct SelectionCase {
  std::optional<int> selection;
  const wchar_t* code;
};
void PrintTo(const SelectionCase& c, std::ostream* os) { *os << "selection " << c.selection.value_or(-1); }

class LanguageCodeTest : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(LanguageCodeTest, SelectionGivesItsCodeAndNoneGivesEnglish) {
  EXPECT_EQ(LanguageCodeFor(GetParam().selection), GetParam().code);
}

// Selections 0 to 6 each have a code. No selection, -1 and 7 (one past the last) give en, so the
// range has to be checked at both ends.
INSTANTIATE_TEST_SUITE_P(Selections, LanguageCodeTest,
                         ::testing::Values(SelectionCase{0, L"en"}, SelectionCase{1, L"ko"}, SelectionCase{2, L"es"},
                                           SelectionCase{3, L"de"}, SelectionCase{4, L"fr"}, SelectionCase{5, L"pt"},
                                           SelectionCase{6, L"tr"}, SelectionCase{std::nullopt, L"en"},
                                           SelectionCase{-1, L"en"}, SelectionCase{7, L"en"}));

struct RestoreCase {
  const char* name;
  // False passes a null pointer instead of the properties; the three values below then play no
  // part.
  bool record;
  bool loaded;
  bool remember;
  const wchar_t* id;
  Calls seen;
  bool idInBox;  // the caret then starts in the password box
};
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.name; }

class RestoreTest : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(RestoreTest, RememberedIdIsShownOnlyWhenRemembered) {
  LauncherProperties properties;
  properties.loaded = GetParam().loaded;
  properties.remember = GetParam().remember;
  properties.id = platform::WideToAnsi(GetParam().id);  // the file's bytes are ANSI code page
  FakeView view;
  const bool idInBox = RestoreRememberedId(view, GetParam().record ? &properties : nullptr);
  EXPECT_EQ(view.calls, GetParam().seen);
  EXPECT_EQ(idInBox, GetParam().idInBox);
}

// A remembered empty id still ticks the box and writes the empty text, but returns false, so the
// caret does not start in the password box. The last three cases hold an id too, yet the view must
// get no call.
INSTANTIATE_TEST_SUITE_P(
    Records, RestoreTest,
    ::testing::Values(
        RestoreCase{"Remembered", true, true, true, L"pl\u00E4yer", {L"tick remember", L"text 1016 pl\u00E4yer"}, true},
        RestoreCase{"RememberedButEmpty", true, true, true, L"", {L"tick remember", L"text 1016 "}, false},
        RestoreCase{"NotRemembered", true, true, false, L"player", {}, false},
        RestoreCase{"NotLoaded", true, false, true, L"player", {}, false},
        RestoreCase{"NoRecord", false, false, false, L"player", {}, false}),
    [](const ::testing::TestParamInfo<RestoreCase>& info) { return std::string(info.param.name); });

}  // namespace
