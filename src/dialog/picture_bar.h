// A progress bar made of an animated picture control whose width is cut to
// the percentage shown, so that the animation is cut, not squeezed. This is
// the arithmetic, shared by the core (the fraction) and the window half
// (dialog/picture_bar_win.h, the width), which alone knows the bar's full
// width.
#pragma once

// percent / 100, computed in double precision and kept as a 32-bit float.
// `percent` is already clamped to 0..100.
float PictureBarFraction(int percent);

// The full width times the fraction, truncated toward zero.
int PictureBarWidth(int full_width, float fraction);
