// The window half of a progress bar made of an animated picture control
// (the arithmetic is dialog/picture_bar.h): the control is cut to the bar's
// width, and so is the part of its picture it shows, so the animation is
// cut, not squeezed.
#pragma once

#include <windows.h>

#include "picture_ex/picture_ex_win.h"

// The width of the control's window rectangle: the bar's width at 100%,
// taken when the bar is prepared (right after the control was sized to its
// picture).
int PictureBarFullWidth(const CPictureEx& control);

// Moves the control to `width` pixels (0 or more), keeping its left, top and
// height in its parent's client coordinates, and repaints it; its shown
// rectangle becomes (0, 0, width, height).
void ResizePictureBar(CPictureEx& control, int width);

// One bar of the dialog: its picture control (subclassed by the dialog's
// data exchange) and the full width measured once, when it is prepared.
class CPictureBar {
 public:
  // Loads the animation and plays it, then measures the full width; false
  // when the animation cannot be had (the bar then stays as it is).
  bool Prepare(UINT animation);
  // Cuts the control to `fraction` of its full width.
  void Cut(float fraction);

  CPictureEx m_picture;

 private:
  int m_fullWidth = 0;
};
