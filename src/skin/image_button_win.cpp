#include "skin/image_button_win.h"

#include <commctrl.h>

#include "skin/frame_strip.h"

BEGIN_MESSAGE_MAP(CZuButton, CButton)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEHOVER()
  ON_WM_MOUSELEAVE()
  ON_WM_ERASEBKGND()
  ON_WM_KEYDOWN()
  ON_MESSAGE(WM_UPDATEUISTATE, &CZuButton::OnUpdateUiState)
END_MESSAGE_MAP()

namespace {

// A dotted rectangle one pixel inside `frame`, its dots alternately black and
// white so that it shows over any artwork. Drawn solid, not inverted: the
// keyed pixels keep what is under them, so an inverted cue drawn twice would
// cancel itself there.
void DrawFocusCue(HDC dc, const RECT& frame) {
  const RECT cue{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
  if (cue.right - cue.left < 2 || cue.bottom - cue.top < 2) return;
  auto dot = [dc, &frame](int x, int y) {
    const bool black = ((x - frame.left + y - frame.top) & 1) == 0;
    ::SetPixelV(dc, x, y, black ? RGB(0, 0, 0) : RGB(255, 255, 255));
  };
  for (int x = cue.left; x < cue.right; ++x) {
    dot(x, cue.top);
    dot(x, cue.bottom - 1);
  }
  for (int y = cue.top + 1; y < cue.bottom - 1; ++y) {
    dot(cue.left, y);
    dot(cue.right - 1, y);
  }
}

}  // namespace

CZuButton::~CZuButton() { m_bmp.m_picture.FreeImage(); }

void CZuButton::SetImage(UINT resourceId, COLORREF colourKey) {
  // A failed load leaves the sizes at 0: the button becomes invisible.
  m_bmp.m_picture.LoadFromResource(resourceId);
  m_bmp.m_nImageWidth = m_bmp.m_picture.m_nWidth;
  m_bmp.m_nImageHeight = m_bmp.m_picture.m_nHeight;
  m_bmp.m_nFrameWidth = skin::StripFrameWidth(m_bmp.m_nImageWidth);
  m_crTransparent = colourKey;

  CRect placement;
  GetWindowRect(&placement);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&placement);
  placement.right = placement.left + m_bmp.m_nFrameWidth;
  placement.bottom = placement.top + m_bmp.m_nImageHeight;
  m_rcPlacement = placement;
  MoveWindow(m_rcPlacement, TRUE);
}

void CZuButton::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  if (drawItem == nullptr) return;
  CDC dc(drawItem->hDC);
  const skin::ButtonFrame frame = skin::ChooseButtonFrame(
      m_bDisabledLook, (drawItem->itemState & ODS_SELECTED) != 0, m_bHover != FALSE);
  m_bmp.DrawFrame(&dc, frame, m_crTransparent);

  const bool cue = ShowsFocusCue(drawItem->itemState);
  if (cue) {
    const RECT whole{0, 0, m_bmp.m_nFrameWidth, m_bmp.m_nImageHeight};
    DrawFocusCue(drawItem->hDC, whole);
  } else if (m_focusCueShown) {
    RepaintUnderneath();
  }
  m_focusCueShown = cue;
}

bool CZuButton::ShowsFocusCue(UINT itemState) const {
  if ((itemState & ODS_FOCUS) == 0 || (itemState & ODS_NOFOCUSRECT) != 0) return false;
  // Not every button control sets ODS_NOFOCUSRECT from its UI state: ask.
  const LRESULT uiState = ::SendMessageW(m_hWnd, WM_QUERYUISTATE, 0, 0);
  return (uiState & UISF_HIDEFOCUS) == 0;
}

void CZuButton::RepaintUnderneath() {
  CWnd* parent = GetParent();
  if (parent == nullptr) return;
  CRect area;
  GetWindowRect(&area);
  parent->ScreenToClient(&area);
  // Invalidated only: the repaint comes after this draw, and redraws the
  // button (without the cue) over the parent's fresh background.
  parent->RedrawWindow(&area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CZuButton::OnMouseMove(UINT, CPoint) {
  if (!m_bTracking) {
    TRACKMOUSEEVENT request{};
    request.cbSize = sizeof(request);
    request.dwFlags = TME_HOVER | TME_LEAVE;
    request.hwndTrack = m_hWnd;
    request.dwHoverTime = 1;
    m_bTracking = ::_TrackMouseEvent(&request);
  }
  Default();
}

void CZuButton::OnLButtonDown(UINT, CPoint) {
  // While the "not available" look is set, a press must not become a click.
  if (m_bDisabledLook == FALSE) Default();
}

void CZuButton::OnMouseHover(UINT, CPoint) {
  // The hover request is spent now; the leave request stays armed.
  m_bHover = TRUE;
  InvalidateRect(nullptr, TRUE);
}

void CZuButton::OnMouseLeave() {
  m_bTracking = FALSE;
  m_bHover = FALSE;
  InvalidateRect(nullptr, TRUE);
}

void CZuButton::OnKeyDown(UINT key, UINT, UINT) {
  // Space presses the button as a click does; the "not available" look
  // swallows it the same way.
  if (key == VK_SPACE && m_bDisabledLook != FALSE) return;
  Default();
}

LRESULT CZuButton::OnUpdateUiState(WPARAM, LPARAM) {
  const LRESULT result = Default();
  // Keyboard cues shown or hidden: the focus cue follows.
  if (::GetFocus() == m_hWnd) InvalidateRect(nullptr, TRUE);
  return result;
}

// Leaves what lies under the button in its device context, so the keyed
// pixels of the frame show it.
BOOL CZuButton::OnEraseBkgnd(CDC*) { return TRUE; }
