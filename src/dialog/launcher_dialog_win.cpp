#include "dialog/launcher_dialog_win.h"


#include <vector>

#include "config/launcher_properties.h"
#include "dialog/dialog_appearance_win.h"
#include "dialog/language_box_win.h"
#include "dialog/banner_marker.h"
#include "dialog/remembered_id.h"
#include "dialog/picture_bar_win.h"
#include "diagnostics/crash_setup.h"
#include "framework/app_win.h"
#include "framework/message_pump_win.h"
#include "framework/shell_open_win.h"
#include "platform/debug_output.h"
#include "platform/text_encoding.h"
#include "resources/resource.h"
#include "services/game_launch.h"
#include "services/patch_bridge.h"

namespace {
// Posted by the login's or the launch's worker once its reply waits.
constexpr UINT WM_APP_WORKER_REPLY = WM_APP + 1;
}  // namespace

BEGIN_MESSAGE_MAP(CVeRadOvazezevDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_QUERYDRAGICON()
  ON_WM_CLOSE()
  ON_BN_CLICKED(IDOK, &CVeRadOvazezevDlg::OnBnClickedOk)
  ON_CBN_SELCHANGE(IDC_COMBO_LANGUAGE, &CVeRadOvazezevDlg::OnLanguageChanged)
  ON_BN_CLICKED(IDC_BUTTON_CLOSE, &CVeRadOvazezevDlg::OnCloseButton)
  ON_WM_TIMER()
  ON_WM_CTLCOLOR()
  ON_WM_ERASEBKGND()
  ON_COMMAND(IDC_BUTTON_HOME, &CVeRadOvazezevDlg::OnHomeLink)
  ON_COMMAND(IDC_BUTTON_FORUM, &CVeRadOvazezevDlg::OnForumLink)
  ON_COMMAND(IDC_BUTTON_FACEBOOK, &CVeRadOvazezevDlg::OnFacebookLink)
  ON_COMMAND(IDC_BUTTON_TWITTER, &CVeRadOvazezevDlg::OnTwitterLink)
  ON_COMMAND(IDC_BUTTON_YOUTUBE, &CVeRadOvazezevDlg::OnYouTubeLink)
  ON_COMMAND(IDC_BUTTON_REGISTER, &CVeRadOvazezevDlg::OnRegisterLink)
  ON_COMMAND(IDC_STATIC_FORGOT_PASSWORD, &CVeRadOvazezevDlg::OnPasswordLink)
  ON_WM_DESTROY()
  ON_WM_SHOWWINDOW()
  ON_BN_CLICKED(IDC_CHECK_REMEMBER, &CVeRadOvazezevDlg::OnRememberClicked)
  ON_WM_SIZE()
  ON_WM_LBUTTONDOWN()
  ON_WM_SETFOCUS()
  ON_MESSAGE(WM_WINDOWPOSCHANGED, &CVeRadOvazezevDlg::OnWindowPosChanged)
  ON_MESSAGE(WM_APP_WORKER_REPLY, &CVeRadOvazezevDlg::OnWorkerReply)
  ON_MESSAGE(WM_QUERYENDSESSION, &CVeRadOvazezevDlg::OnQueryEndSession)
  ON_MESSAGE(WM_ENDSESSION, &CVeRadOvazezevDlg::OnEndSession)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(CVeRadOvazezevDlg, CDialog)
  ON_EVENT(CVeRadOvazezevDlg, IDC_WEB_BANNER, kDispidDocumentComplete, &CVeRadOvazezevDlg::OnDocumentCompleteBanner)
  ON_EVENT(CVeRadOvazezevDlg, IDC_WEB_NEWS, kDispidDocumentComplete, &CVeRadOvazezevDlg::OnDocumentCompleteNews)
  ON_EVENT(CVeRadOvazezevDlg, IDC_WEB_BANNER, kDispidBeforeNavigate2, &CVeRadOvazezevDlg::OnBeforeNavigate)
  ON_EVENT(CVeRadOvazezevDlg, IDC_WEB_NEWS, kDispidBeforeNavigate2, &CVeRadOvazezevDlg::OnBeforeNavigate)
  ON_EVENT(CVeRadOvazezevDlg, IDC_WEB_BANNER, kDispidNewWindow2, &CVeRadOvazezevDlg::OnNewWindow)
  ON_EVENT(CVeRadOvazezevDlg, IDC_WEB_NEWS, kDispidNewWindow2, &CVeRadOvazezevDlg::OnNewWindow)
  ON_EVENT(CVeRadOvazezevDlg, IDC_WEB_BANNER, kDispidNewWindow3, &CVeRadOvazezevDlg::OnNewWindow)
  ON_EVENT(CVeRadOvazezevDlg, IDC_WEB_NEWS, kDispidNewWindow3, &CVeRadOvazezevDlg::OnNewWindow)
END_EVENTSINK_MAP()

namespace {

// Fires after the dialog's first paint (a timer message comes after the
// paint messages): what nothing on screen waits for starts then; the notice
// pages wait, a tick at a time, while the player's input waits.
constexpr UINT_PTR kAfterFirstPaintTimerId = kPollTimerId + 1;
static_assert(kAfterFirstPaintTimerId != IDT_PATCH_POLL);

// Whether keyboard or mouse input waits in this thread's queue. Asking
// makes Wine read the display's events first: it reads them otherwise only
// when the queue is empty, so a key typed while a timer's message waited
// would come after it.
bool InputWaits() {
  return ::MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_INPUT, MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0;
}

constexpr wchar_t kPasswordCharacter = L'\u25CF';
constexpr int kIdLimit = 16;
constexpr int kPasswordLimit = 12;

}  // namespace

StartServices CVeRadOvazezevDlg::WithWorkers(StartServices services) {
  services.run_on_worker = [this](std::function<void()> job) { return m_workers.Start(std::move(job)); };
  // On the worker: the window's handle was set before any login began, and
  // the hand-over calls this no more once the window abandoned the login,
  // which it does before it is destroyed.
  services.notify_reply = [this] { ::PostMessageW(m_hWnd, WM_APP_WORKER_REPLY, 0, 0); };
  return services;
}

CVeRadOvazezevDlg::CVeRadOvazezevDlg(const framework::DialogResource& resource, LauncherProperties* properties,
                                     LauncherConfig& config, StartServices services)
    : CDialog(resource, nullptr),
      m_resource(resource),
      m_pProperties(properties),
      m_progress(*this, ThePatchBridge(), config),
      m_startCommand(*this, config, properties, WithWorkers(std::move(services))),
      m_windowCommands(*this, properties) {}

CVeRadOvazezevDlg::~CVeRadOvazezevDlg() { m_layout.Restore(); }

BOOL CVeRadOvazezevDlg::CreateModeless(CWnd* skin) {
  // Set once the creation returned: during the initialisation there is no
  // skin to close yet.
  const BOOL created = CDialog::CreateModeless(skin);
  m_pSkinWnd = skin;
  return created;
}

void CVeRadOvazezevDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  for (std::size_t bar = 0; bar < kProgressBarCount; ++bar) {
    DDX_Control(dx, static_cast<int>(kProgressBars[bar].picture), m_bars[bar].m_picture);
  }
  DDX_Control(dx, IDC_WEB_BANNER, m_webBanner);
  DDX_Control(dx, IDC_WEB_NEWS, m_webNews);
  DDX_Control(dx, IDOK, m_btnStart);
  DDX_Control(dx, IDC_BUTTON_CLOSE, m_btnClose);
  DDX_Control(dx, IDC_EDIT_PASSWORD, m_editPassword);
  DDX_Control(dx, IDC_EDIT_ID, m_editId);
  DDX_Control(dx, IDC_STATIC_PASSWORD_LABEL, m_staticPasswordLabel);
  DDX_Control(dx, IDC_STATIC_ID_LABEL, m_staticIdLabel);
  DDX_Control(dx, IDC_COMBO_LANGUAGE, m_comboLanguage);
  DDX_Control(dx, IDC_STATIC_PATCH_MESSAGE, m_staticPatchMessage);
  DDX_Control(dx, IDC_STATIC_CURRENT_PERCENT, m_staticCurrentPercent);
  DDX_Control(dx, IDC_STATIC_TOTAL_PERCENT, m_staticTotalPercent);
  DDX_Control(dx, IDC_STATIC_STATUS, m_staticStatus);
  DDX_Control(dx, IDC_STATIC_BITMAP, m_staticBitmap);
  DDX_Control(dx, IDC_STATIC_VERSION, m_staticVersion);
  DDX_Control(dx, IDC_STATIC_VERSION_LABEL, m_staticVersionLabel);
  DDX_Control(dx, IDC_STATIC_REGISTER, m_staticRegister);
  DDX_Control(dx, IDC_STATIC_HOME, m_staticHome);
  DDX_Control(dx, IDC_BUTTON_HOME, m_btnHome);
  DDX_Control(dx, IDC_BUTTON_FORUM, m_btnForum);
  DDX_Control(dx, IDC_BUTTON_REGISTER, m_btnRegister);
  DDX_Control(dx, IDC_BUTTON_FACEBOOK, m_btnFacebook);
  DDX_Control(dx, IDC_BUTTON_TWITTER, m_btnTwitter);
  DDX_Control(dx, IDC_BUTTON_YOUTUBE, m_btnYouTube);
  DDX_Control(dx, IDC_STATIC_FORUM, m_staticForum);
  DDX_Control(dx, IDC_STATIC_FORGOT_PASSWORD, m_staticForgotPassword);
  DDX_Control(dx, IDC_CHECK_REMEMBER, m_btnRemember);
  DDX_Control(dx, IDC_STATIC_REMEMBER, m_staticRemember);
}

BOOL CVeRadOvazezevDlg::OnInitDialog() {
  InitCrashReporter();
  InstallRuntimeFailureHooks();
  m_progress.SetMarkerPresent(ProbeMarkerFile());

  CDialog::OnInitDialog();
  // No taskbar button of its own (the skin window has it), and on Windows
  // the colour key while the dialog is still hidden: everything painted
  // comes after.
  MakeColourKeyed(this, m_firstShowOrder);

  m_brushKey.CreateSolidBrush(kDialogKeyColour);
  m_layout.Apply(m_resource.dialogTemplate, this, 96.0);
  InitDialogFonts(this, m_fontLabel, m_fontStatus, m_fontLink);

  FillLanguageBox(m_comboLanguage, UserLocaleLanguage());

  m_btnClose.SetImage(IDR_GIF_CLOSE, kColourKeyBlue);
  m_btnStart.SetImage(IDR_GIF_START, kColourKeyBlue);
  m_btnFacebook.SetImage(IDR_GIF_FACEBOOK, kColourKeyMagenta);
  m_btnHome.SetImage(IDR_GIF_HOME, kColourKeyMagenta);
  m_btnForum.SetImage(IDR_GIF_FORUM, kColourKeyMagenta);
  m_btnRegister.SetImage(IDR_GIF_REGISTER, kColourKeyMagenta);
  m_btnTwitter.SetImage(IDR_GIF_TWITTER, kColourKeyMagenta);
  m_btnYouTube.SetImage(IDR_GIF_YOUTUBE, kColourKeyMagenta);

  // Every control the player reaches is bound by now.
  for (const AccessibleControlName& entry : kAccessibleControlNames) {
    if (CWnd* control = CWnd::FromHandlePermanent(GetDlgItemHandle(static_cast<int>(entry.control)))) {
      control->SetAccessibleName(entry.name);
    }
  }

  const bool idRestored = RestoreRememberedId(*this, m_pProperties);
  m_progress.SetStartEnabled(m_progress.IsStartEnabled(), true);

  m_editId.SetLimitText(kIdLimit);
  m_editPassword.SetLimitText(kPasswordLimit);
  m_editPassword.SetPasswordChar(kPasswordCharacter);

  for (std::size_t bar = 0; bar < kProgressBarCount; ++bar) {
    if (!m_bars[bar].Prepare(static_cast<UINT>(kProgressBars[bar].animation))) continue;
    m_progress.AttachBar(bar);
    m_progress.SetBarPercent(bar, 0);
  }

  // The notice pages and the updater start once the dialog is on screen
  // (OnTimer); the poll starts now, as before.
  SetTimer(kAfterFirstPaintTimerId, USER_TIMER_MINIMUM, nullptr);
  SetTimer(kPollTimerId, kPollPeriodMs, nullptr);

  // Something made the dialog visible during its initialisation: that show
  // has gone by.
  if (IsWindowVisible()) m_bOnScreenOnce = true;
  CenterWindow();

  // The caret starts in the login ID box, the first tab stop; with a
  // remembered ID there, in the password box, so that typing does not add
  // to the ID. The skin window hands its activation to this dialog, which
  // then gives the focus back to the control that last had it.
  if (idRestored) {
    GotoDlgCtrl(&m_editPassword);
    return FALSE;
  }
  return TRUE;
}

BOOL CVeRadOvazezevDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

void CVeRadOvazezevDlg::OnPaint() { CDialog::OnPaint(); }
HCURSOR CVeRadOvazezevDlg::OnQueryDragIcon() { return CDialog::OnQueryDragIcon(); }
// Every way the window closes first abandons a login in flight: its
// transfer stops, and its reply starts no client and saves nothing. A
// launch in flight saves nothing either.
void CVeRadOvazezevDlg::OnClose() {
  m_startCommand.Abandon();
  m_windowCommands.OnClose();
}
void CVeRadOvazezevDlg::OnBnClickedOk() { m_startCommand.OnBnClickedOk(); }
// The start command reads the selection when it runs.
void CVeRadOvazezevDlg::OnLanguageChanged() {}
void CVeRadOvazezevDlg::OnCloseButton() {
  m_startCommand.Abandon();
  m_windowCommands.OnCloseButton();
}

LRESULT CVeRadOvazezevDlg::OnWorkerReply(WPARAM, LPARAM) {
  m_startCommand.OnWorkerReply();
  return 0;
}

LRESULT CVeRadOvazezevDlg::OnQueryEndSession(WPARAM, LPARAM) {
  m_startCommand.Abandon();
  return TRUE;
}

LRESULT CVeRadOvazezevDlg::OnEndSession(WPARAM wParam, LPARAM) {
  if (!wParam) return 0;
  m_startCommand.Abandon();
  // The process ends once this returns: the worker gets its bounded time
  // to wipe what it held.
  m_workers.WaitForAll(kWorkerWaitAtEndMs);
  CloseSkinWindow();
  return 0;
}

void CVeRadOvazezevDlg::OnTimer(UINT_PTR id) {
  if (id == kAfterFirstPaintTimerId) {
    m_updater.Start();
    // Again on the timer's next tick while the player's input waits.
    if (!m_noticePagesStart.ShouldRunNow(InputWaits(), GetTickCount64())) return;
    KillTimer(kAfterFirstPaintTimerId);
    m_webBanner.PrepareNoticeHost();
    m_webNews.PrepareNoticeHost();
    m_progress.OpenNoticePages();
    return;
  }
  // The tick's text changes repaint three areas: on screen in one go.
  framework::MarkThreadIdleBeforeRepaint();
  m_progress.OnTimer(static_cast<int>(id));
  CDialog::OnTimer(id);
}

HBRUSH CVeRadOvazezevDlg::OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor) {
  HBRUSH base = CDialog::OnCtlColor(dc, window, ctlColor);
  return LauncherControlBrush(dc, window, ctlColor, base, m_brushKey);
}

BOOL CVeRadOvazezevDlg::OnEraseBkgnd(CDC* dc) { return CDialog::OnEraseBkgnd(dc); }

void CVeRadOvazezevDlg::OnHomeLink() { m_windowCommands.OnLink(LauncherControl::kHomeButton); }
void CVeRadOvazezevDlg::OnForumLink() { m_windowCommands.OnLink(LauncherControl::kForumButton); }
void CVeRadOvazezevDlg::OnFacebookLink() { m_windowCommands.OnLink(LauncherControl::kFacebookButton); }
void CVeRadOvazezevDlg::OnTwitterLink() { m_windowCommands.OnLink(LauncherControl::kTwitterButton); }
void CVeRadOvazezevDlg::OnYouTubeLink() { m_windowCommands.OnLink(LauncherControl::kYouTubeButton); }
void CVeRadOvazezevDlg::OnRegisterLink() { m_windowCommands.OnLink(LauncherControl::kRegisterButton); }
void CVeRadOvazezevDlg::OnPasswordLink() { m_windowCommands.OnLink(LauncherControl::kForgotPasswordLink); }

void CVeRadOvazezevDlg::OnDestroy() {
  m_startCommand.Abandon();
  m_windowCommands.OnDestroy();
}

void CVeRadOvazezevDlg::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  // Every magenta pixel of the dialog is transparent and lets the mouse
  // through to the skin below; the first show has its key from
  // MakeColourKeyed or PutOnScreenWhole.
  if (show && m_bOnScreenOnce) ::SetLayeredWindowAttributes(m_hWnd, kDialogKeyColour, 0, LWA_COLORKEY);
}

LRESULT CVeRadOvazezevDlg::OnWindowPosChanged(WPARAM, LPARAM lParam) {
  const LRESULT result = Default();
  const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
  if (position != nullptr && (position->flags & SWP_SHOWWINDOW) != 0 && !m_bOnScreenOnce) {
    m_bOnScreenOnce = true;
    PutOnScreenWhole(this, m_firstShowOrder);
  }
  return result;
}

void CVeRadOvazezevDlg::OnRememberClicked() { m_windowCommands.OnRememberClicked(); }
void CVeRadOvazezevDlg::OnSize(UINT type, int width, int height) { CDialog::OnSize(type, width, height); }
void CVeRadOvazezevDlg::OnLButtonDown(UINT flags, CPoint point) { CDialog::OnLButtonDown(flags, point); }
void CVeRadOvazezevDlg::OnSetFocus(CWnd* oldWindow) { CDialog::OnSetFocus(oldWindow); }

// The body exists once the document is complete; NavigateComplete2 can come
// before it.
void CVeRadOvazezevDlg::OnDocumentCompleteBanner(IDispatch*, VARIANT*) { m_webBanner.HideScrollBars(); }
void CVeRadOvazezevDlg::OnDocumentCompleteNews(IDispatch*, VARIANT*) { m_webNews.HideScrollBars(); }

void CVeRadOvazezevDlg::OnBeforeNavigate(DISPPARAMS* params) { CancelRefusedNavigation(params); }

void CVeRadOvazezevDlg::OnNewWindow(DISPPARAMS* params) {
  const std::wstring address = CancelNewWindow(params);
  // NewWindow2 names no address: its window is only cancelled.
  if (!address.empty()) m_windowCommands.OnNewWindow(address);
}

// ---- LauncherView ----

void CVeRadOvazezevDlg::SetControlText(LauncherControl control, const std::wstring& text) {
  // The poll sets the percentages and the patch message on every tick; the
  // same text again would only repaint the dialog under it (and, under Wine,
  // rescan the colour-keyed dialog's shape) with nothing changed on screen.
  if (HasControl(control) && ControlText(control) == text) return;
  ::SetDlgItemTextW(m_hWnd, static_cast<int>(control), text.c_str());
}

std::wstring CVeRadOvazezevDlg::ControlText(LauncherControl control) const {
  HWND item = ::GetDlgItem(m_hWnd, static_cast<int>(control));
  if (!item) return {};
  int length = ::GetWindowTextLengthW(item);
  std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
  int copied = ::GetWindowTextW(item, buffer.data(), length + 1);
  return std::wstring(buffer.data(), static_cast<size_t>(copied > 0 ? copied : 0));
}

std::size_t CVeRadOvazezevDlg::ControlTextLength(LauncherControl control) const {
  HWND item = ::GetDlgItem(m_hWnd, static_cast<int>(control));
  int length = item ? ::GetWindowTextLengthW(item) : 0;
  return length > 0 ? static_cast<std::size_t>(length) : 0;
}

platform::SecretWideText CVeRadOvazezevDlg::SecretControlText(LauncherControl control) const {
  HWND item = ::GetDlgItem(m_hWnd, static_cast<int>(control));
  if (!item) return {};
  int length = ::GetWindowTextLengthW(item);
  if (length <= 0) return {};
  // The control copies its text straight into the buffer: no other copy is
  // made on the way.
  platform::SecretWideText text(static_cast<std::size_t>(length));
  int copied = ::GetWindowTextW(item, text.data(), length + 1);
  text.Shorten(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return text;
}

bool CVeRadOvazezevDlg::HasControl(LauncherControl control) const {
  return ::GetDlgItem(m_hWnd, static_cast<int>(control)) != nullptr;
}

std::wstring CVeRadOvazezevDlg::LoadText(LauncherText text) const {
  const wchar_t* resource = nullptr;
  int length = ::LoadStringW(AfxGetResourceHandle(), static_cast<UINT>(text), reinterpret_cast<LPWSTR>(&resource), 0);
  return length > 0 ? std::wstring(resource, static_cast<size_t>(length)) : std::wstring();
}

void CVeRadOvazezevDlg::EnableStartButton(bool enabled) { m_btnStart.EnableWindow(enabled ? TRUE : FALSE); }

bool CVeRadOvazezevDlg::StartButtonHasFocus() const {
  return m_btnStart.GetSafeHwnd() != nullptr && ::GetFocus() == m_btnStart.GetSafeHwnd();
}

void CVeRadOvazezevDlg::MoveFocusTo(LauncherControl control) {
  HWND target = ::GetDlgItem(m_hWnd, static_cast<int>(control));
  if (target) ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
}

void CVeRadOvazezevDlg::SetStartButtonDisabledLook(bool disabled_look) {
  m_btnStart.m_bDisabledLook = disabled_look ? TRUE : FALSE;
  m_btnStart.Invalidate(TRUE);
}

CZuButton* CVeRadOvazezevDlg::ImageButton(LauncherControl button) {
  switch (button) {
    case LauncherControl::kStartButton: return &m_btnStart;
    case LauncherControl::kCloseButton: return &m_btnClose;
    case LauncherControl::kHomeButton: return &m_btnHome;
    case LauncherControl::kForumButton: return &m_btnForum;
    case LauncherControl::kRegisterButton: return &m_btnRegister;
    case LauncherControl::kFacebookButton: return &m_btnFacebook;
    case LauncherControl::kTwitterButton: return &m_btnTwitter;
    case LauncherControl::kYouTubeButton: return &m_btnYouTube;
    default: return nullptr;
  }
}

void CVeRadOvazezevDlg::SetButtonImage(LauncherControl button, int picture_id, std::uint32_t colour_key) {
  CZuButton* target = ImageButton(button);
  if (!target) return;
  target->SetImage(static_cast<UINT>(picture_id), colour_key);
  // A picture of the same size leaves the button where it was, so nothing
  // would repaint it: show the new picture now.
  target->Invalidate(TRUE);
}

std::optional<int> CVeRadOvazezevDlg::LanguageSelection() const {
  int selection = m_comboLanguage.GetCurSel();
  if (selection == CB_ERR) return std::nullopt;
  return selection;
}

bool CVeRadOvazezevDlg::IsRememberTicked() const { return m_btnRemember.GetCheck() == BST_CHECKED; }
void CVeRadOvazezevDlg::SetRememberTicked(bool ticked) { m_btnRemember.SetCheck(ticked ? BST_CHECKED : BST_UNCHECKED); }

void CVeRadOvazezevDlg::CutProgressBar(LauncherControl bar, float fraction) {
  const std::size_t index = ProgressBarOf(bar);
  if (index < kProgressBarCount) m_bars[index].Cut(fraction);
}

void CVeRadOvazezevDlg::NavigatePage(LauncherControl page, const std::wstring& address) {
  CWeb& web = page == LauncherControl::kBannerPage ? m_webBanner : m_webNews;
  NavigateTo(web, address.c_str());
}

void CVeRadOvazezevDlg::OpenLink(const std::wstring& address) {
  // The launcher runs elevated: the player's browser must not, so the link
  // goes to the desktop's shell. That is another process, answering when it
  // will: the call is made on a worker, and the window never waits for it.
  if (!m_workers.Start([address] { framework::OpenThroughDesktopShell(address.c_str()); })) {
    framework::OpenThroughDesktopShell(address.c_str());
  }
}

void CVeRadOvazezevDlg::CloseSkinWindow() {
  if (m_pSkinWnd && m_pSkinWnd->GetSafeHwnd()) m_pSkinWnd->SendMessage(WM_CLOSE);
}

void CVeRadOvazezevDlg::ReleaseLabelFont() { m_fontLabel.DeleteObject(); }
void CVeRadOvazezevDlg::StopPollTimer() { KillTimer(kPollTimerId); }
void CVeRadOvazezevDlg::DefaultClose() { CDialog::OnClose(); }
void CVeRadOvazezevDlg::DefaultDestroy() { CDialog::OnDestroy(); }
void CVeRadOvazezevDlg::EndDialog(int result) { CDialog::EndDialog(result); }
