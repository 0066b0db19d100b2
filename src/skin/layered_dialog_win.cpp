#include "skin/layered_dialog_win.h"

#include <cstdlib>
#include <utility>

#include "framework/app_win.h"
#include "platform/debug_output.h"
#include "resources/resource.h"
#include "services/patch_bridge.h"
#include "skin/dib_image_win.h"
#include "skin/png_image.h"
#include "skin/skin_picture_win.h"

BEGIN_MESSAGE_MAP(CZuLayeredDlg, CDialog)
  ON_WM_CREATE()
  ON_WM_MOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_ERASEBKGND()
  ON_WM_CLOSE()
  ON_WM_SHOWWINDOW()
  ON_MESSAGE(WM_WINDOWPOSCHANGED, &CZuLayeredDlg::OnWindowPosChanged)
END_MESSAGE_MAP()

namespace {

// The module that holds a resource of this type and id: the launcher's own.
HINSTANCE ResourceModuleFor(const wchar_t* type, const wchar_t* name) {
  HINSTANCE module = AfxGetResourceHandle();
  return FindResourceW(module, name, type) ? module : GetModuleHandleW(nullptr);
}

}  // namespace

CZuLayeredDlg::CZuLayeredDlg(HostedDialogFactory makeHostedDialog, SkinPictureSource takePicture)
    : CDialog(IDD_LAYERED_DIALOG, nullptr),
      m_makeHostedDialog(std::move(makeHostedDialog)),
      m_takePicture(std::move(takePicture)) {
  HINSTANCE module = ResourceModuleFor(RT_GROUP_ICON, MAKEINTRESOURCEW(IDR_MAINFRAME));
  // Shared icon from the resources: never destroyed.
  m_hIcon = LoadIconW(module, MAKEINTRESOURCEW(IDR_MAINFRAME));
}

CZuLayeredDlg::~CZuLayeredDlg() {
  HandActivationTo(nullptr);
  m_pLauncherDlg.reset();
}

BOOL CZuLayeredDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) return TRUE;
  return CDialog::PreTranslateMessage(msg);
}

int CZuLayeredDlg::OnCreate(LPCREATESTRUCT createStruct) {
  if (CDialog::OnCreate(createStruct) == -1) return -1;
  // Layered before set-up runs, so the picture can be given to it.
  ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, GetExStyle() | WS_EX_LAYERED);
  return 0;
}

BOOL CZuLayeredDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  PatchBridge& bridge = ThePatchBridge();
  if (bridge.SetLauncherWindowHandle) bridge.SetLauncherWindowHandle(m_hWnd);

  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
  SetWindowText(L"Marrowkick");

  // The artwork on screen first, where the dialog manager would centre it
  // once set-up returns (so it does not: the skin has placed itself); the
  // launcher dialog is then built hidden and shown complete on top of it.
  if (!ShowSkinPicture()) return FALSE;
  CreateLauncherDialog();
  return TRUE;
}

bool CZuLayeredDlg::ShowSkinPicture() {
  skin::PngImage picture;
  const bool taken = m_takePicture ? m_takePicture(picture) : skin::LoadSkinPicture(GetTemplateModule(), picture);
  if (!taken) return false;

  skin::DibImage image;
  if (!image.Assign(picture)) return false;

  BLENDFUNCTION blend{AC_SRC_OVER, 0, 250, AC_SRC_ALPHA};
  POINT source{0, 0};
  SIZE window_size{image.Width(), image.Height()};
  // Shown before it has its picture: a layered window goes on screen only
  // once it has one, so the picture is drawn as the window appears instead
  // of when the window is next exposed. The centred place and the picture's
  // size come in the same call.
  POINT centred = CenteredOrigin(window_size);
  ShowWindow(SW_SHOW);
  {
    skin::DibImage::MemoryDcUse dc(image);
    if (!UpdateLayeredWindow(m_hWnd, nullptr, &centred, &window_size, dc.Get(), &source, RGB(255, 255, 255),
                             &blend, ULW_ALPHA)) {
      // Nothing else happens but the centring; the dialog is still created.
      GetLastError();
      SetWindowPos(nullptr, centred.x, centred.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  // From here on the picture lives only in the system.
  return true;
}

std::unique_ptr<CDialog> CZuLayeredDlg::MakeLauncherDialog() {
  return m_makeHostedDialog ? m_makeHostedDialog() : nullptr;
}

void CZuLayeredDlg::CreateLauncherDialog() {
  m_pLauncherDlg = MakeLauncherDialog();
  if (!m_pLauncherDlg) return;
  // Template 102 is visible; the dialog is shown only once the skin is on
  // screen (OnWindowPosChanged), so that it is put on screen after the skin
  // and lies above it also where no window manager keeps the system's order.
  m_pLauncherDlg->SetCreateHidden(true);
  // The dialog's own initialisation runs inside the creation; the result is
  // not looked at.
  m_pLauncherDlg->CreateModeless(this);
  // The skin holds no controls: whenever it becomes active, the dialog on it
  // takes over, so the keys a player types always reach the dialog's boxes.
  HandActivationTo(m_pLauncherDlg.get());
  if (!m_pLauncherDlg->GetSafeHwnd()) return;
  // The skin was placed before the dialog existed, so no move of the skin
  // has carried the dialog onto its top-left corner yet.
  CRect skin;
  GetWindowRect(&skin);
  m_pLauncherDlg->SetWindowPos(nullptr, skin.left, skin.top, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
  // The skin is already on screen: the show it would wait for is past.
  if (IsWindowVisible()) m_pLauncherDlg->ShowWindow(SW_SHOW);
}

// Enter and Escape never end the launcher: it ends through the dialog's close
// button, WM_CLOSE, a successful launch or the system.
void CZuLayeredDlg::OnOK() {}
void CZuLayeredDlg::OnCancel() {}

void CZuLayeredDlg::OnMove(int x, int y) {
  CDialog::OnMove(x, y);
  if (m_pLauncherDlg && m_pLauncherDlg->GetSafeHwnd()) {
    m_pLauncherDlg->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  }
}

// A press starts the move only once the pointer moves with the button held.
// Started at the press, the move of a plain click would begin after the
// button is up: a window manager, to which Wine hands the move, then never
// sees the release and keeps the keyboard in its move mode.
void CZuLayeredDlg::OnLButtonDown(UINT flags, CPoint point) {
  m_bPressPending = true;
  m_pressPoint = point;
  ::SetCapture(m_hWnd);
  CDialog::OnLButtonDown(flags, point);
}

void CZuLayeredDlg::OnMouseMove(UINT flags, CPoint point) {
  CDialog::OnMouseMove(flags, point);
  if (!m_bPressPending) return;
  if ((flags & MK_LBUTTON) == 0) {
    EndPendingPress();
    return;
  }
  const int dx = point.x - m_pressPoint.x;
  const int dy = point.y - m_pressPoint.y;
  if (std::abs(dx) < ::GetSystemMetrics(SM_CXDRAG) && std::abs(dy) < ::GetSystemMetrics(SM_CYDRAG)) return;
  EndPendingPress();
  // The window catches up with the pointer, then the system's move loop (or
  // the window manager's) takes over as if the caption had been pressed,
  // with the button still down.
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  SetWindowPos(nullptr, window.left + dx, window.top + dy, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
  PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(m_pressPoint.x, m_pressPoint.y));
}

void CZuLayeredDlg::OnLButtonUp(UINT flags, CPoint point) {
  EndPendingPress();
  CDialog::OnLButtonUp(flags, point);
}

void CZuLayeredDlg::EndPendingPress() {
  if (!m_bPressPending) return;
  m_bPressPending = false;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

BOOL CZuLayeredDlg::OnEraseBkgnd(CDC*) { return TRUE; }

void CZuLayeredDlg::OnClose() {
  CDialog::OnClose();
  platform::WriteDebugOutput(L"LayeredDlg::OnClose");
  EndDialog(0);
}

void CZuLayeredDlg::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  // Hidden with the skin at once; shown again only once the skin is on
  // screen (below).
  if (!show && m_pLauncherDlg && m_pLauncherDlg->GetSafeHwnd()) m_pLauncherDlg->ShowWindow(SW_HIDE);
}

LRESULT CZuLayeredDlg::OnWindowPosChanged(WPARAM, LPARAM lParam) {
  const LRESULT result = Default();
  // WM_SHOWWINDOW comes before the skin is on screen; this, after. Showing
  // the dialog here puts it on screen after the skin, so it is drawn above
  // the skin even on an X server without a window manager (under Wine),
  // which stacks windows in the order they appear, with no hide and show
  // again (a hide there waits about 2 s for a window manager's answer).
  const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
  if (position != nullptr && (position->flags & SWP_SHOWWINDOW) != 0 && m_pLauncherDlg &&
      m_pLauncherDlg->GetSafeHwnd() && !m_pLauncherDlg->IsWindowVisible()) {
    m_pLauncherDlg->ShowWindow(SW_SHOW);
  }
  return result;
}
