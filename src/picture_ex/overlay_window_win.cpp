#include "picture_ex/overlay_window_win.h"

#include <utility>

#include "base/owners_win.h"

namespace {

// The control's client area as far as its parents let it show, in screen
// coordinates.
CRect VisibleScreenRect(HWND control) {
  CRect rect;
  ::GetClientRect(control, &rect);
  ::MapWindowPoints(control, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
  HWND desktop = ::GetDesktopWindow();
  for (HWND parent = ::GetAncestor(control, GA_PARENT); parent != nullptr && parent != desktop;
       parent = ::GetAncestor(parent, GA_PARENT)) {
    CRect client;
    ::GetClientRect(parent, &client);
    ::MapWindowPoints(parent, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
    if (!::IntersectRect(&rect, &rect, &client)) return CRect();
  }
  return rect;
}

}  // namespace

COverlayWindow::~COverlayWindow() { Destroy(); }

bool COverlayWindow::Open(HWND control, Painter painter) {
  if (m_hWnd != nullptr && control != m_control) Destroy();
  if (m_hWnd != nullptr) {
    m_painter = std::move(painter);
    Follow();
    return true;
  }
  HWND owner = control != nullptr ? ::GetAncestor(control, GA_ROOT) : nullptr;
  if (owner == nullptr || owner == control) return false;
  m_control = control;
  m_painter = std::move(painter);
  // WS_SYSMENU, which shows nothing on a pop-up without a caption, has Wine
  // hand the pop-up to the window manager, which then keeps it with its
  // owner (a transient of it) and below other programs' windows; an
  // unmanaged (override-redirect) pop-up would stay above them all.
  if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, nullptr, L"", WS_POPUP | WS_SYSMENU, CRect(),
                CWnd::FromHandle(owner), 0)) {
    m_control = nullptr;
    m_painter = nullptr;
    return false;
  }
  CWnd* ownerObject = CWnd::FromHandlePermanent(owner);
  if (ownerObject == nullptr) {
    Destroy();
    return false;
  }
  ownerObject->AddMessageObserver(this);
  m_owner = owner;
  Follow();
  return true;
}

void COverlayWindow::Close() {
  if (m_hWnd != nullptr) ShowNothing();
  m_painter = nullptr;
}

void COverlayWindow::Destroy() {
  ReleaseOwner();
  if (m_hWnd != nullptr) DestroyWindow();
  m_control = nullptr;
  m_painter = nullptr;
  m_shown = CRect();
  m_regionEmpty = false;
}

void COverlayWindow::ReleaseOwner() {
  if (m_owner == nullptr) return;
  // Looked up again: the owner's object may have let go of its window.
  if (CWnd* ownerObject = CWnd::FromHandlePermanent(m_owner)) ownerObject->RemoveMessageObserver(this);
  m_owner = nullptr;
}

void COverlayWindow::PostNcDestroy() {
  // Destroyed with its owner, which destroys the windows it owns first.
  ReleaseOwner();
  m_shown = CRect();
  m_regionEmpty = false;
}

void COverlayWindow::InvalidateControlRect(const RECT& area) {
  if (m_hWnd == nullptr || m_shown.IsRectEmpty()) return;
  CRect part;
  if (!::IntersectRect(&part, &area, &m_shown)) return;
  part.OffsetRect(-m_shown.left, -m_shown.top);
  ::InvalidateRect(m_hWnd, &part, FALSE);
}

void COverlayWindow::Hide() {
  if (::IsWindowVisible(m_hWnd)) {
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  }
  m_shown = CRect();
}

void COverlayWindow::ShowNothing() {
  // Stays mapped (see the header), with a window region of nothing.
  if (::IsWindowVisible(m_hWnd) && !m_regionEmpty) {
    UniqueGdiObject<HRGN> nothing(::CreateRectRgn(0, 0, 0, 0));
    m_regionEmpty = nothing && ::SetWindowRgn(m_hWnd, nothing.Get(), TRUE) != 0;
    // The system owns the region once it is set.
    if (m_regionEmpty) nothing.Detach();
  }
  m_shown = CRect();
}

void COverlayWindow::Follow() {
  if (m_hWnd == nullptr || m_control == nullptr) return;
  if (!::IsWindowVisible(m_control) || (m_owner != nullptr && ::IsIconic(m_owner))) {
    Hide();
    return;
  }
  const CRect screen = m_painter ? VisibleScreenRect(m_control) : CRect();
  const bool mapped = ::IsWindowVisible(m_hWnd) != FALSE;
  if (screen.IsRectEmpty()) {
    ShowNothing();
    return;
  }
  POINT origin{0, 0};
  ::ClientToScreen(m_control, &origin);
  CRect shown = screen;
  shown.OffsetRect(-origin.x, -origin.y);
  CRect placed;
  ::GetWindowRect(m_hWnd, &placed);
  if (mapped && shown == m_shown && placed == screen) return;

  if (m_regionEmpty) {
    ::SetWindowRgn(m_hWnd, nullptr, FALSE);
    m_regionEmpty = false;
  }
  // Nothing was painted while it showed nothing; and what its pixels show
  // moves when its left or top edge moves over the control.
  const bool repaintAll = !mapped || m_shown.IsRectEmpty() || shown.TopLeft() != m_shown.TopLeft();
  m_shown = shown;
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
  if (!mapped) flags |= SWP_SHOWWINDOW;
  ::SetWindowPos(m_hWnd, nullptr, screen.left, screen.top, screen.Width(), screen.Height(), flags);
  if (!mapped) KeepAboveOwner();
  if (repaintAll) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void COverlayWindow::KeepAboveOwner() {
  if (m_hWnd == nullptr || m_owner == nullptr) return;
  // Where the owner lies on top (nothing above it but its own pop-ups), the
  // pop-up goes to the top: Wine restacks an X window only when it becomes
  // the topmost window, and maps it where it was stacked when it was made,
  // so a pop-up made before its owner was raised would stay below it.
  // Elsewhere it goes just above its owner, which Wine does not always do
  // itself when the owner is raised or activated.
  HWND insertAfter = HWND_TOP;
  for (HWND above = ::GetWindow(m_owner, GW_HWNDPREV); above != nullptr; above = ::GetWindow(above, GW_HWNDPREV)) {
    if (::GetWindow(above, GW_OWNER) == m_owner || !::IsWindowVisible(above)) continue;
    insertAfter = ::GetWindow(m_owner, GW_HWNDPREV);
    break;
  }
  if (insertAfter == m_hWnd) return;
  ::SetWindowPos(m_hWnd, insertAfter, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void COverlayWindow::Paint() {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  if (dc == nullptr) return;
  if (m_painter && !m_shown.IsRectEmpty()) {
    // The pop-up's (0, 0) is the control's (m_shown.left, m_shown.top).
    POINT previous{};
    ::SetWindowOrgEx(dc, m_shown.left, m_shown.top, &previous);
    m_painter(dc);
    ::SetWindowOrgEx(dc, previous.x, previous.y, nullptr);
  }
  ::EndPaint(m_hWnd, &paint);
}

LRESULT COverlayWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return TRUE;  // the painter covers the window
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

void COverlayWindow::OnObservedMessage(HWND window, UINT message, WPARAM, LPARAM lParam) {
  if (window != m_owner) return;
  switch (message) {
    case WM_WINDOWPOSCHANGED: {
      // Moved, shown, hidden, minimised or restored; raised or lowered.
      Follow();
      const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (position != nullptr && (position->flags & SWP_NOZORDER) == 0) KeepAboveOwner();
      break;
    }
    case WM_NCDESTROY:
      m_owner = nullptr;
      break;
    default:
      break;
  }
}
