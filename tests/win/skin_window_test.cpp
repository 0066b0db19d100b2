// The skin window's modal run with the hosted dialog from template 102 (a
// visible template): the skin is on screen before the dialog is built, and
// the dialog is shown, complete, only once the skin is on screen,
// is never hidden on the way (a hide costs about 2 s under Wine without a
// window manager), lies above the skin on its top-left corner, and follows
// the skin when it is hidden and shown again.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/framework_win.h"
#include "resources/resource.h"
#include "skin/layered_dialog_win.h"
#include "skin/skin_picture_win.h"

namespace {

// One WM_SHOWWINDOW the hosted dialog received.
struct ShowEvent {
  bool show;
  bool skinVisible;  // whether the skin was visible at that moment
};

// Records its show and hide messages; otherwise a plain dialog from
// template 102.
class RecordingDialog : public CDialog {
 public:
  RecordingDialog() : CDialog(IDD_VERADOVAZEZEV_DIALOG) {}

  std::vector<ShowEvent> events;
  bool skinVisibleAtInit = false;
  RECT skinAtInit{};  // the skin's place while the dialog is built
  RECT workAreaAtInit{};  // the work area of the skin's monitor

 protected:
  BOOL OnInitDialog() override {
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    skinVisibleAtInit = owner != nullptr && ::IsWindowVisible(owner);
    if (owner != nullptr) {
      ::GetWindowRect(owner, &skinAtInit);
      MONITORINFO monitor{};
      monitor.cbSize = sizeof(monitor);
      ::GetMonitorInfoW(::MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
      workAreaAtInit = monitor.rcWork;
    }
    return CDialog::OnInitDialog();
  }

  void OnShowWindow(BOOL show, UINT status) {
    CDialog::OnShowWindow(show, status);
    if (status != 0) return;  // only calls of ShowWindow
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    events.push_back({show != FALSE, owner != nullptr && ::IsWindowVisible(owner) != FALSE});
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RecordingDialog, CDialog)
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

class TestSkin : public CZuLayeredDlg {
 public:
  RecordingDialog* hosted = nullptr;

 protected:
  std::unique_ptr<CDialog> MakeLauncherDialog() override {
    auto dialog = std::make_unique<RecordingDialog>();
    hosted = dialog.get();
    return dialog;
  }
};

bool IsAbove(HWND upper, HWND lower) {
  for (HWND w = ::GetWindow(lower, GW_HWNDPREV); w != nullptr; w = ::GetWindow(w, GW_HWNDPREV)) {
    if (w == upper) return true;
  }
  return false;
}

// What the test saw while the skin ran, step by step from a thread timer.
struct SkinRun {
  TestSkin* skin = nullptr;
  int stage = 0;
  int ticks = 0;
  std::vector<ShowEvent> atStart;
  bool aboveAtStart = false;
  bool sameOriginAtStart = false;
  bool hiddenWithSkin = false;
  bool shownAgain = false;
};
SkinRun* g_run = nullptr;

void CALLBACK StepRun(HWND, UINT, UINT_PTR, DWORD) {
  SkinRun& run = *g_run;
  HWND skin = run.skin->GetSafeHwnd();
  HWND dialog = run.skin->hosted ? run.skin->hosted->GetSafeHwnd() : nullptr;
  if (++run.ticks > 400 || skin == nullptr || dialog == nullptr) {  // 20 s: give up
    if (skin != nullptr) ::PostMessageW(skin, WM_CLOSE, 0, 0);
    return;
  }
  switch (run.stage) {
    case 0:  // start-up: wait for the dialog to show
      if (!::IsWindowVisible(dialog)) return;
      run.atStart = run.skin->hosted->events;
      run.aboveAtStart = IsAbove(dialog, skin);
      {
        RECT skinRect{}, dialogRect{};
        ::GetWindowRect(skin, &skinRect);
        ::GetWindowRect(dialog, &dialogRect);
        run.sameOriginAtStart = skinRect.left == dialogRect.left && skinRect.top == dialogRect.top;
      }
      run.stage = 1;
      ::ShowWindow(skin, SW_HIDE);
      return;
    case 1:
      run.hiddenWithSkin = !::IsWindowVisible(dialog);
      run.stage = 2;
      ::ShowWindow(skin, SW_SHOW);
      return;
    default:
      if (!::IsWindowVisible(dialog)) return;
      run.shownAgain = true;
      ::PostMessageW(skin, WM_CLOSE, 0, 0);
      return;
  }
}

TEST(SkinWindow, ShowsTheHostedDialogOnceTheSkinIsOnScreenWithoutHidingIt) {
  ASSERT_TRUE(AfxEnableControlContainer());  // template 102 hosts web browser controls
  TestSkin skin;
  SkinRun run;
  run.skin = &skin;
  g_run = &run;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, StepRun);
  ASSERT_NE(timer, 0u);
  EXPECT_EQ(skin.DoModal(), 0) << "ended by WM_CLOSE";
  ::KillTimer(nullptr, timer);
  g_run = nullptr;

  ASSERT_NE(skin.hosted, nullptr);
  ASSERT_EQ(run.stage, 2) << "the dialog never showed";
  EXPECT_TRUE(skin.hosted->skinVisibleAtInit) << "the artwork is on screen while the dialog is built";
  // On screen with the picture's size, centred in the work area.
  const RECT& placed = skin.hosted->skinAtInit;
  const RECT& area = skin.hosted->workAreaAtInit;
  EXPECT_EQ(placed.right - placed.left, 800);
  EXPECT_EQ(placed.bottom - placed.top, 714);
  EXPECT_EQ(placed.left, area.left + (area.right - area.left - 800) / 2);
  EXPECT_EQ(placed.top, area.top + (area.bottom - area.top - 714) / 2);
  ASSERT_EQ(run.atStart.size(), 1u) << "one show at start-up, no hide";
  EXPECT_TRUE(run.atStart[0].show);
  EXPECT_TRUE(run.atStart[0].skinVisible) << "shown only once the skin was";
  EXPECT_TRUE(run.aboveAtStart) << "the dialog lies above the skin";
  EXPECT_TRUE(run.sameOriginAtStart) << "on the skin's top-left corner";
  EXPECT_TRUE(run.hiddenWithSkin);
  EXPECT_TRUE(run.shownAgain);
  const std::vector<ShowEvent>& all = skin.hosted->events;
  ASSERT_EQ(all.size(), 3u);
  EXPECT_FALSE(all[1].show);
  EXPECT_TRUE(all[2].show);
  EXPECT_TRUE(all[2].skinVisible);
}

// The picture decoded beside start-up is the one the skin would decode
// itself, handed over whole from the decoding thread, and only once; a
// module without the picture gives none either way.
TEST(SkinPictureDecode, IsTheSkinsOwnDecodeHandedOverWholeAndOnce) {
  HINSTANCE module = ::GetModuleHandleW(nullptr);
  skin::PngImage expected;
  ASSERT_TRUE(skin::LoadSkinPicture(module, expected));
  ASSERT_EQ(expected.width, 800);
  ASSERT_EQ(expected.height, 714);

  skin::SkinPictureDecode decode(module);
  skin::PngImage taken;
  ASSERT_TRUE(decode.Take(taken));
  EXPECT_EQ(taken.width, expected.width);
  EXPECT_EQ(taken.height, expected.height);
  EXPECT_EQ(taken.bits_per_pixel, 32);
  EXPECT_EQ(taken.stride, expected.stride);
  EXPECT_TRUE(taken.pixels == expected.pixels) << "premultiplied as the skin's own decode is";
  skin::PngImage again;
  EXPECT_FALSE(decode.Take(again));
  EXPECT_TRUE(again.pixels.empty());

  HINSTANCE without = ::GetModuleHandleW(L"kernel32.dll");
  skin::PngImage none;
  EXPECT_FALSE(skin::LoadSkinPicture(without, none));
  skin::SkinPictureDecode missing(without);
  EXPECT_FALSE(missing.Take(none));
}

}  // namespace
