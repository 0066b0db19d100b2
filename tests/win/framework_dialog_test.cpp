// Dialogs of the framework, built from templates in memory: modal runs,
// message-map order, data exchange, the keyboard interface and modeless
// creation.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/dialog_template_win.h"
#include "framework/exception_boundary_win.h"
#include "framework/framework_win.h"
#include "support/template_item.h"

namespace {

// Runs real dialogs, built from templates in memory, and checks what their handlers saw. In the
// modal tests a timer fires inside the modal loop, a handler probes the dialog while its window
// exists and ends the run, and the test then reads the members left on the object, which outlives
// its window. The keyboard tests post keys first and use a later timer as the fallback that ends
// the run. Modeless dialogs are created directly and examined while they live. Each test keeps its
// template vector in a variable declared before the dialog that uses it.
constexpr int kEditId = 1001;
constexpr int kOtherButtonId = 1003;
constexpr UINT_PTR kEndTimer = 77;

// Position and size are in dialog units; the size is the same for each control, so callers choose
// only the place.
DialogItemTemplate Control(uint16_t windowClass, DWORD id, DWORD style, short x, short y,
                           const wchar_t* title = L"") {
  return win_test::TemplateItem(NameOrOrdinal::Ordinal(windowClass), id, style, {x, y, 60, 14}, title);
}

// A small dialog: an OK button, an edit box and a second button.
std::vector<DWORD> TestTemplate(DWORD extraStyle = WS_VISIBLE) {
  // Passing 0 for extraStyle leaves out WS_VISIBLE and gives a hidden dialog, which the showing
  // and centring tests need.
  DialogTemplate dialogTemplate;
  // No caption: Wine waits for a window manager when it hides a managed
  // (captioned) window, and the test display has none.
  dialogTemplate.style = WS_POPUP | WS_BORDER | DS_SETFONT | extraStyle;
  dialogTemplate.font = framework::ShellDialogFont();
  dialogTemplate.cx = 200;
  dialogTemplate.cy = 100;
  dialogTemplate.title = u"Framework test";
  // The order of the items is the tab order: OK, edit box, Other. OK is therefore the first tab
  // stop, and BS_DEFPUSHBUTTON makes it the button that Enter runs.
  dialogTemplate.items.push_back(
      Control(kButtonClassOrdinal, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 70, L"OK"));
  dialogTemplate.items.push_back(
      Control(kEditClassOrdinal, kEditId, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10, 10));
  dialogTemplate.items.push_back(
      Control(kButtonClassOrdinal, kOtherButtonId, BS_PUSHBUTTON | WS_TABSTOP, 80, 70, L"Other"));
  return framework::WriteAlignedTemplate(dialogTemplate);
}

// Ends its modal run from a timer with the result it was given, so that no
// test waits on a window for ever.
class TimedDialog : public CDialog {
 public:
  explicit TimedDialog(int timerResult) : m_timerResult(timerResult) {}

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_initRan = true;
    m_windowDuringInit = m_hWnd;
    // WM_TIMER is delivered through the message queue, so OnEndTimer runs from the modal loop,
    // after OnInitDialog has returned.
    SetTimer(kEndTimer, 20);
    return TRUE;
  }

  bool m_initRan = false;
  HWND m_windowDuringInit = nullptr;

 protected:
  void OnTimer(UINT_PTR id) {
    if (id != kEndTimer) return;
    // Killed before the call, so that OnEndTimer runs once even if it handles further messages.
    KillTimer(kEndTimer);
    OnEndTimer();
  }
  // The place where derived dialogs do their probing. An override has to end the run itself or
  // call this one, as otherwise DoModal would not return.
  virtual void OnEndTimer() { EndDialog(m_timerResult); }

  int m_timerResult;

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TimedDialog, CDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(FrameworkDialog, ModalRunEndsWithTheEndDialogResult) {
  const std::vector<DWORD> dialogTemplate = TestTemplate();
  TimedDialog dialog(42);
  ASSERT_TRUE(dialog.InitModalIndirect(framework::AsDialogTemplate(dialogTemplate)));

  EXPECT_EQ(42, dialog.DoModal());
  EXPECT_TRUE(dialog.m_initRan);
  EXPECT_NE(nullptr, dialog.m_windowDuringInit);
  EXPECT_FALSE(::IsWindow(dialog.m_windowDuringInit)) << "DoModal destroys the window";
  EXPECT_EQ(nullptr, dialog.GetSafeHwnd());
}

TEST(FrameworkDialog, ModalRunShowsAHiddenTemplate) {
  const std::vector<DWORD> dialogTemplate = TestTemplate(0);
  struct ShownCheck : TimedDialog {
    ShownCheck() : TimedDialog(3) {}
    void OnEndTimer() override {
      // Read inside the loop, because the window no longer exists once DoModal has returned.
      m_visibleInLoop = IsWindowVisible() != FALSE;
      TimedDialog::OnEndTimer();
    }
    bool m_visibleInLoop = false;
  } dialog;
  dialog.InitModalIndirect(framework::AsDialogTemplate(dialogTemplate));

  EXPECT_EQ(3, dialog.DoModal());
  EXPECT_TRUE(dialog.m_visibleInLoop);
}

TEST(FrameworkDialog, EndDialogInsideInitDialogSkipsTheLoop) {
  const std::vector<DWORD> dialogTemplate = TestTemplate();
  struct EndsAtOnce : CDialog {
    BOOL OnInitDialog() override {
      // This class sets no timer. If the loop were entered in spite of this call, nothing here
      // would end it.
      EndDialog(9);
      return TRUE;
    }
  } dialog;
  dialog.InitModalIndirect(framework::AsDialogTemplate(dialogTemplate));

  EXPECT_EQ(9, dialog.DoModal());
}

TEST(FrameworkDialog, MissingTemplateFailsTheModalRun) {
  // An id for which the test program is expected to have no dialog resource; -1 is the answer when
  // no dialog could be created.
  CDialog dialog(64999u);
  EXPECT_EQ(-1, dialog.DoModal());
}

// Message maps: the derived map before the base map, entries in their order,
// an ON_MESSAGE_EX handler that declines passes the message on.
constexpr UINT kShared = WM_APP + 1;
// DerivedMapDialog has no entry for this message, so the search has to go on to the base map.
constexpr UINT kBaseOnly = WM_APP + 2;
// No message map here has an entry for it, so it falls through to default processing.
constexpr UINT kUnmapped = WM_APP + 3;

class BaseMapDialog : public TimedDialog {
 public:
  BaseMapDialog() : TimedDialog(0) {}
  std::vector<std::string> m_calls;

 protected:
  // Should stay uncalled when the object is a DerivedMapDialog, whose own map answers kShared
  // first. A wrong order would show as "base shared" in the list.
  LRESULT OnSharedInBase(WPARAM, LPARAM) {
    m_calls.push_back("base shared");
    return 100;
  }
  LRESULT OnBaseOnly(WPARAM, LPARAM) {
    m_calls.push_back("base only");
    return 200;
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseMapDialog, TimedDialog)
  ON_MESSAGE(kShared, &BaseMapDialog::OnSharedInBase)
  ON_MESSAGE(kBaseOnly, &BaseMapDialog::OnBaseOnly)
END_MESSAGE_MAP()

class DerivedMapDialog : public BaseMapDialog {
 public:
  void OnEndTimer() override {
    // With 5 the first derived entry declines and the second answers 400; the third entry and the
    // base map are not tried.
    m_shared = SendMessage(kShared, 5);
    m_baseOnly = SendMessage(kBaseOnly);
    m_unmapped = SendMessage(kUnmapped);
    // With 0 the first entry keeps the message and answers 300, so no other handler is recorded.
    m_declinedAll = SendMessage(kShared, 0);
    EndDialog(1);
  }
  // The start values differ from the expected answers. m_unmapped begins at -1 because its
  // expected answer is 0.
  LRESULT m_shared = 0, m_baseOnly = 0, m_unmapped = -1, m_declinedAll = 0;

 protected:
  // Declines when wParam is 5, so that the next entry gets the message.
  bool OnSharedDeclining(WPARAM wParam, LPARAM, LRESULT* result) {
    m_calls.push_back("derived declining");
    if (wParam == 5) return false;
    *result = 300;
    return true;
  }
  LRESULT OnSharedFirst(WPARAM, LPARAM) {
    m_calls.push_back("derived first");
    return 400;
  }
  // Mapped to the same message after OnSharedFirst. An ON_MESSAGE handler cannot decline, so this
  // one is not reached.
  LRESULT OnSharedSecond(WPARAM, LPARAM) {
    m_calls.push_back("derived second");
    return 500;
  }

  DECLARE_MESSAGE_MAP()
};

// The order of the entries is part of the test: the one that can decline has to stand before the
// two that cannot.
BEGIN_MESSAGE_MAP(DerivedMapDialog, BaseMapDialog)
  ON_MESSAGE_EX(kShared, &DerivedMapDialog::OnSharedDeclining)
  ON_MESSAGE(kShared, &DerivedMapDialog::OnSharedFirst)
  ON_MESSAGE(kShared, &DerivedMapDialog::OnSharedSecond)
END_MESSAGE_MAP()

TEST(FrameworkDialog, MessageMapsMatchInOrderDerivedFirst) {
  const std::vector<DWORD> dialogTemplate = TestTemplate();
  DerivedMapDialog dialog;
  dialog.InitModalIndirect(framework::AsDialogTemplate(dialogTemplate));
  ASSERT_EQ(1, dialog.DoModal());

  EXPECT_EQ(400, dialog.m_shared);
  EXPECT_EQ(200, dialog.m_baseOnly);
  EXPECT_EQ(0, dialog.m_unmapped) << "default dialog processing answers 0";
  EXPECT_EQ(300, dialog.m_declinedAll);
  // The first send adds two names, kBaseOnly one, the unmapped message none and the last send one.
  const std::vector<std::string> expected = {"derived declining", "derived first", "base only",
                                             "derived declining"};
  EXPECT_EQ(expected, dialog.m_calls);
}

// A handler's exception stops at the window procedure: the message answers 0
// and the dialog goes on handling messages.
class ThrowingDialog : public TimedDialog {
 public:
  ThrowingDialog() : TimedDialog(7) {}
  void OnEndTimer() override {
    m_thrownAnswer = SendMessage(kThrowStandard);
    m_unknownAnswer = SendMessage(kThrowOther);
    m_afterwards = SendMessage(kBaseOnly);
    // 7 says that the dialog still handled a message after both exceptions; 8 would make the test
    // fail at its DoModal check.
    EndDialog(m_afterwards == 600 ? 7 : 8);
  }
  static constexpr UINT kThrowStandard = WM_APP + 20;
  static constexpr UINT kThrowOther = WM_APP + 21;
  // Both answers start at -1, so the 0 that the test expects has to come from the window
  // procedure.
  LRESULT m_thrownAnswer = -1, m_unknownAnswer = -1, m_afterwards = 0;

 protected:
  LRESULT OnThrowStandard(WPARAM, LPARAM) { throw std::runtime_error("handler failed"); }
  // An int is not a std::exception, so a handler for standard exceptions alone would let it
  // through.
  LRESULT OnThrowOther(WPARAM, LPARAM) { throw 42; }
  LRESULT OnStillHere(WPARAM, LPARAM) { return 600; }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ThrowingDialog, TimedDialog)
  ON_MESSAGE(kThrowStandard, &ThrowingDialog::OnThrowStandard)
  ON_MESSAGE(kThrowOther, &ThrowingDialog::OnThrowOther)
  ON_MESSAGE(kBaseOnly, &ThrowingDialog::OnStillHere)
END_MESSAGE_MAP()

TEST(FrameworkDialog, AnExceptionStopsAtTheWindowProcedure) {
  const std::vector<DWORD> dialogTemplate = TestTemplate();
  ThrowingDialog dialog;
  dialog.InitModalIndirect(framework::AsDialogTemplate(dialogTemplate));
  ASSERT_EQ(7, dialog.DoModal());
  EXPECT_EQ(0, dialog.m_thrownAnswer);
  EXPECT_EQ(0, dialog.m_unknownAnswer);
}

TEST(FrameworkExceptionBoundary, ReportsWhatEscapedAndWhetherItRan) {
  // The return value is true when the callable ran to its end and false when something it threw
  // was stopped. Only the first callable increments the count.
  int ran = 0;
  EXPECT_TRUE(framework::CallStoppingExceptions(L"a test", [&] { ++ran; }));
  EXPECT_FALSE(framework::CallStoppingExceptions(L"a test", [] { throw std::logic_error("stopped"); }));
  EXPECT_FALSE(framework::CallStoppingExceptions(L"a test", [] { throw 1; }, WM_APP));
  EXPECT_EQ(1, ran);
}

// Commands: matched on notification code and id; IDOK and IDCANCEL reach the
// virtual OnOK and OnCancel.
class CommandDialog : public TimedDialog {
 public:
  // The timer result goes unused: OnEndTimer is replaced, and the run ends through OnCancel.
  CommandDialog() : TimedDialog(-5) {}
  std::vector<std::string> m_calls;

  void OnEndTimer() override {
    HWND other = GetDlgItemHandle(kOtherButtonId);
    // The low word carries the control id and the high word the notification code. The same id is
    // sent with two codes, so a map that compared the id alone would call the wrong handler for
    // one of them.
    SendMessage(WM_COMMAND, MAKEWPARAM(kOtherButtonId, BN_SETFOCUS), reinterpret_cast<LPARAM>(other));
    SendMessage(WM_COMMAND, MAKEWPARAM(kOtherButtonId, BN_CLICKED), reinterpret_cast<LPARAM>(other));
    // Posted, not sent: the modal loop delivers it after this handler has returned, as it would a
    // command from the user.
    PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  }

 protected:
  void OnOtherClicked() { m_calls.push_back("clicked"); }
  void OnOtherFocus() { m_calls.push_back("focus"); }
  void OnCancel() override {
    m_calls.push_back("cancel");
    // The base class ends the run with IDCANCEL. Without this call the dialog would stay open,
    // since its timer has already been killed.
    CDialog::OnCancel();
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CommandDialog, TimedDialog)
  ON_BN_CLICKED(kOtherButtonId, &CommandDialog::OnOtherClicked)
  ON_CONTROL(BN_SETFOCUS, kOtherButtonId, &CommandDialog::OnOtherFocus)
END_MESSAGE_MAP()

TEST(FrameworkDialog, CommandsMatchCodeAndIdAndCancelEndsTheRun) {
  const std::vector<DWORD> dialogTemplate = TestTemplate();
  CommandDialog dialog;
  dialog.InitModalIndirect(framework::AsDialogTemplate(dialogTemplate));

  EXPECT_EQ(IDCANCEL, dialog.DoModal());
  const std::vector<std::string> expected = {"focus", "clicked", "cancel"};
  EXPECT_EQ(expected, dialog.m_calls);
}

// The keyboard interface: Escape reaches IsDialogMessage (IDCANCEL) unless
// PreTranslateMessage swallows it; Enter runs the default button's command.
class KeyboardDialog : public TimedDialog {
 public:
  KeyboardDialog(UINT key, bool swallowEscape)
      : TimedDialog(55), m_key(key), m_swallowEscape(swallowEscape) {}

  BOOL OnInitDialog() override {
    TimedDialog::OnInitDialog();
    // The base class has just started the short timer. It is stopped so that it cannot end the run
    // before the keys posted below are handled.
    KillTimer(kEndTimer);
    // The keys are addressed to the edit box, a child with the focus, as typed keys would be. The
    // dialog has to pick them out before they are dispatched to that child.
    HWND edit = GetDlgItemHandle(kEditId);
    ::SetFocus(edit);
    ::PostMessageW(edit, WM_KEYDOWN, m_key, 1);
    ::PostMessageW(edit, WM_KEYUP, m_key, 0xC0000001);
    // The fallback: if the key does not end the run, the timer does, with 55. Posted messages are
    // taken from the queue ahead of WM_TIMER, so the keys come first.
    SetTimer(kEndTimer, 200);
    return FALSE;  // the focus is set above
  }

  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
      // Noted before the decision to swallow, so both Escape tests can check that the key came
      // through here.
      m_escapeSeen = true;
      // TRUE marks the message as handled: it goes neither to the keyboard interface nor to the
      // edit box.
      if (m_swallowEscape) return TRUE;
    }
    return TimedDialog::PreTranslateMessage(msg);
  }

  bool m_escapeSeen = false;

 private:
  UINT m_key;
  bool m_swallowEscape;
};

TEST(FrameworkDialog, EscapeGoesThroughPreTranslateToCancel) {
  const std::vector<DWORD> dialogTemplate = TestTemplate();
  KeyboardDialog dialog(VK_ESCAPE, false);
  dialog.InitModalIndirect(framework::AsDialogTemplate(dialogTemplate));

  EXPECT_EQ(IDCANCEL, dialog.DoModal());
  EXPECT_TRUE(dialog.m_escapeSeen);
}

TEST(FrameworkDialog, SwallowedEscapeLeavesTheDialogOpen) {
  const std::vector<DWORD> dialogTemplate = TestTemplate();
  KeyboardDialog dialog(VK_ESCAPE, true);
  dialog.InitModalIndirect(framework::AsDialogTemplate(dialogTemplate));

  EXPECT_EQ(55, dialog.DoModal()) << "only the timer ended it";
  EXPECT_TRUE(dialog.m_escapeSeen);
}

TEST(FrameworkDialog, EnterRunsTheDefaultButtonsOk) {
  const std::vector<DWORD> dialogTemplate = TestTemplate();
  KeyboardDialog dialog(VK_RETURN, false);
  dialog.InitModalIndirect(framework::AsDialogTemplate(dialogTemplate));

  // The focus is in the edit box, so IDOK can only come from the default button's command; 55
  // would mean that Enter had no effect before the timer.
  EXPECT_EQ(IDOK, dialog.DoModal());
}

// Data exchange: DDX_Control binds and subclasses; the control's own map then
// sees its messages, and the rest still reaches the edit control.
constexpr UINT kProbe = WM_APP + 20;

class ProbeEdit : public CWnd {
 public:
  int m_setTextCalls = 0;

 protected:
  // Doubles its argument, so 21 comes back as 42. The answer shows that this object's map, and not
  // the plain edit control, handled the message.
  LRESULT OnProbe(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam) * 2; }
  LRESULT OnSetText(WPARAM, LPARAM) {
    ++m_setTextCalls;
    // Passes the current message on to the edit control's own procedure. Without it the text would
    // not be stored, and reading it back would not give "typed".
    return Default();
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ProbeEdit, CWnd)
  ON_MESSAGE(kProbe, &ProbeEdit::OnProbe)
  ON_MESSAGE(WM_SETTEXT, &ProbeEdit::OnSetText)
END_MESSAGE_MAP()

class ExchangeDialog : public TimedDialog {
 public:
  explicit ExchangeDialog(int boundId) : TimedDialog(8), m_boundId(boundId) {}

  // Runs when the dialog is initialised and again from UpdateData, so DDX_Control meets a control
  // that is already bound and has to accept it.
  void DoDataExchange(CDataExchange* dx) override {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, m_boundId, m_edit);
  }
  void OnEndTimer() override {
    // Looked up by kEditId, not by m_boundId. With a wrong bound id the window is still found, but
    // no object belongs to it.
    m_editWindow = GetDlgItemHandle(kEditId);
    // Gives the object bound to the window, or null when there is none; the test with the missing
    // control expects null.
    m_boundObject = CWnd::FromHandlePermanent(m_editWindow);
    m_probe = ::SendMessageW(m_editWindow, kProbe, 21, 0);
    // Arrives at the control as WM_SETTEXT and so passes through ProbeEdit's map, which counts it
    // once.
    m_edit.SetWindowText(L"typed");
    m_text = m_edit.GetWindowText();
    m_secondUpdate = UpdateData(FALSE) != FALSE;
    TimedDialog::OnEndTimer();
  }

  ProbeEdit m_edit;
  HWND m_editWindow = nullptr;
  CWnd* m_boundObject = nullptr;
  LRESULT m_probe = 0;
  std::wstring m_text;
  bool m_secondUpdate = false;

 private:
  int m_boundId;
};

TEST(FrameworkDialog, DataExchangeSubclassesTheControlById) {
  const std::vector<DWORD> dialogTemplate = TestTemplate();
  ExchangeDialog dialog(kEditId);
  dialog.InitModalIndirect(framework::AsDialogTemplate(dialogTemplate));
  ASSERT_EQ(8, dialog.DoModal());

  EXPECT_EQ(&dialog.m_edit, dialog.m_boundObject);
  EXPECT_EQ(42, dialog.m_probe);
  EXPECT_EQ(1, dialog.m_edit.m_setTextCalls);
  EXPECT_EQ(L"typed", dialog.m_text) << "Default() reached the edit control";
  EXPECT_TRUE(dialog.m_secondUpdate) << "a bound control is left bound";
  EXPECT_EQ(nullptr, dialog.m_edit.GetSafeHwnd()) << "unbound when its window went";
}

TEST(FrameworkDialog, DataExchangeWithAMissingControlFails) {
  const std::vector<DWORD> dialogTemplate = TestTemplate();
  // No control in the template has this id. The dialog still opens and runs until its timer ends
  // it with 8, while UpdateData reports the failed binding.
  ExchangeDialog dialog(4321);
  dialog.InitModalIndirect(framework::AsDialogTemplate(dialogTemplate));
  ASSERT_EQ(8, dialog.DoModal());

  EXPECT_FALSE(dialog.m_secondUpdate);
  EXPECT_EQ(nullptr, dialog.m_boundObject);
}

// Modeless dialogs: bound before their first messages (WM_CREATE reaches the
// map), EndDialog hides them, the object's destruction destroys the window.
class ModelessDialog : public CDialog {
 public:
  std::vector<std::string> m_calls;

 protected:
  int OnCreate(LPCREATESTRUCT createStruct) {
    m_calls.push_back("create");
    // The base result is passed on, because an answer of -1 to WM_CREATE makes the creation fail.
    return CDialog::OnCreate(createStruct);
  }
  BOOL OnInitDialog() override {
    m_calls.push_back("init");
    return CDialog::OnInitDialog();
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ModelessDialog, CDialog)
  ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(FrameworkDialog, ModelessDialogSeesCreateAndEndDialogHidesIt) {
  const std::vector<DWORD> dialogTemplate = TestTemplate();
  HWND window = nullptr;
  {
    ModelessDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(framework::AsDialogTemplate(dialogTemplate)));
    // Copied out because the handle is tested again after the object has been destroyed.
    window = dialog.GetSafeHwnd();
    const std::vector<std::string> expected = {"create", "init"};
    EXPECT_EQ(expected, dialog.m_calls);
    EXPECT_TRUE(::IsWindowVisible(window));

    // There is no modal loop to leave here, so the result is only stored and the window hidden; it
    // exists until the end of this scope.
    dialog.EndDialog(4);
    EXPECT_TRUE(::IsWindow(window));
    EXPECT_FALSE(::IsWindowVisible(window));
    EXPECT_EQ(4, dialog.GetModalResult());
  }
  EXPECT_FALSE(::IsWindow(window));
}

}  // namespace

namespace {

// The dialog manager's centring after OnInitDialog: a hidden, unowned dialog
// that OnInitDialog left in place is centred; one it moved stays.
class PlacedDialog : public CDialog {
 public:
  explicit PlacedDialog(bool moveInInit) : m_moveInInit(moveInInit) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The zero width and height are ignored because of SWP_NOSIZE. Any position other than the
    // template's would do to mark the dialog as moved.
    if (m_moveInInit) SetWindowPos(nullptr, 3, 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return TRUE;
  }

 private:
  bool m_moveInInit;
};

TEST(FrameworkDialog, UnmovedHiddenDialogIsCentredAfterInit) {
  const std::vector<DWORD> dialogTemplate = TestTemplate(0);  // hidden, at (0, 0)
  for (bool moveInInit : {false, true}) {
    PlacedDialog dialog(moveInInit);
    ASSERT_TRUE(dialog.CreateIndirect(framework::AsDialogTemplate(dialogTemplate)));
    CRect window;
    dialog.GetWindowRect(&window);
    if (moveInInit) {
      EXPECT_EQ(CPoint(3, 4), window.TopLeft());
    } else {
      // The work area of the monitor the dialog is on leaves out the taskbar, so the full screen
      // size would give a different centre.
      MONITORINFO monitor{};
      monitor.cbSize = sizeof(monitor);
      ::GetMonitorInfoW(::MonitorFromWindow(dialog.GetSafeHwnd(), MONITOR_DEFAULTTONEAREST), &monitor);
      const CRect work(monitor.rcWork);
      // Half of the free space goes to each side: a work area from 0 to 1024 and a window 300 wide
      // give (1024 - 300) / 2 = 362. The division drops a fraction, so the expected value must be
      // rounded the same way as the centring itself.
      EXPECT_EQ(work.left + (work.Width() - window.Width()) / 2, window.left);
      EXPECT_EQ(work.top + (work.Height() - window.Height()) / 2, window.top);
    }
  }
}

// A modeless dialog owned by a modal one, as a hosted window is: messages to
// its controls go through its own PreTranslateMessage and its keyboard
// interface inside the owner's modal loop.
class OwnedDialog : public CDialog {
 public:
  BOOL PreTranslateMessage(MSG* msg) override {
    // Recorded before the Escape check, so a swallowed Escape is listed too.
    if (msg->message == WM_KEYDOWN) m_keys.push_back(static_cast<UINT>(msg->wParam));
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return TRUE;
    return CDialog::PreTranslateMessage(msg);
  }
  // Counts without calling the base class, which would end the dialog; it stays open and can take
  // further keys. OnCancel does the same.
  void OnOK() override { ++m_oks; }
  void OnCancel() override { ++m_cancels; }

  std::vector<UINT> m_keys;
  int m_oks = 0;
  int m_cancels = 0;
};

class OwnerDialog : public TimedDialog {
 public:
  explicit OwnerDialog(const std::vector<DWORD>& ownedTemplate)
      : TimedDialog(6), m_ownedTemplate(ownedTemplate) {}

  BOOL OnInitDialog() override {
    TimedDialog::OnInitDialog();
    // As in KeyboardDialog, the inherited short timer is replaced by a longer one that starts
    // after the keys are posted.
    KillTimer(kEndTimer);
    // By the time OnInitDialog runs, the owner's window exists, so it can own the new one.
    m_created = m_owned.CreateIndirect(framework::AsDialogTemplate(m_ownedTemplate), this);
    HWND edit = m_owned.GetDlgItemHandle(kEditId);
    // Escape goes first. Were it not swallowed, it would show up in m_cancels, and the Enter after
    // it shows that the dialog still takes keys.
    for (UINT key : {VK_ESCAPE, VK_RETURN}) {
      ::PostMessageW(edit, WM_KEYDOWN, key, 1);
      ::PostMessageW(edit, WM_KEYUP, key, 0xC0000001);
    }
    SetTimer(kEndTimer, 200);
    return TRUE;
  }

  // A reference, not a copy: the test's vector has to outlive this dialog.
  const std::vector<DWORD>& m_ownedTemplate;
  OwnedDialog m_owned;
  BOOL m_created = FALSE;
};

TEST(FrameworkDialog, OwnedModelessDialogGetsItsKeysInTheOwnersModalLoop) {
  const std::vector<DWORD> ownerTemplate = TestTemplate();
  const std::vector<DWORD> ownedTemplate = TestTemplate();
  OwnerDialog owner(ownedTemplate);
  owner.InitModalIndirect(framework::AsDialogTemplate(ownerTemplate));

  // 6 is the timer's result. IDOK or IDCANCEL would mean that a key had ended the owner's run.
  EXPECT_EQ(6, owner.DoModal()) << "neither key reached the owner";
  EXPECT_TRUE(owner.m_created);
  const std::vector<UINT> expectedKeys = {VK_ESCAPE, VK_RETURN};
  EXPECT_EQ(expectedKeys, owner.m_owned.m_keys);
  EXPECT_EQ(0, owner.m_owned.m_cancels) << "Escape was swallowed";
  EXPECT_EQ(1, owner.m_owned.m_oks) << "Enter ran the owned dialog's default button";
  EXPECT_EQ(nullptr, owner.m_owned.GetSafeHwnd()) << "destroyed with its owner";
}

// The same pair, the owner holding no controls of its own and handing its
// activation on to the owned dialog, as the skin window does: whatever
// activates the owner, the owned dialog becomes active with the focus on its
// control that last had it; during a move loop the hand-over waits for the
// loop's end; keys that arrive addressed to the owner reach that control and
// the owned dialog's keyboard interface, never the owner's.
std::vector<DWORD> EmptyTemplate() {
  // The template gets no items, so the owner has no control of its own that could take the focus.
  DialogTemplate dialogTemplate;
  dialogTemplate.style = WS_POPUP | WS_BORDER | DS_SETFONT | WS_VISIBLE;
  dialogTemplate.font = framework::ShellDialogFont();
  dialogTemplate.cx = 220;
  dialogTemplate.cy = 120;
  dialogTemplate.title = u"Framework test owner";
  return framework::WriteAlignedTemplate(dialogTemplate);
}

// Works through a fixed series of steps on its own timer and stores what it sees in members,
// because both windows are gone when the test compares the values.
class HandingOverOwner : public TimedDialog {
 public:
  explicit HandingOverOwner(const std::vector<DWORD>& ownedTemplate)
      : TimedDialog(6), m_ownedTemplate(ownedTemplate) {}

  BOOL OnInitDialog() override {
    TimedDialog::OnInitDialog();
    // The inherited timer would end the run after 20 ms, before the first step at 50 ms.
    KillTimer(kEndTimer);
    m_created = m_owned.CreateIndirect(framework::AsDialogTemplate(m_ownedTemplate), this);
    HandActivationTo(&m_owned);
    // Not the first tab stop: the one the player went to.
    m_otherButton = m_owned.GetDlgItemHandle(kOtherButtonId);
    m_owned.GotoDlgCtrl(m_owned.GetDlgItem(kOtherButtonId));
    SetTimer(kStepTimer, 50);
    return TRUE;
  }

  // Each step acts, and the next one, a tick later, looks at the result.
  void OnStep() {
    HWND owned = m_owned.GetSafeHwnd();
    // The counter moves on as the case is chosen, so each tick runs one step: activate, look and
    // start a move, look and end the move, look and post keys, then collect the results and
    // finish.
    switch (m_step++) {
      case 0:
        ::SetActiveWindow(m_hWnd);
        // The owner is still active right after the call; the hand-over comes later, through the
        // message loop, and the next step sees it.
        m_activeRightAfter = ::GetActiveWindow() == m_hWnd;
        break;
      case 1:
        m_activeAfterActivation = ::GetActiveWindow();
        m_focusAfterActivation = ::GetFocus();
        // A drag of the owner: its move loop keeps the activation.
        SendMessage(WM_ENTERSIZEMOVE);
        ::SetActiveWindow(m_hWnd);
        break;
      case 2:
        m_activeDuringMove = ::GetActiveWindow();
        // The move loop is only imitated by its two messages, with no mouse drag behind them. This
        // one lets the waiting hand-over go ahead, which the next step checks.
        SendMessage(WM_EXITSIZEMOVE);
        break;
      case 3:
        m_activeAfterMove = ::GetActiveWindow();
        m_focusAfterMove = ::GetFocus();
        // Keys that were queued for the owner before it handed over.
        ::SetFocus(m_owned.GetDlgItemHandle(kEditId));
        ::PostMessageW(m_hWnd, WM_CHAR, L'x', 1);
        ::PostMessageW(m_hWnd, WM_KEYDOWN, VK_RETURN, 1);
        ::PostMessageW(m_hWnd, WM_KEYUP, VK_RETURN, 0xC0000001);
        ::SetActiveWindow(m_hWnd);
        break;
      default:
        // One tick after the keys were posted to the owner, the character should be in the owned
        // dialog's edit box, which had been given the focus before.
        m_editText = m_owned.GetDlgItemText(kEditId);
        m_activeAtEnd = ::GetActiveWindow();
        // Kept for the comparisons after the run, when the window has been destroyed; from then on
        // the value serves only to be compared.
        m_ownedWindow = owned;
        KillTimer(kStepTimer);
        EndDialog(6);
        break;
    }
  }

  // Counts without ending the run, so an Enter that went to the owner by mistake would show as 1
  // and the remaining steps would still finish.
  void OnOK() override { ++m_ownerOks; }

  static constexpr UINT_PTR kStepTimer = 78;
  const std::vector<DWORD>& m_ownedTemplate;
  OwnedDialog m_owned;
  BOOL m_created = FALSE;
  int m_step = 0;
  bool m_activeRightAfter = false;
  HWND m_activeAfterActivation = nullptr;
  HWND m_focusAfterActivation = nullptr;
  HWND m_activeDuringMove = nullptr;
  HWND m_activeAfterMove = nullptr;
  HWND m_focusAfterMove = nullptr;
  HWND m_activeAtEnd = nullptr;
  HWND m_ownedWindow = nullptr;
  HWND m_otherButton = nullptr;
  std::wstring m_editText;
  int m_ownerOks = 0;

 protected:
  // This class's map is searched before TimedDialog's, so the base OnTimer no longer sees any
  // tick. Ending the run is therefore up to the last step.
  void OnTimer(UINT_PTR id) {
    if (id == kStepTimer) OnStep();
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HandingOverOwner, TimedDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(FrameworkDialog, OwnerThatBecomesActiveHandsTheFocusToItsOwnedDialog) {
  const std::vector<DWORD> ownerTemplate = EmptyTemplate();
  const std::vector<DWORD> ownedTemplate = TestTemplate();
  HandingOverOwner owner(ownedTemplate);
  owner.InitModalIndirect(framework::AsDialogTemplate(ownerTemplate));

  EXPECT_EQ(6, owner.DoModal());
  ASSERT_TRUE(owner.m_created);
  EXPECT_TRUE(owner.m_activeRightAfter) << "the owner was activated at first";
  EXPECT_EQ(owner.m_ownedWindow, owner.m_activeAfterActivation) << "then the owned dialog took over";
  // Checked first because two null handles would compare equal below, and a missing button would
  // look like a restored focus.
  ASSERT_NE(nullptr, owner.m_otherButton);
  EXPECT_EQ(owner.m_otherButton, owner.m_focusAfterActivation)
      << "with the focus where it was";
  EXPECT_NE(owner.m_ownedWindow, owner.m_activeDuringMove) << "not during the owner's move loop";
  EXPECT_EQ(owner.m_ownedWindow, owner.m_activeAfterMove) << "but once it ended";
  EXPECT_EQ(owner.m_otherButton, owner.m_focusAfterMove);

  EXPECT_EQ(L"x", owner.m_editText) << "a character addressed to the owner";
  EXPECT_EQ(owner.m_ownedWindow, owner.m_activeAtEnd);
  EXPECT_EQ(1, owner.m_owned.m_oks) << "Enter addressed to the owner ran the owned dialog's default button";
  EXPECT_EQ(0, owner.m_ownerOks) << "and not the owner's";
  // Only the Enter is listed: the x was posted as WM_CHAR, and OwnedDialog records WM_KEYDOWN
  // alone.
  const std::vector<UINT> expectedKeys = {VK_RETURN};
  EXPECT_EQ(expectedKeys, owner.m_owned.m_keys) << "through the owned dialog's PreTranslateMessage";
}

}  // namespace
