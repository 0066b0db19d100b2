/*
 * Stores a new text, then has the parent repaint the area behind it, converting the control's
 * screen rectangle to parent coordinates first.
 */
#include "skin/transparent_static_win.h"

BEGIN_MESSAGE_MAP(CZuStatic, CStatic)
  ON_MESSAGE(WM_SETTEXT, &CZuStatic::OnSetText)
END_MESSAGE_MAP()

CZuStatic::~CZuStatic() = default;

LRESULT CZuStatic::OnSetText(WPARAM, LPARAM) {
  const LRESULT result = Default();
  if (CWnd* parent = GetParent()) {
    CRect area;
    GetWindowRect(&area);
    parent->ScreenToClient(&area);
    parent->InvalidateRect(&area, TRUE);
    parent->UpdateWindow();
  }
  return result;
}
