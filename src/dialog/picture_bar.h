// A progress bar made of an animated picture control whose width is cut to
// the percentage shown, so that the animation is cut, not squeezed. The
// window half (moving the control, its shown rectangle) is
// dialog/picture_bar_win.h, which the dialog's LauncherView::ResizeProgressBar
// calls; this is the arithmetic.
#pragma once

#include "dialog/launcher_controls.h"

struct PictureBar {
  PictureBar(LauncherControl picture_control, int width) : control(picture_control), full_width(width) {}

  LauncherControl control;
  // The part of the full width shown, 0 to 1.
  float fraction = 1.0f;
  // The width of the control's window rectangle when the bar was created
  // (the width of its picture): the bar's width at 100%.
  int full_width = 0;
};

// fraction = percent / 100, computed in double precision and kept as float.
// `percent` is already clamped to 0..100.
void SetPictureBarPercent(PictureBar& bar, int percent);

// The full width times the fraction, truncated toward zero.
int PictureBarWidth(const PictureBar& bar);
