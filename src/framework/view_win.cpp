/*
 * Turns WM_PAINT into an OnDraw call with a paint DC.
 */
#include "framework/view_win.h"

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

void CView::OnPaint() {
  CPaintDC dc(this);
  OnDraw(&dc);
}
