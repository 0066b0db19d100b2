// CZuBmp: the picture strip of an image button, four equal frames side by
// side, and the drawing of one frame with a colour key: frame pixels of the
// key colour leave what is already on the target. It is a view only so that
// it can be embedded in a button as a plain object; it never has a window.
#pragma once

#include <windows.h>

#include "framework/view_win.h"
#include "skin/picture_win.h"

class CZuBmp : public CView {
 public:
  CZuBmp() = default;
  ~CZuBmp() override;

  // Draws `frame` (0 to 3) at the target's origin, one frame wide and the
  // strip's height. Frame pixels equal to `colourKey` (0x00BBGGRR) keep the
  // target's pixel; all others replace it.
  void DrawFrame(CDC* target, int frame, COLORREF colourKey);

  CPicture m_picture;
  int m_nImageWidth = 0;   // the whole strip, in pixels
  int m_nImageHeight = 0;  // the strip, in pixels
  int m_nFrameWidth = 0;   // one frame: m_nImageWidth / 4, truncated

 protected:
  // Never shown as a window: draws nothing.
  void OnDraw(CDC* dc) override;
};
