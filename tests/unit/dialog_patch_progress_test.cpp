#include "dialog/patch_progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config_test_support.h"
#include "dialog/picture_bar.h"
#include "dialog_fakes.h"
#include "support/log_capture.h"
#include "settings.h"

namespace {

using Calls = std::vector<std::wstring>;

constexpr std::size_t kCurrent = ProgressBarOf(LauncherControl::kCurrentBar);
constexpr std::size_t kTotal = ProgressBarOf(LauncherControl::kTotalBar);
static_assert(kCurrent < kProgressBarCount && kTotal < kProgressBarCount);

// The values go into the XML unescaped, so an address with & or < would break the document. The
// group and login address are fixed because ReadyConfigurationIsTakenOverOnce expects exactly
// these.
std::string ServerList(const std::string& banner, const std::string& news, const std::string& markerBanner) {
  return "<VersionList><ServerGroup>3</ServerGroup><LoginURL>http://127.0.0.1:1/login</LoginURL>"
         "<NoticeURL>" + banner + "</NoticeURL><NoticeURL2>" + news + "</NoticeURL2>"
         "<NoticeURL3>" + markerBanner + "</NoticeURL3></VersionList>";
}

std::string GameVersion(const std::string& version) {
  return "<GameVersion><version>" + version + "</version></GameVersion>";
}

// Converts character by character, which keeps the text intact only while it is plain ASCII.
std::string Narrow(const std::wstring& ascii) { return std::string(ascii.begin(), ascii.end()); }

class PatchProgressTest : public ::testing::Test {
 protected:
  // FullFakeBridge also resets the state behind the fake entries, so no answer or recorded call is
  // carried over from the test before.
  PatchProgressTest() : bridge_(FullFakeBridge()) {}

  // Only names the paths; neither file exists until a test writes it to folder_.
  LauncherFiles Files() const { return {folder_ / "System/VersionList.xml", folder_ / "GameVersion.xml"}; }

  // One tick of the poll timer; returns what the window saw during it.
  Calls Tick(PatchProgress& progress, int timerId = kPollTimerId) {
    // Both call lists are emptied so that a test sees this tick alone; view_.texts is not cleared
    // here.
    view_.calls.clear();
    FakeBridge().calls.clear();
    progress.OnTimer(timerId);
    return view_.calls;
  }

  TempFolder folder_;
  FakeView view_;
  PatchBridge bridge_;
  LauncherConfig config_;  // the application's record, which the poll fills
};

// --- Percentages -----------------------------------------------------------

struct StatesCase {
  int current;
  int total;
  const wchar_t* shown;
};
void PrintTo(const StatesCase& c, std::ostream* os) { *os << c.current << " of " << c.total; }

class TotalPercentTest : public PatchProgressTest, public ::testing::WithParamInterface<StatesCase> {};

TEST_P(TotalPercentTest, TickShowsTheStatesQuotientTruncated) {
  PatchProgress progress(view_, bridge_, config_, Files());
  FakeBridge().currentState = GetParam().current;
  FakeBridge().totalState = GetParam().total;
  Tick(progress);
  EXPECT_EQ(view_.texts[LauncherControl::kTotalPercent], GetParam().shown);
}

// 7 of 10 shows 69% because the float nearest to 0.7 lies just below it: a hundred times
// 0.69999999 is 69.999999, which truncates to 69. Integer arithmetic (7 * 100 / 10) or rounding
// the product to a float would give 70 and fail. A total of 0 counts as complete whatever the
// current state, and results outside 0 to 100 are clamped. In the last case the hundredfold does
// not fit an int, so the clamp has to come before the conversion.
INSTANTIATE_TEST_SUITE_P(States, TotalPercentTest,
                         ::testing::Values(StatesCase{1, 3, L"33%"}, StatesCase{2, 3, L"66%"},
                                           StatesCase{3, 3, L"100%"}, StatesCase{7, 10, L"69%"},
                                           StatesCase{9, 10, L"89%"}, StatesCase{0, 0, L"100%"},
                                           StatesCase{5, 0, L"100%"}, StatesCase{0, 10, L"0%"},
                                           StatesCase{11, 10, L"100%"}, StatesCase{-5, 10, L"0%"},
                                           StatesCase{2147483647, 1, L"100%"}));

TEST_F(PatchProgressTest, TotalIsAskedBeforeCurrent) {
  PatchProgress progress(view_, bridge_, config_, Files());
  Tick(progress);
  const std::vector<std::string>& calls = FakeBridge().calls;
  auto total = std::find(calls.begin(), calls.end(), "GetTotalPatchState");
  auto current = std::find(calls.begin(), calls.end(), "GetCurrentPatchState");
  ASSERT_NE(total, calls.end());
  ASSERT_NE(current, calls.end());
  EXPECT_LT(total, current);
}

struct PercentCase {
  int reported;
  const wchar_t* shown;
  const wchar_t* resize;  // the bar's new width, full width 263
};
void PrintTo(const PercentCase& c, std::ostream* os) { *os << c.reported << "%"; }

class CurrentPercentTest : public PatchProgressTest, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(CurrentPercentTest, ClampedCutAndShown) {
  PatchProgress progress(view_, bridge_, config_, Files());
  progress.AttachBar(kCurrent);
  FakeBridge().currentPercentage = GetParam().reported;
  Tick(progress);
  EXPECT_EQ(view_.CallsStartingWith(L"resize 1010"), Calls{GetParam().resize});
  EXPECT_EQ(view_.texts[LauncherControl::kCurrentPercent], GetParam().shown);
}

// 42% of 263 is 110.46, cut to 110. Reports of 150 and -5 are clamped before both the width and
// the text are made, so the two stay in step.
INSTANTIATE_TEST_SUITE_P(Percentages, CurrentPercentTest,
                         ::testing::Values(PercentCase{42, L"42%", L"resize 1010 110"},
                                           PercentCase{0, L"0%", L"resize 1010 0"},
                                           PercentCase{100, L"100%", L"resize 1010 263"},
                                           PercentCase{150, L"100%", L"resize 1010 263"},
                                           PercentCase{-5, L"0%", L"resize 1010 0"}));

TEST_F(PatchProgressTest, BarIsCutBeforeItsTextChanges) {
  PatchProgress progress(view_, bridge_, config_, Files());
  view_.barFullWidth = 176;
  progress.AttachBar(kTotal);
  view_.calls.clear();
  progress.SetBarPercent(kTotal, 50);
  EXPECT_EQ(view_.calls, (Calls{L"resize 1011 88", L"text 1035 50%"}));
}

TEST_F(PatchProgressTest, WithoutBarsOnlyTheTotalTextChanges) {
  PatchProgress progress(view_, bridge_, config_, Files());
  progress.SetBarPercent(kCurrent, 40);
  progress.SetBarPercent(kTotal, 60);
  EXPECT_EQ(view_.calls, Calls{L"text 1035 60%"});
}

struct BarWidthCase {
  int fullWidth;
  int percent;
  int width;
};
void PrintTo(const BarWidthCase& c, std::ostream* os) { *os << c.percent << "% of " << c.fullWidth; }

class PictureBarWidthTest : public ::testing::TestWithParam<BarWidthCase> {};

TEST_P(PictureBarWidthTest, FullWidthTimesFractionTruncated) {
  EXPECT_EQ(PictureBarWidth(GetParam().fullWidth, 1.0f), GetParam().fullWidth);  // a new bar is whole
  EXPECT_EQ(PictureBarWidth(GetParam().fullWidth, PictureBarFraction(GetParam().percent)), GetParam().width);
}

// Fractions of a pixel are dropped: 99% of 263 is 260.37 and gives 260, 1% is 2.63 and gives 2.
// Unlike the total percentage, the product here must be rounded to a float before it is truncated:
// 100 times the float nearest 0.29 is 28.999999, which rounds to 29 and stays 29.
INSTANTIATE_TEST_SUITE_P(Widths, PictureBarWidthTest,
                         ::testing::Values(BarWidthCase{263, 0, 0}, BarWidthCase{263, 100, 263},
                                           BarWidthCase{263, 1, 2}, BarWidthCase{263, 99, 260},
                                           BarWidthCase{176, 33, 58}, BarWidthCase{0, 50, 0},
                                           // The product rounds to a whole float; kept at
                                           // 80 bits it would truncate one lower.
                                           BarWidthCase{10, 70, 7}, BarWidthCase{100, 29, 29}));

// --- The state message -------------------------------------------------------

TEST_F(PatchProgressTest, StateMessageIsShownOnEveryTick) {
  PatchProgress progress(view_, bridge_, config_, Files());
  FakeBridge().stateMessage = "Checking files";
  EXPECT_EQ(Tick(progress), (Calls{L"text 1035 100%", L"text 1021 Checking files"}));
  EXPECT_EQ(Tick(progress), (Calls{L"text 1035 100%", L"text 1021 Checking files"}));
  EXPECT_EQ(FakeBridge().lastMessageCapacity, 500);
}

TEST_F(PatchProgressTest, MessageFillingTheWholeBufferIsCutAtItsLastByte) {
  PatchProgress progress(view_, bridge_, config_, Files());
  FakeBridge().fillWholeMessageBuffer = true;
  Tick(progress);
  EXPECT_EQ(view_.texts[LauncherControl::kPatchStateLine], std::wstring(499, L'x'));
}

// --- Configuration readiness ----------------------------------------------

struct ValueCase {
  const char* value;
  bool ready;
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << '"' << c.value << '"'; }

class ConfigReadyTest : public PatchProgressTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ConfigReadyTest, OnlyTheExactTextOneMakesTheConfigurationReady) {
  folder_.Write("System/VersionList.xml", ServerList("https://n/b", "https://n/n", "https://n/m"));
  PatchProgress progress(view_, bridge_, config_, Files());
  FakeBridge().value = GetParam().value;
  Tick(progress);
  EXPECT_EQ(progress.IsConfigReady(), GetParam().ready);
  EXPECT_EQ(progress.Config().loaded, GetParam().ready);
  EXPECT_EQ(view_.CallsStartingWith(L"image ").size(), GetParam().ready ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Values, ConfigReadyTest,
                         ::testing::Values(ValueCase{"1", true}, ValueCase{"1 ", false}, ValueCase{" 1", false},
                                           ValueCase{"01", false}, ValueCase{"true", false},
                                           ValueCase{"0", false}, ValueCase{"", false}));

TEST_F(PatchProgressTest, ReadyConfigurationIsTakenOverOnce) {
  TempFolder logFolder;
  LogCapture log(logFolder / "log.txt");
  folder_.Write("System/VersionList.xml", ServerList("https://n/b", "https://n/n", "https://n/m"));
  PatchProgress progress(view_, bridge_, config_, Files());
  bridge_.GetPatchIsDone = nullptr;
  bridge_.GetCurrentPatchPercentage = nullptr;
  bridge_.GetTotalPatchState = nullptr;
  bridge_.GetPatchStateMessage = nullptr;

  FakeBridge().value = "0";
  EXPECT_EQ(Tick(progress), Calls{});
  EXPECT_EQ(FakeBridge().calls, std::vector<std::string>{"GetValue 0"});

  FakeBridge().value = "1";
  EXPECT_EQ(Tick(progress), (Calls{L"image 1 166 ff0000", L"navigate 1000 https://n/b", L"navigate 1001 https://n/n"}));
  EXPECT_NE(log.Text().find("[info] Config Ready..\r\n[info] Launcher Config Loaded"), std::string::npos)
      << log.Text();
  EXPECT_EQ(progress.Config().LoginURL, L"http://127.0.0.1:1/login");
  EXPECT_EQ(progress.Config().ServerGroup, L"3");

  // Never asked again, whatever the bridge says now.
  FakeBridge().value = "1";
  EXPECT_EQ(Tick(progress), Calls{});
  EXPECT_EQ(FakeBridge().calls, std::vector<std::string>{});
}

TEST_F(PatchProgressTest, UnreadableServerListStillMakesTheConfigurationReady) {
  PatchProgress progress(view_, bridge_, config_, Files());  // no server list written
  FakeBridge().value = "1";
  Tick(progress);
  EXPECT_TRUE(progress.IsConfigReady());
  EXPECT_FALSE(progress.Config().loaded);
  EXPECT_EQ(view_.CallsStartingWith(L"navigate"), Calls{});
  // The load is not tried again.
  folder_.Write("System/VersionList.xml", ServerList("https://n/b", "https://n/n", "https://n/m"));
  Tick(progress);
  EXPECT_FALSE(progress.Config().loaded);
}

// --- The start button ---------------------------------------------------------

TEST_F(PatchProgressTest, StartButtonFollowsPatchIsDoneAndRereadsTheVersion) {
  PatchProgress progress(view_, bridge_, config_, Files());
  bridge_.GetCurrentPatchPercentage = nullptr;
  bridge_.GetTotalPatchState = nullptr;
  bridge_.GetPatchStateMessage = nullptr;
  bridge_.GetValue = nullptr;

  struct Step {
    int patchIsDone;
    const char* versionOnDisk;
    Calls seen;
  };
  const Step steps[] = {
      {0, "1.0.1", {}},
      {1, "1.0.1", {L"enable start", L"look normal", L"text 1042 1.0.1"}},
      {1, "1.0.2", {}},
      {0, "1.0.3", {L"disable start", L"look disabled"}},
      {7, "1.0.4", {L"enable start", L"look normal", L"text 1042 1.0.4"}},
      {0, "1.0.4", {L"disable start", L"look disabled"}},
  };
  for (const Step& step : steps) {
    folder_.Write("GameVersion.xml", GameVersion(step.versionOnDisk));
    FakeBridge().patchIsDone = step.patchIsDone;
    EXPECT_EQ(Tick(progress), step.seen) << "patch done " << step.patchIsDone << ", version " << step.versionOnDisk;
    EXPECT_EQ(progress.IsStartEnabled(), step.patchIsDone != 0);
  }
}

TEST_F(PatchProgressTest, EveryTimerIdReadsOnlyPatchIsDone) {
  PatchProgress progress(view_, bridge_, config_, Files());
  FakeBridge().patchIsDone = 1;
  FakeBridge().value = "1";
  Calls seen = Tick(progress, 1);
  EXPECT_EQ(FakeBridge().calls, std::vector<std::string>{"GetPatchIsDone"});
  EXPECT_EQ(seen, (Calls{L"enable start", L"look normal"}));  // no version file: the text stays
}

TEST_F(PatchProgressTest, ForcedStartStateIsAppliedEvenUnchanged) {
  PatchProgress progress(view_, bridge_, config_, Files());
  progress.SetStartEnabled(false, false);
  EXPECT_EQ(view_.calls, Calls{});
  progress.SetStartEnabled(false, true);
  EXPECT_EQ(view_.calls, (Calls{L"disable start", L"look disabled"}));
}

// Patching no longer done while PLAY has the focus: the focus goes to the
// box the player types in next before the button is disabled, so the keys
// still land somewhere.
TEST_F(PatchProgressTest, PlayTurnedUnavailableHandsItsFocusOn) {
  PatchProgress progress(view_, bridge_, config_, Files());
  FakeBridge().patchIsDone = 1;
  Tick(progress, kPollTimerId);
  view_.startButtonFocused = true;
  view_.texts[LauncherControl::kLoginIdBox] = L"player";
  FakeBridge().patchIsDone = 0;
  const Calls seen = Tick(progress, kPollTimerId);
  const auto focus = std::find(seen.begin(), seen.end(), L"focus 1017");
  ASSERT_NE(focus, seen.end());
  EXPECT_EQ(Calls(focus, seen.end()), (Calls{L"focus 1017", L"disable start", L"look disabled"}));
}

TEST_F(PatchProgressTest, VersionIsNotReadWithoutItsControl) {
  folder_.Write("GameVersion.xml", GameVersion("2.0"));
  view_.hasGameVersionControl = false;
  PatchProgress progress(view_, bridge_, config_, Files());
  progress.SetStartEnabled(true, false);
  EXPECT_EQ(view_.calls, (Calls{L"enable start", L"look normal"}));
}

// --- Missing exports --------------------------------------------------------

struct MissingExportCase {
  const char* name;
  // Clears one entry of the bridge; null leaves the bridge complete.
  void (*remove)(PatchBridge& bridge);
  std::vector<std::string> bridgeCalls;
  Calls seen;
};
void PrintTo(const MissingExportCase& c, std::ostream* os) { *os << c.name; }

// A bridge that answers every step visibly: a bar and both percentages move,
// a message is shown, the configuration becomes ready and patching is done.
const std::vector<std::string> kAllCalls = {"GetCurrentPatchPercentage", "GetTotalPatchState", "GetCurrentPatchState",
                                            "GetPatchStateMessage", "GetValue 0", "GetPatchIsDone"};
// The calls of one full tick in order. Half of 263 is 131.5, cut to 131, and state 1 of 4 gives
// 25%. Enabling the start button adds no version text because the test writes no GameVersion.xml.
const Calls kAllSeen = {L"resize 1010 131",     L"text 1034 50%",          L"text 1035 25%",
                        L"text 1021 Patching",  L"image 1 166 ff0000",     L"navigate 1000 https://n/b",
                        L"navigate 1001 https://n/n", L"enable start",     L"look normal"};

// Works on its own copy of the list and removes the first match of each entry. Each removed entry
// has to be in the list: find would otherwise return the end, which erase must not be given.
template <typename Call>
std::vector<Call> Without(std::vector<Call> calls, const std::vector<Call>& removed) {
  for (const Call& call : removed) calls.erase(std::find(calls.begin(), calls.end(), call));
  return calls;
}

class MissingExportTest : public PatchProgressTest, public ::testing::WithParamInterface<MissingExportCase> {};

TEST_P(MissingExportTest, SkipsOnlyItsOwnStep) {
  folder_.Write("System/VersionList.xml", ServerList("https://n/b", "https://n/n", "https://n/m"));
  PatchProgress progress(view_, bridge_, config_, Files());
  progress.AttachBar(kCurrent);
  FakeBridge().currentPercentage = 50;
  FakeBridge().currentState = 1;
  FakeBridge().totalState = 4;
  FakeBridge().stateMessage = "Patching";
  FakeBridge().value = "1";
  FakeBridge().patchIsDone = 1;
  if (GetParam().remove) GetParam().remove(bridge_);

  EXPECT_EQ(Tick(progress), GetParam().seen);
  EXPECT_EQ(FakeBridge().calls, GetParam().bridgeCalls);
}

// Two steps depend on a pair of entries. The total needs both states, so without either one
// neither is asked and its text stays. The message needs its writer as well as its reader,
// although a tick calls only the reader: without SetPatchStateMessage the reader is not asked
// either.
INSTANTIATE_TEST_SUITE_P(
    Entries, MissingExportTest,
    ::testing::Values(
        MissingExportCase{"NoneMissing", nullptr, kAllCalls, kAllSeen},
        MissingExportCase{"CurrentPercentage", [](PatchBridge& b) { b.GetCurrentPatchPercentage = nullptr; },
                          Without<std::string>(kAllCalls, {"GetCurrentPatchPercentage"}),
                          Without<std::wstring>(kAllSeen, {L"resize 1010 131", L"text 1034 50%"})},
        MissingExportCase{"TotalState", [](PatchBridge& b) { b.GetTotalPatchState = nullptr; },
                          Without<std::string>(kAllCalls, {"GetTotalPatchState", "GetCurrentPatchState"}),
                          Without<std::wstring>(kAllSeen, {L"text 1035 25%"})},
        MissingExportCase{"CurrentState", [](PatchBridge& b) { b.GetCurrentPatchState = nullptr; },
                          Without<std::string>(kAllCalls, {"GetTotalPatchState", "GetCurrentPatchState"}),
                          Without<std::wstring>(kAllSeen, {L"text 1035 25%"})},
        MissingExportCase{"MessageReader", [](PatchBridge& b) { b.GetPatchStateMessage = nullptr; },
                          Without<std::string>(kAllCalls, {"GetPatchStateMessage"}),
                          Without<std::wstring>(kAllSeen, {L"text 1021 Patching"})},
        MissingExportCase{"MessageWriter", [](PatchBridge& b) { b.SetPatchStateMessage = nullptr; },
                          Without<std::string>(kAllCalls, {"GetPatchStateMessage"}),
                          Without<std::wstring>(kAllSeen, {L"text 1021 Patching"})},
        MissingExportCase{"GetValue", [](PatchBridge& b) { b.GetValue = nullptr; },
                          Without<std::string>(kAllCalls, {"GetValue 0"}),
                          Without<std::wstring>(kAllSeen, {L"image 1 166 ff0000", L"navigate 1000 https://n/b",
                                                           L"navigate 1001 https://n/n"})},
        MissingExportCase{"PatchIsDone", [](PatchBridge& b) { b.GetPatchIsDone = nullptr; },
                          Without<std::string>(kAllCalls, {"GetPatchIsDone"}),
                          Without<std::wstring>(kAllSeen, {L"enable start", L"look normal"})}),
    [](const ::testing::TestParamInfo<MissingExportCase>& info) { return std::string(info.param.name); });

TEST_F(PatchProgressTest, EmptyBridgeChangesNothing) {
  PatchBridge empty;
  PatchProgress progress(view_, empty, config_, Files());
  progress.AttachBar(kCurrent);
  progress.OnTimer(kPollTimerId);
  EXPECT_EQ(view_.calls, Calls{});
  EXPECT_EQ(FakeBridge().calls, std::vector<std::string>{});
}

// --- Notice pages -------------------------------------------------------------

TEST(NoticeUrls, DefaultsAreTheNoticeServersPages) {
  // The order is banner, news, marker banner, the same as the file's NoticeURL, NoticeURL2 and
  // NoticeURL3.
  const std::wstring server = std::wstring(L"https://") + settings::kNoticeHost + L"/";
  EXPECT_EQ(DefaultNoticeUrls(),
            (NoticeUrls{server + L"banner.aspx", server + L"news.aspx", server + L"banner.aspx?from=266666"}));
}

TEST_F(PatchProgressTest, NoticePagesOpenNewsThenTheBannerForTheMarker) {
  const NoticeUrls defaults = DefaultNoticeUrls();
  for (bool marker : {false, true}) {
    PatchProgress progress(view_, bridge_, config_, Files());
    progress.SetMarkerPresent(marker);
    view_.calls.clear();
    progress.OpenNoticePages();
    EXPECT_EQ(view_.calls, (Calls{L"navigate 1001 " + defaults[kNewsNoticeUrl],
                                  L"navigate 1000 " + defaults[marker ? kMarkerBannerNoticeUrl : kBannerNoticeUrl]}))
        << "marker " << marker;
  }
}

struct ReloadCase {
  const char* name;
  bool marker;
  // The file's NoticeURL, NoticeURL2, NoticeURL3; "=" stands for the
  // built-in address of that page.
  std::string banner, news, markerBanner;
  Calls navigated;
};
void PrintTo(const ReloadCase& c, std::ostream* os) { *os << c.name; }

class ReloadTest : public PatchProgressTest, public ::testing::WithParamInterface<ReloadCase> {};

TEST_P(ReloadTest, NavigatesOnlyThePagesWhoseAddressChanged) {
  const ReloadCase& test = GetParam();
  const NoticeUrls defaults = DefaultNoticeUrls();
  auto resolve = [](const std::string& value, const std::wstring& builtIn) {
    return value == "=" ? Narrow(builtIn) : value;
  };
  folder_.Write("System/VersionList.xml", ServerList(resolve(test.banner, defaults[kBannerNoticeUrl]),
                                                     resolve(test.news, defaults[kNewsNoticeUrl]),
                                                     resolve(test.markerBanner, defaults[kMarkerBannerNoticeUrl])));
  PatchProgress progress(view_, bridge_, config_, Files());
  progress.SetMarkerPresent(test.marker);
  progress.ReloadLauncherConfig();
  EXPECT_EQ(view_.calls, test.navigated);
  EXPECT_TRUE(progress.Config().loaded);

  // The same file again: every address is already the configured one.
  view_.calls.clear();
  progress.ReloadLauncherConfig();
  EXPECT_EQ(view_.calls, Calls{});
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ReloadTest,
    ::testing::Values(
        ReloadCase{"NothingChanged", false, "=", "=", "https://n/m", {}},
        ReloadCase{"NewsChanged", false, "=", "https://n/n", "https://n/m", {L"navigate 1001 https://n/n"}},
        ReloadCase{"BannerChanged", false, "https://n/b", "=", "https://n/m", {L"navigate 1000 https://n/b"}},
        ReloadCase{"BothChanged", false, "https://n/b", "https://n/n", "=",
                   {L"navigate 1000 https://n/b", L"navigate 1001 https://n/n"}},
        ReloadCase{"EmptyAddressKeepsTheBuiltInPage", false, "", "=", "=", {}},
        ReloadCase{"LoopbackHttpIsFollowed", false, "http://127.0.0.1:8080/b", "=", "=",
                   {L"navigate 1000 http://127.0.0.1:8080/b"}},
        ReloadCase{"MarkerUsesNoticeUrl3", true, "https://n/b", "=", "https://n/m", {L"navigate 1000 https://n/m"}},
        ReloadCase{"MarkerIgnoresNoticeUrl", true, "https://n/b", "=", "=", {}},
        ReloadCase{"MarkerAndNewsChanged", true, "=", "https://n/n", "https://n/m",
                   {L"navigate 1000 https://n/m", L"navigate 1001 https://n/n"}}),
    [](const ::testing::TestParamInfo<ReloadCase>& info) { return std::string(info.param.name); });

// Addresses from the server list that another program could have planted:
// none is navigated; each page keeps (or goes back to) its built-in address.
TEST_F(PatchProgressTest, ServerListAddressesOtherThanHttpsLeaveTheBuiltInPages) {
  TempFolder logFolder;
  LogCapture log(logFolder / "log.txt");
  const NoticeUrls defaults = DefaultNoticeUrls();
  const std::string refused[] = {"file:///C:/windows/win.ini", "javascript:alert(document.cookie)",
                                 "\\\\attacker.example\\share\\news.html",
                                 "http://notice.marrowkick.example/banner.aspx", ""};
  for (const std::string& address : refused) {
    SCOPED_TRACE("address: " + address);
    for (bool marker : {false, true}) {
      folder_.Write("System/VersionList.xml", ServerList(address, address, address));
      PatchProgress progress(view_, bridge_, config_, Files());
      progress.SetMarkerPresent(marker);
      view_.calls.clear();
      progress.ReloadLauncherConfig();
      EXPECT_EQ(view_.calls, Calls{});
      EXPECT_EQ(progress.CurrentNoticeUrls(), defaults);
      EXPECT_EQ(progress.Config().NoticeURL2, std::wstring(address.begin(), address.end()))
          << "the configuration itself keeps what the file says";

      // A page that had moved to an accepted address goes back to its own.
      folder_.Write("System/VersionList.xml", ServerList("https://n/b", "http://127.0.0.1:8080/n", "https://n/m"));
      progress.ReloadLauncherConfig();
      folder_.Write("System/VersionList.xml", ServerList(address, address, address));
      view_.calls.clear();
      progress.ReloadLauncherConfig();
      EXPECT_EQ(view_.calls, (Calls{L"navigate 1000 " + defaults[marker ? kMarkerBannerNoticeUrl : kBannerNoticeUrl],
                                    L"navigate 1001 " + defaults[kNewsNoticeUrl]}));
    }
  }
  EXPECT_NE(log.Text().find("[error] Notice address refused: file:///C:/windows/win.ini"), std::string::npos)
      << log.Text();
}

TEST_F(PatchProgressTest, FailedReloadKeepsThePreviousConfiguration) {
  folder_.Write("System/VersionList.xml", ServerList("https://n/b", "https://n/n", "https://n/m"));
  PatchProgress progress(view_, bridge_, config_, Files());
  progress.ReloadLauncherConfig();
  folder_.Write("System/VersionList.xml", "<VersionList><NoticeURL>");  // does not parse
  view_.calls.clear();
  progress.ReloadLauncherConfig();
  EXPECT_EQ(view_.calls, Calls{});
  EXPECT_TRUE(progress.Config().loaded);
  EXPECT_EQ(progress.Config().NoticeURL, L"https://n/b");
}

}  // namespace
