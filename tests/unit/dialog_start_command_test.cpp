#include "dialog/start_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config_test_support.h"
#include "dialog_fakes.h"
#include "dialog/start_button_focus.h"
#include "support/log_capture.h"
#include "platform/text_encoding.h"

namespace {

using Calls = std::vector<std::wstring>;

constexpr wchar_t kLoginUrl[] = L"http://127.0.0.1:9/login";

// The start command over a fake window, a configuration that was taken over,
// a loaded properties file, and login, launch and terminate that only record.
// The worker only holds the jobs it is given; RunWorker runs them as the
// worker thread would and, for each reply it announced, calls OnWorkerReply
// as the dialog does on the posted message.
class StartCommandTest : public ::testing::Test {
 protected:
  StartCommandTest() : log_(logFolder_ / "log.txt") {
    config_.loaded = true;
    config_.LoginURL = kLoginUrl;
    LoadLauncherProperties(propertiesFolder_.path().string(), properties_);
    properties_.id = "olduser";
    // Puts "olduser" on disk before the command runs, so a different ID found there later can only
    // come from a save by the command.
    SaveLauncherProperties(properties_);
  }

  StartServices Services() {
    StartServices services;
    services.login = [this](const std::string& url, const std::string& id, std::string_view password,
                            std::int64_t& otp, const TransferAbort& abort) {
      view_.Note(L"login " + platform::AnsiToWide(url) + L" " + platform::AnsiToWide(id) + L" " +
                 platform::AnsiToWide(password) + L" otp " + std::to_wstring(otp));
      abortSeenByLogin_ = abort.Requested();
      if (loginResult_ == 0) otp = 77;
      return loginResult_;
    };
    services.run_on_worker = [this](std::function<void()> job) {
      if (!workerStarts_) return false;
      jobs_.push_back(std::move(job));
      return true;
    };
    services.notify_reply = [this] { ++repliesAnnounced_; };
    services.launch = [this](const std::string& id, const std::string& language, std::int64_t otp) {
      view_.Note(L"launch " + platform::AnsiToWide(id) + L" " + platform::AnsiToWide(language) + L" " +
                 std::to_wstring(otp) + L", stored id " + platform::AnsiToWide(properties_.id));
      return launchSucceeds_;
    };
    services.terminate = [this] { view_.Note(L"terminate"); };
    return services;
  }

  // Types into the boxes and presses start; returns what happened.
  Calls Press(const std::wstring& id, const std::wstring& password) {
    view_.texts[LauncherControl::kLoginIdBox] = id;
    view_.texts[LauncherControl::kPasswordBox] = password;
    view_.calls.clear();
    view_.textReads.clear();
    view_.secretReads.clear();
    StartCommand command(view_, config_, &properties_, Services());
    command.OnBnClickedOk();
    RunWorker(&command);
    return view_.calls;
  }

  // Runs the jobs handed to the worker; each announced reply goes to
  // `command`, unless it is null (the dialog is gone).
  void RunWorker(StartCommand* command) {
    while (!jobs_.empty()) RunOneJob(command);
  }
  void RunOneJob(StartCommand* command) {
    std::function<void()> job = std::move(jobs_.front());
    jobs_.erase(jobs_.begin());
    const int before = repliesAnnounced_;
    job();
    if (command && repliesAnnounced_ > before) command->OnWorkerReply();
  }

  // The properties file as the next start would read it.
  LauncherProperties PropertiesOnDisk() const {
    LauncherProperties reread;
    LoadLauncherProperties(propertiesFolder_.path().string(), reread);
    return reread;
  }

  TempFolder logFolder_;
  TempFolder propertiesFolder_;
  LogCapture log_;
  FakeView view_;
  LauncherConfig config_;
  LauncherProperties properties_;
  int loginResult_ = 0;
  bool launchSucceeds_ = true;
  bool workerStarts_ = true;
  std::vector<std::function<void()>> jobs_;
  int repliesAnnounced_ = 0;
  bool abortSeenByLogin_ = false;
};

const std::wstring kLogin = std::wstring(L"login ") + kLoginUrl;

// --- The checks, in their order ------------------------------------------

struct RuleCase {
  // Also becomes part of the generated test name, so it must be unique within the suite and hold
  // only letters and digits.
  const char* name;
  // The ID and password are typed into the boxes, and seen is the complete list of calls expected,
  // so an extra call fails the case too.
  std::wstring id;
  std::wstring password;
  bool configLoaded;
  std::wstring loginUrl;
  Calls seen;
};
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class StartRuleTest : public StartCommandTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(StartRuleTest, FirstFailingCheckEndsTheCommand) {
  config_.loaded = GetParam().configLoaded;
  config_.LoginURL = GetParam().loginUrl;
  // A refused login ends the one case that passes the checks at its error text, so no case here
  // reaches the launch.
  loginResult_ = 2;
  EXPECT_EQ(Press(GetParam().id, GetParam().password), GetParam().seen);

  // The password is read once, into a wiped buffer, and only when the login
  // runs: never for the crash-report test or a refused input.
  const bool loggedIn = !GetParam().seen.empty() && GetParam().seen.front().rfind(kLogin, 0) == 0;
  // loggedIn tests whether the first call begins with the login note. The empty() test has to come
  // first, because the case without a configuration records nothing and front() on an empty vector
  // is undefined.
  EXPECT_EQ(view_.secretReads, loggedIn ? std::vector<LauncherControl>{LauncherControl::kPasswordBox}
                                        : std::vector<LauncherControl>{});
  EXPECT_EQ(std::count(view_.textReads.begin(), view_.textReads.end(), LauncherControl::kPasswordBox), 0);
}

const wchar_t kInput[] = L"text 1036 Please input id and pw.";
const wchar_t kTooShort[] = L"text 1036 ID length should be longer than 4.";

// Cases that break two rules pin the order of the checks. "ab" with no password gets the input
// text, so emptiness comes before length; "abc" without a configuration gets the length text, so
// length comes before the configuration. The crash-test ID wins over both an empty password and a
// missing configuration. The accented two-character ID takes three bytes in UTF-8 and two in a
// single-byte code page, so it is too short either way.
INSTANTIATE_TEST_SUITE_P(
    Rules, StartRuleTest,
    ::testing::Values(
        RuleCase{"CrashTestIdWithEmptyPassword", L"KxBreak()", L"", true, kLoginUrl, {L"terminate"}},
        RuleCase{"CrashTestIdWithoutConfiguration", L"KxBreak()", L"pw", false, L"", {L"terminate"}},
        RuleCase{"CrashTestIdWithPassword", L"KxBreak()", L"Zq7!wRm2#pLx", true, kLoginUrl, {L"terminate"}},
        RuleCase{"EmptyId", L"", L"secret", true, kLoginUrl, {kInput}},
        RuleCase{"EmptyPassword", L"abcd", L"", true, kLoginUrl, {kInput}},
        RuleCase{"BothEmpty", L"", L"", false, L"", {kInput}},
        RuleCase{"EmptinessBeforeLength", L"ab", L"", true, kLoginUrl, {kInput}},
        RuleCase{"ThreeLetterId", L"abc", L"secret", true, kLoginUrl, {kTooShort}},
        RuleCase{"LengthBeforeConfiguration", L"abc", L"secret", false, L"", {kTooShort}},
        RuleCase{"ThreeBytesOfTwoCharacters", L"\u00E9a", L"secret", true, kLoginUrl, {kTooShort}},
        RuleCase{"NoConfigurationDoesNothing", L"abcd", L"secret", false, kLoginUrl, {}},
        RuleCase{"EmptyLoginUrl", L"abcd", L"secret", true, L"", {L"text 1036 Invalid OTP Url."}},
        RuleCase{"FourLetterIdLogsIn", L"abcd", L"secret", true, kLoginUrl,
                 {kLogin + L" abcd secret otp 0", L"text 1036 Incorrect ID/Password"}}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// The length is counted in bytes of the ID's ANSI code page form: two
// characters of two bytes each (UTF-8, natively) pass, two of one byte each
// (Windows-1252, under Wine) do not.
TEST_F(StartCommandTest, IdLengthIsCountedInBytesOfTheCodePage) {
  config_.loaded = true;
  config_.LoginURL = kLoginUrl;
  loginResult_ = 2;
  const std::wstring id = L"\u00E9\u00E9";
  const Calls seen = Press(id, L"secret");
  // Four bytes are enough. In UTF-8 the two characters make exactly 4 and the login runs; in a
  // single-byte code page they make 2 and are refused.
  if (platform::WideToAnsi(id).size() >= 4) {
    EXPECT_EQ(seen, (Calls{kLogin + L" " + id + L" secret otp 0", L"text 1036 Incorrect ID/Password"}));
  } else {
    EXPECT_EQ(seen, Calls{kTooShort});
  }
}

// A character the ANSI code page cannot hold is never sent as a look-alike
// or '?', which the service would take for a wrong password: nothing goes
// out, the status line says why, and the log holds no character of the
// password. A lone surrogate is unsendable on every build; the Cyrillic
// password wherever the code page lacks Cyrillic (Windows-1252 under Wine).
struct UnsendableCase {
  const char* name;
  std::wstring id;
  std::wstring password;
};
void PrintTo(const UnsendableCase& c, std::ostream* os) { *os << c.name; }

class UnsendableTextTest : public StartCommandTest, public ::testing::WithParamInterface<UnsendableCase> {};

TEST_P(UnsendableTextTest, NothingIsSentAndTheStatusLineSaysWhy) {
  std::string narrow;
  if (platform::WideToAnsiExactly(GetParam().id, narrow) && platform::WideToAnsiExactly(GetParam().password, narrow)) {
    GTEST_SKIP() << "this code page holds every character of the case";
  }
  loginResult_ = 0;
  const Calls seen = Press(GetParam().id, GetParam().password);
  EXPECT_EQ(seen, Calls{L"text 1036 ID or pw has a character that can't be sent."});
  // The whole log: the status text and nothing of what was typed.
  EXPECT_EQ(log_.Text(), "[info] ID or pw has a character that can't be sent.\r\n");
}

const std::wstring kLoneSurrogate(1, static_cast<wchar_t>(0xD800));

INSTANTIATE_TEST_SUITE_P(
    Texts, UnsendableTextTest,
    ::testing::Values(UnsendableCase{"LoneSurrogateInPassword", L"player1", L"pw" + kLoneSurrogate + L"9"},
                      UnsendableCase{"LoneSurrogateInId", L"play" + kLoneSurrogate + L"er", L"marrow123"},
                      UnsendableCase{"CyrillicPassword", L"player1", L"\u043F\u0430\u0440\u043E\u043B\u044C1"},
                      UnsendableCase{"CyrillicId", L"\u0438\u0433\u0440\u043E\u043A", L"marrow123"},
                      UnsendableCase{"BestFitLetterInPassword", L"player1", L"\u0142odz1"}),
    [](const ::testing::TestParamInfo<UnsendableCase>& info) { return std::string(info.param.name); });

TEST_F(StartCommandTest, StatusIsAlsoLoggedAtLevelFour) {
  Press(L"abc", L"secret");
  // Compares the whole log, so a line containing the typed ID or password, or one logged while the
  // fixture was set up, would fail here.
  EXPECT_EQ(log_.Text(), "[info] ID length should be longer than 4.\r\n");
}

TEST_F(StartCommandTest, NoConfigurationLogsNothing) {
  config_.loaded = false;
  EXPECT_EQ(Press(L"abcd", L"secret"), Calls{});
  EXPECT_EQ(log_.Text(), "");
}

// --- Login results ----------------------------------------------------------

struct ResultCase {
  // The text is an entry number such as "#180" in the first suite below and the displayed wording
  // in the second.
  int result;
  const wchar_t* text;
};
void PrintTo(const ResultCase& c, std::ostream* os) { *os << "result " << c.result; }

class LoginFailureTextTest : public ::testing::TestWithParam<ResultCase> {};

TEST_P(LoginFailureTextTest, EachResultTakesItsEntry) {
  FakeView view;
  // Makes the view answer with entry numbers instead of wording. Results 1 and 2 display the same
  // sentence, so only the numbers 180 and 179 tell them apart.
  view.textsAsIds = true;
  EXPECT_EQ(LoginFailureText(view, GetParam().result), GetParam().text);
}

// Results without an entry of their own share 181 and get the code appended. The negative values,
// down to INT_MIN, check that the sign is kept.
INSTANTIATE_TEST_SUITE_P(Results, LoginFailureTextTest,
                         ::testing::Values(ResultCase{1, L"#180"}, ResultCase{2, L"#179"}, ResultCase{3, L"#185"},
                                           ResultCase{4, L"#186"}, ResultCase{5, L"#181(code: 5)"},
                                           ResultCase{7, L"#181(code: 7)"}, ResultCase{-1, L"#181(code: -1)"},
                                           ResultCase{12345, L"#181(code: 12345)"},
                                           ResultCase{INT_MIN, L"#181(code: -2147483648)"}));

class LoginResultTest : public StartCommandTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(LoginResultTest, FailedLoginShowsItsTextAndLeavesTheButtonAlone) {
  loginResult_ = GetParam().result;
  // The exact list also rules out any disabling of the button and any launch after a failed login.
  EXPECT_EQ(Press(L"player1", L"secret"),
            (Calls{kLogin + L" player1 secret otp 0", std::wstring(L"text 1036 ") + GetParam().text}));
  EXPECT_EQ(view_.texts[LauncherControl::kLoginIdBox], L"player1");
  EXPECT_EQ(view_.texts[LauncherControl::kPasswordBox], L"secret");
}

INSTANTIATE_TEST_SUITE_P(Results, LoginResultTest,
                         ::testing::Values(ResultCase{1, L"Incorrect ID/Password"},
                                           ResultCase{2, L"Incorrect ID/Password"}, ResultCase{3, L"Database Error"},
                                           ResultCase{4, L"Network Error"},
                                           ResultCase{7, L"Unknown Login Error.(code: 7)"},
                                           ResultCase{-1, L"Unknown Login Error.(code: -1)"}));

// --- Success and failed launch ----------------------------------------------

TEST_F(StartCommandTest, SuccessWithRememberStoresTheIdSavesAndCloses) {
  properties_.remember = true;
  // The button is disabled and the status line cleared before the launch, and the new ID is
  // already in the record when the launch runs. The entry ending in a space is the status text set
  // to an empty string.
  EXPECT_EQ(Press(L"player1", L"secret"),
            (Calls{kLogin + L" player1 secret otp 0", L"disable start", L"look disabled", L"text 1036 ",
                   L"launch player1 en 77, stored id player1", L"close skin window"}));
  EXPECT_EQ(PropertiesOnDisk().id, "player1");
  EXPECT_TRUE(PropertiesOnDisk().remember);
  EXPECT_EQ(log_.Text(), "[info] \r\n");  // the cleared status line
}

TEST_F(StartCommandTest, SuccessWithoutRememberSavesButKeepsTheStoredId) {
  properties_.remember = false;
  Press(L"player1", L"secret");
  EXPECT_EQ(view_.calls.back(), L"close skin window");
  EXPECT_EQ(properties_.id, "olduser");
  LauncherProperties onDisk = PropertiesOnDisk();
  EXPECT_EQ(onDisk.id, "olduser");
  EXPECT_FALSE(onDisk.remember);
}

TEST_F(StartCommandTest, SuccessSavesEvenAnUnchangedRecordWithoutRemember) {
  properties_.remember = false;
  // The fixture has already saved this file. Without removing it, the check below would pass even
  // if the command wrote nothing.
  std::filesystem::remove(properties_.path);
  Press(L"player1", L"secret");
  EXPECT_TRUE(std::filesystem::exists(properties_.path));
}

TEST_F(StartCommandTest, PropertiesNotLoadedAreNeitherChangedNorSaved) {
  properties_.remember = true;
  // With loaded off, remember has no effect: the ID stays "olduser" in memory and no file appears,
  // yet the launch and closing go ahead.
  properties_.loaded = false;
  std::filesystem::remove(properties_.path);
  Press(L"player1", L"secret");
  EXPECT_EQ(view_.calls.back(), L"close skin window");
  EXPECT_EQ(properties_.id, "olduser");
  EXPECT_FALSE(std::filesystem::exists(properties_.path));
}

TEST_F(StartCommandTest, WithoutPropertiesTheGameStillStarts) {
  view_.texts[LauncherControl::kLoginIdBox] = L"player1";
  view_.texts[LauncherControl::kPasswordBox] = L"secret";
  StartCommand command(view_, config_, nullptr, Services());
  command.OnBnClickedOk();
  RunWorker(&command);
  EXPECT_EQ(view_.calls.back(), L"close skin window");
}

struct LanguageCase {
  std::optional<int> selection;
  const wchar_t* launch;
};
// A missing selection is printed as -1.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << "selection " << c.selection.value_or(-1); }

class StartLanguageTest : public StartCommandTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(StartLanguageTest, SelectedLanguageIsPassedAndEnglishWithoutSelection) {
  view_.languageSelection = GetParam().selection;
  Press(L"player1", L"secret");
  // Just the launch note is compared. Its stored ID stays "olduser" because remember is not
  // switched on here, so the cases differ only in the language.
  EXPECT_EQ(view_.CallsStartingWith(L"launch"), Calls{GetParam().launch});
}

INSTANTIATE_TEST_SUITE_P(Selections, StartLanguageTest,
                         ::testing::Values(LanguageCase{0, L"launch player1 en 77, stored id olduser"},
                                           LanguageCase{3, L"launch player1 de 77, stored id olduser"},
                                           LanguageCase{6, L"launch player1 tr 77, stored id olduser"},
                                           LanguageCase{std::nullopt, L"launch player1 en 77, stored id olduser"}));

TEST_F(StartCommandTest, FailedLaunchMakesTheButtonAvailableAgainAndSavesNothing) {
  properties_.remember = true;
  launchSucceeds_ = false;
  // The ID is put in the record before the launch, so a failure leaves "player1" in memory, while
  // the file read below still holds "olduser" because saving waits for a successful launch.
  EXPECT_EQ(Press(L"player1", L"secret"),
            (Calls{kLogin + L" player1 secret otp 0", L"disable start", L"look disabled", L"text 1036 ",
                   L"launch player1 en 77, stored id player1", L"enable start", L"look normal"}));
  EXPECT_EQ(view_.texts[LauncherControl::kStatusLine], L"");
  EXPECT_EQ(PropertiesOnDisk().id, "olduser");

  // The player can press start again.
  launchSucceeds_ = true;
  // back() refers into the temporary list returned by Press, which lives just until the end of
  // this statement, so the reference must not be kept.
  EXPECT_EQ(Press(L"player1", L"secret").back(), L"close skin window");
}

// --- The login on its worker ------------------------------------------------

// Until the reply comes the command has done nothing the player sees, and
// Enter, Space or a click does nothing either; the reply then runs the rest.
TEST_F(StartCommandTest, WhileTheLoginIsInFlightTheCommandDoesNothing) {
  view_.texts[LauncherControl::kLoginIdBox] = L"player1";
  view_.texts[LauncherControl::kPasswordBox] = L"secret";
  StartCommand command(view_, config_, &properties_, Services());
  command.OnBnClickedOk();
  EXPECT_TRUE(command.IsLoginInFlight());
  EXPECT_EQ(view_.calls, Calls{});
  EXPECT_EQ(jobs_.size(), 1u);

  view_.texts[LauncherControl::kLoginIdBox] = L"KxBreak()";
  command.OnBnClickedOk();
  command.OnBnClickedOk();
  command.OnWorkerReply();  // no reply yet: nothing to take
  EXPECT_EQ(view_.calls, Calls{});
  EXPECT_EQ(jobs_.size(), 1u);

  RunWorker(&command);
  EXPECT_FALSE(command.IsLoginInFlight());
  EXPECT_EQ(view_.calls, (Calls{kLogin + L" player1 secret otp 0", L"disable start", L"look disabled",
                                L"text 1036 ", L"launch player1 en 77, stored id olduser", L"close skin window"}));
}

// The game client's start creates a process: it goes to the worker too.
// Meanwhile the command does nothing, and a close then saves nothing.
TEST_F(StartCommandTest, TheLaunchRunsOnTheWorkerAndAClosedWindowSavesNothing) {
  properties_.remember = true;
  view_.texts[LauncherControl::kLoginIdBox] = L"player1";
  view_.texts[LauncherControl::kPasswordBox] = L"secret";
  const auto before = std::filesystem::last_write_time(properties_.path);
  StartCommand command(view_, config_, &properties_, Services());
  command.OnBnClickedOk();
  RunOneJob(&command);  // the login
  EXPECT_TRUE(command.IsLaunchInFlight());
  EXPECT_EQ(view_.calls, (Calls{kLogin + L" player1 secret otp 0", L"disable start", L"look disabled", L"text 1036 "}));
  command.OnBnClickedOk();
  EXPECT_EQ(jobs_.size(), 1u);

  command.Abandon();
  RunWorker(&command);  // the launch itself still happens
  command.OnWorkerReply();
  EXPECT_EQ(view_.calls.back(), L"launch player1 en 77, stored id player1");
  EXPECT_EQ(std::filesystem::last_write_time(properties_.path), before);
  EXPECT_FALSE(command.IsLaunchInFlight());
}

// Two start commands in a row: a failed login, then a second press that
// sends a login of its own with what the boxes hold then.
TEST_F(StartCommandTest, ASecondStartAfterAReplySendsAFreshLogin) {
  view_.texts[LauncherControl::kLoginIdBox] = L"player1";
  view_.texts[LauncherControl::kPasswordBox] = L"wrong";
  StartCommand command(view_, config_, &properties_, Services());
  loginResult_ = 2;
  command.OnBnClickedOk();
  RunWorker(&command);
  view_.texts[LauncherControl::kPasswordBox] = L"secret";
  loginResult_ = 0;
  command.OnBnClickedOk();
  RunWorker(&command);
  EXPECT_EQ(view_.calls,
            (Calls{kLogin + L" player1 wrong otp 0", L"text 1036 Incorrect ID/Password", kLogin + L" player1 secret otp 0",
                   L"disable start", L"look disabled", L"text 1036 ", L"launch player1 en 77, stored id olduser",
                   L"close skin window"}));
}

struct AbandonCase {
  const char* name;
  bool command_gone;  // the dialog, and its command, went before the reply
};
void PrintTo(const AbandonCase& c, std::ostream* os) { *os << c.name; }

class StartAbandonTest : public StartCommandTest, public ::testing::WithParamInterface<AbandonCase> {};

// The window closes while the login runs: the transfer is told to stop, the
// reply is announced to nobody and changes nothing, no client starts and
// nothing is saved.
TEST_P(StartAbandonTest, AnAbandonedLoginStartsNoClientAndSavesNothing) {
  properties_.remember = true;
  view_.texts[LauncherControl::kLoginIdBox] = L"player1";
  view_.texts[LauncherControl::kPasswordBox] = L"secret";
  const auto before = std::filesystem::last_write_time(properties_.path);
  {
    auto command = std::make_unique<StartCommand>(view_, config_, &properties_, Services());
    command->OnBnClickedOk();
    if (GetParam().command_gone) {
      command.reset();
    } else {
      command->Abandon();
      EXPECT_FALSE(command->IsLoginInFlight());
    }
    RunWorker(command.get());
    if (command) command->OnWorkerReply();  // a message already in the queue
  }
  EXPECT_TRUE(abortSeenByLogin_);
  EXPECT_EQ(repliesAnnounced_, 0);
  EXPECT_EQ(view_.calls, Calls{kLogin + L" player1 secret otp 0"});
  EXPECT_EQ(properties_.id, "olduser");
  EXPECT_EQ(std::filesystem::last_write_time(properties_.path), before);
  EXPECT_EQ(log_.Text(), "");
}

INSTANTIATE_TEST_SUITE_P(Closes, StartAbandonTest,
                         ::testing::Values(AbandonCase{"WindowClosing", false}, AbandonCase{"DialogGone", true}),
                         [](const ::testing::TestParamInfo<AbandonCase>& info) { return std::string(info.param.name); });

TEST_F(StartCommandTest, NoWorkerThreadShowsNetworkErrorAndLogsWhy) {
  workerStarts_ = false;
  EXPECT_EQ(Press(L"player1", L"secret"), Calls{L"text 1036 Network Error"});
  EXPECT_EQ(log_.Text(), "[error] Login request failed: no worker thread could be started\r\n[info] Network Error\r\n");
}

// --- The focus when the start button is disabled -----------------------------

struct FocusCase {
  const char* name;
  std::wstring id;
  LauncherControl next;
};
void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }

class StartFocusTest : public StartCommandTest, public ::testing::WithParamInterface<FocusCase> {};

// Space on a focused PLAY: the focus leaves the button before it is
// disabled, for the box the player types in next.
TEST_P(StartFocusTest, AFocusedStartButtonHandsTheFocusOnBeforeItIsDisabled) {
  view_.startButtonFocused = true;
  launchSucceeds_ = false;
  view_.texts[LauncherControl::kLoginIdBox] = GetParam().id;
  EXPECT_EQ(NextTypingBox(view_), GetParam().next);
  DisableStartButton(view_);
  EXPECT_EQ(view_.calls, (Calls{L"focus " + std::to_wstring(static_cast<int>(GetParam().next)), L"disable start"}));
}

INSTANTIATE_TEST_SUITE_P(Boxes, StartFocusTest,
                         ::testing::Values(FocusCase{"IdTypedGoesToThePassword", L"player1", LauncherControl::kPasswordBox},
                                           FocusCase{"NoIdGoesToTheIdBox", L"", LauncherControl::kLoginIdBox}),
                         [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

TEST_F(StartCommandTest, SpaceOnPlayWithAFailedLaunchLeavesTheFocusInThePasswordBox) {
  view_.startButtonFocused = true;
  launchSucceeds_ = false;
  EXPECT_EQ(Press(L"player1", L"secret"),
            (Calls{kLogin + L" player1 secret otp 0", L"focus 1017", L"disable start", L"look disabled",
                   L"text 1036 ", L"launch player1 en 77, stored id olduser", L"enable start", L"look normal"}));
}

TEST_F(StartCommandTest, AnUnfocusedStartButtonKeepsTheFocusWhereItIs) {
  Press(L"player1", L"secret");
  EXPECT_EQ(view_.CallsStartingWith(L"focus"), Calls{});
}

}  // namespace
