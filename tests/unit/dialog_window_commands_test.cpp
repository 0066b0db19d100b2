#include "dialog/window_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config_test_support.h"
#include "dialog_fakes.h"
#include "platform/debug_output.h"
#include "settings.h"
#include "support/log_capture.h"

namespace {

using Calls = std::vector<std::wstring>;

// The listener is a plain function without a context argument, so the view it writes to has to be
// reachable from here. While this is null, output is dropped.
FakeView* g_debugView = nullptr;
void NoteDebugOutput(std::wstring_view text) {
  if (g_debugView) g_debugView->Note(L"debug " + std::wstring(text));
}

class WindowCommandsTest : public ::testing::Test {
 protected:
  // Leaves "olduser" both in memory and on disk before each test, so a later save that lost the id
  // would show.
  WindowCommandsTest() {
    LoadLauncherProperties(folder_.path().string(), properties_);
    properties_.id = "olduser";
    SaveLauncherProperties(properties_);
  }

  // Loads into a fresh object, so the values compared come from the file and not from
  // `properties_`.
  LauncherProperties PropertiesOnDisk() const {
    LauncherProperties reread;
    LoadLauncherProperties(folder_.path().string(), reread);
    return reread;
  }

  TempFolder folder_;
  FakeView view_;
  LauncherProperties properties_;
};

struct LinkCase {
  LauncherControl control;
  std::wstring address;
};
// Found by GoogleTest through the namespace of LinkCase; a failing case is then labelled with its
// control number.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << "control " << static_cast<int>(c.control); }

class LinkTest : public ::testing::TestWithParam<LinkCase> {};

const std::wstring kSite = std::wstring(L"https://") + settings::kWebHost + L"/";

TEST_P(LinkTest, OpensItsAddress) {
  FakeView view;
  WindowCommands commands(view, nullptr);
  EXPECT_TRUE(commands.OnLink(GetParam().control));
  EXPECT_EQ(view.calls, Calls{L"open " + GetParam().address});
}

INSTANTIATE_TEST_SUITE_P(Links, LinkTest,
                         ::testing::Values(LinkCase{LauncherControl::kHomeButton, kSite},
                                           LinkCase{LauncherControl::kForumButton, kSite + L"forum"},
                                           LinkCase{LauncherControl::kRegisterButton, kSite + L"register"},
                                           LinkCase{LauncherControl::kForgotPasswordLink, kSite + L"launcher/password"},
                                           LinkCase{LauncherControl::kFacebookButton, settings::kFacebookUrl},
                                           LinkCase{LauncherControl::kTwitterButton, settings::kTwitterUrl},
                                           LinkCase{LauncherControl::kYouTubeButton, settings::kYouTubeUrl}));

TEST(Links, OtherControlsOpenNothing) {
  FakeView view;
  WindowCommands commands(view, nullptr);
  for (LauncherControl control : {LauncherControl::kStartButton, LauncherControl::kCloseButton,
                                  LauncherControl::kStatusLine, LauncherControl::kRememberBox}) {
    // False reports that the control is not a link.
    EXPECT_FALSE(commands.OnLink(control));
  }
  EXPECT_EQ(view.calls, Calls{});
}

// A page's new window: https to the default browser through the links' own
// path, anything else nowhere and logged.
TEST_F(WindowCommandsTest, NewWindowsOpenOnlyHttpsInTheDefaultBrowser) {
  LogCapture log(folder_.path() / "log.txt");
  WindowCommands commands(view_, nullptr);
  EXPECT_TRUE(commands.OnNewWindow(L"https://www.marrowkick.example/event?id=7"));
  for (const wchar_t* refused :
       {L"http://www.marrowkick.example/event", L"http://127.0.0.1:8080/page", L"file:///C:/windows/win.ini",
        L"javascript:alert(1)", L"\\\\attacker.example\\share", L"mailto:support@marrowkick.example", L""}) {
    EXPECT_FALSE(commands.OnNewWindow(refused));
  }
  EXPECT_EQ(view_.calls, Calls{L"open https://www.marrowkick.example/event?id=7"});
  EXPECT_NE(log.Text().find("New window refused: file:///C:/windows/win.ini"), std::string::npos) << log.Text();
  EXPECT_EQ(log.Text().find("New window refused: https:"), std::string::npos);
}

TEST_F(WindowCommandsTest, TickingRememberSavesAtOnceAndKeepsTheStoredId) {
  WindowCommands commands(view_, &properties_);
  // Ticks, unticks and ticks again, so both directions must reach the file within the same click.
  // The id has to survive the unticked save too.
  for (bool ticked : {true, false, true}) {
    view_.rememberTicked = ticked;
    commands.OnRememberClicked();
    LauncherProperties onDisk = PropertiesOnDisk();
    EXPECT_EQ(onDisk.remember, ticked);
    EXPECT_EQ(onDisk.id, "olduser");
  }
  EXPECT_EQ(view_.calls, Calls{});
}

TEST_F(WindowCommandsTest, RememberWithoutLoadedPropertiesRemembersNothing) {
  properties_.loaded = false;
  // The fixture's constructor already wrote this file; it must go first, or the existence check
  // below could not tell whether the click saved anything.
  std::filesystem::remove(properties_.path);
  WindowCommands commands(view_, &properties_);
  view_.rememberTicked = true;
  commands.OnRememberClicked();
  EXPECT_FALSE(properties_.remember);
  EXPECT_FALSE(std::filesystem::exists(properties_.path));

  WindowCommands withoutRecord(view_, nullptr);
  withoutRecord.OnRememberClicked();  // nothing to reach
}

TEST(ClosePaths, EachEndsInClosingTheSkinWindowInItsOrder) {
  FakeView view;
  WindowCommands commands(view, nullptr);
  g_debugView = &view;
  platform::SetDebugOutputListener(NoteDebugOutput);

  commands.OnCloseButton();
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(view.calls, (Calls{L"close skin window", L"end dialog 0"}));

  view.calls.clear();
  commands.OnClose();
  EXPECT_EQ(view.calls, (Calls{L"release label font", L"stop poll timer", L"close skin window", L"default close",
                               L"debug WebLauncherDlg::OnClose"}));

  view.calls.clear();
  commands.OnDestroy();
  EXPECT_EQ(view.calls, (Calls{L"default destroy", L"close skin window"}));

  // `view` is about to go out of scope; a listener left in place would write through a dangling
  // pointer on the next debug output.
  platform::SetDebugOutputListener(nullptr);
  g_debugView = nullptr;
}

}  // namespace
