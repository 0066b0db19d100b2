#include "skin/image_button_win.h"

#include <commctrl.h>

#include "skin/frame_strip.h"

BEGIN_MESSAGE_MAP(CZuButton, CButton)
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEHOVER()
  ON_WM_MOUSELEAVE()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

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

// Leaves what lies under the button in its device context, so the keyed
// pixels of the frame show it.
BOOL CZuButton::OnEraseBkgnd(CDC*) { return TRUE; }
