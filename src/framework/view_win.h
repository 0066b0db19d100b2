// CView: a window whose painting is one virtual drawing hook. A class may
// also derive from it only to be an object with that hook (it is never
// created as a window then).
#pragma once

#include <windows.h>

#include "framework/wnd_win.h"

class CView : public CWnd {
 public:
  // Draws the view's content; called with the paint DC on WM_PAINT.
  virtual void OnDraw(CDC* dc) = 0;

 protected:
  void OnPaint();

  DECLARE_MESSAGE_MAP()
};
