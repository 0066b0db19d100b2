// How the framework takes a window over: its procedure in the window's
// place, the window's own procedure behind it, and what happens when another
// subclass lies above the framework's when the object lets go.
#include "framework/framework_win.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <vector>

namespace {

constexpr UINT kProbeMessage = WM_APP + 7;

// A window procedure that counts the probe messages that reach it.
int g_reachedClassProcedure = 0;
LRESULT CALLBACK CountingClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kProbeMessage) {
    ++g_reachedClassProcedure;
    return 11;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

constexpr wchar_t kClassName[] = L"FrameworkSubclassTestWindow";

HWND MakeWindow() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = CountingClassProcedure;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kClassName;
  ::RegisterClassW(&windowClass);  // a second registration fails harmlessly
  return ::CreateWindowExW(0, kClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           ::GetModuleHandleW(nullptr), nullptr);
}

// Counts the probe messages it sees and hands them on with Default().
class ProbeWindow : public CWnd {
 public:
  int m_seen = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == kProbeMessage) ++m_seen;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// A subclass of comctl32's above the framework's.
int g_reachedUpperSubclass = 0;
LRESULT CALLBACK UpperSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  if (message == kProbeMessage) ++g_reachedUpperSubclass;
  return ::DefSubclassProc(window, message, wParam, lParam);
}

class FrameworkSubclass : public ::testing::Test {
 protected:
  void SetUp() override {
    g_reachedClassProcedure = 0;
    g_reachedUpperSubclass = 0;
    m_window = MakeWindow();
    ASSERT_NE(m_window, nullptr);
  }
  void TearDown() override {
    if (::IsWindow(m_window)) ::DestroyWindow(m_window);
  }
  HWND m_window = nullptr;
};

TEST_F(FrameworkSubclass, TheObjectSeesEachMessageAndTheWindowsProcedureAnswersIt) {
  ProbeWindow probe;
  ASSERT_TRUE(probe.SubclassWindow(m_window));
  EXPECT_EQ(CWnd::FromHandlePermanent(m_window), &probe);
  EXPECT_EQ(::SendMessageW(m_window, kProbeMessage, 0, 0), 11);
  EXPECT_EQ(probe.m_seen, 1);
  EXPECT_EQ(g_reachedClassProcedure, 1);

  // Let go: the window has its own procedure again and no object.
  EXPECT_EQ(probe.UnsubclassWindow(), m_window);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_window, GWLP_WNDPROC)), &CountingClassProcedure);
  EXPECT_EQ(CWnd::FromHandlePermanent(m_window), nullptr);
  EXPECT_EQ(::SendMessageW(m_window, kProbeMessage, 0, 0), 11);
  EXPECT_EQ(probe.m_seen, 1);
  EXPECT_EQ(g_reachedClassProcedure, 2);
}

TEST_F(FrameworkSubclass, ASecondObjectCannotTakeABoundWindow) {
  ProbeWindow first;
  ProbeWindow second;
  ASSERT_TRUE(first.SubclassWindow(m_window));
  EXPECT_FALSE(second.SubclassWindow(m_window));
  EXPECT_EQ(second.GetSafeHwnd(), nullptr);
  ::SendMessageW(m_window, kProbeMessage, 0, 0);
  EXPECT_EQ(first.m_seen, 1);
  EXPECT_EQ(second.m_seen, 0);
}

TEST_F(FrameworkSubclass, LettingGoUnderAnotherSubclassKeepsTheChainWhole) {
  ProbeWindow probe;
  ASSERT_TRUE(probe.SubclassWindow(m_window));
  ASSERT_TRUE(::SetWindowSubclass(m_window, UpperSubclass, 1, 0));

  // The framework's procedure cannot leave the chain: it stays and passes
  // every message to the window's own procedure.
  probe.UnsubclassWindow();
  EXPECT_EQ(CWnd::FromHandlePermanent(m_window), nullptr);
  EXPECT_EQ(::SendMessageW(m_window, kProbeMessage, 0, 0), 11);
  EXPECT_EQ(g_reachedUpperSubclass, 1);
  EXPECT_EQ(g_reachedClassProcedure, 1);
  EXPECT_EQ(probe.m_seen, 0);

  // A new object takes the window over through the procedure still there.
  ProbeWindow next;
  ASSERT_TRUE(next.SubclassWindow(m_window));
  EXPECT_EQ(::SendMessageW(m_window, kProbeMessage, 0, 0), 11);
  EXPECT_EQ(next.m_seen, 1);
  EXPECT_EQ(g_reachedUpperSubclass, 2);
  EXPECT_EQ(g_reachedClassProcedure, 2);
  next.UnsubclassWindow();

  ::RemoveWindowSubclass(m_window, UpperSubclass, 1);
  ASSERT_TRUE(::DestroyWindow(m_window));
  EXPECT_EQ(CWnd::FromHandlePermanent(m_window), nullptr);
}

TEST_F(FrameworkSubclass, DestroyingTheWindowEndsTheBindingAndTellsTheObject) {
  class Destroyed : public ProbeWindow {
   public:
    bool m_told = false;

   protected:
    void PostNcDestroy() override { m_told = true; }
  };
  Destroyed probe;
  ASSERT_TRUE(probe.SubclassWindow(m_window));
  ASSERT_TRUE(::SetWindowSubclass(m_window, UpperSubclass, 1, 0));
  const HWND window = m_window;
  ASSERT_TRUE(::DestroyWindow(window));
  EXPECT_TRUE(probe.m_told);
  EXPECT_EQ(probe.GetSafeHwnd(), nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
}

TEST_F(FrameworkSubclass, AWindowOfAnotherProcessIsNotTaken) {
  // The desktop window belongs to Wine's explorer process (or to csrss on
  // Windows): its procedure cannot be replaced from here.
  ProbeWindow probe;
  EXPECT_FALSE(probe.SubclassWindow(::GetDesktopWindow()));
  EXPECT_EQ(probe.GetSafeHwnd(), nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(::GetDesktopWindow()), nullptr);
}

// Records the messages it is told of; may remove itself or another on one.
class RecordingObserver : public framework::MessageObserver {
 public:
  void OnObservedMessage(HWND window, UINT message, WPARAM, LPARAM) override {
    m_window = window;
    m_messages.push_back(message);
    if (message == kProbeMessage && m_removeOnProbe != nullptr) m_object->RemoveMessageObserver(m_removeOnProbe);
  }
  HWND m_window = nullptr;
  std::vector<UINT> m_messages;
  CWnd* m_object = nullptr;
  framework::MessageObserver* m_removeOnProbe = nullptr;

  int Count(UINT message) const {
    int count = 0;
    for (UINT seen : m_messages) count += seen == message ? 1 : 0;
    return count;
  }
};

TEST_F(FrameworkSubclass, ObserversAreToldAfterTheObjectUntilRemovedOrTheWindowGoes) {
  ProbeWindow probe;
  ASSERT_TRUE(probe.SubclassWindow(m_window));
  RecordingObserver first;
  RecordingObserver second;
  probe.AddMessageObserver(&first);
  probe.AddMessageObserver(&first);  // once only
  probe.AddMessageObserver(&second);

  ::SendMessageW(m_window, kProbeMessage, 0, 0);
  EXPECT_EQ(first.Count(kProbeMessage), 1);
  EXPECT_EQ(second.Count(kProbeMessage), 1);
  EXPECT_EQ(first.m_window, m_window);
  EXPECT_EQ(probe.m_seen, 1);

  // The first removes the second while it is told: the second is not told.
  first.m_object = &probe;
  first.m_removeOnProbe = &second;
  ::SendMessageW(m_window, kProbeMessage, 0, 0);
  EXPECT_EQ(first.Count(kProbeMessage), 2);
  EXPECT_EQ(second.Count(kProbeMessage), 1);
  first.m_removeOnProbe = nullptr;

  ASSERT_TRUE(::DestroyWindow(m_window));
  ASSERT_FALSE(first.m_messages.empty());
  EXPECT_EQ(first.m_messages.back(), static_cast<UINT>(WM_NCDESTROY));
  EXPECT_EQ(second.Count(WM_NCDESTROY), 0);
}

TEST_F(FrameworkSubclass, AnObjectThatLetsGoTellsItsObserversNoMore) {
  ProbeWindow probe;
  ASSERT_TRUE(probe.SubclassWindow(m_window));
  RecordingObserver observer;
  probe.AddMessageObserver(&observer);
  probe.UnsubclassWindow();
  ::SendMessageW(m_window, kProbeMessage, 0, 0);
  ProbeWindow next;
  ASSERT_TRUE(next.SubclassWindow(m_window));
  ::SendMessageW(m_window, kProbeMessage, 0, 0);
  EXPECT_EQ(observer.Count(kProbeMessage), 0);
  EXPECT_EQ(next.m_seen, 1);
}

}  // namespace
