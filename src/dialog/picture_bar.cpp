#include "dialog/picture_bar.h"

float PictureBarFraction(int percent) { return static_cast<float>(static_cast<double>(percent) / 100.0); }

int PictureBarWidth(int full_width, float fraction) {
  // The product is a 32-bit float before the truncation, also in an x87
  // build: the store to memory rounds it.
  const volatile float width = static_cast<float>(full_width) * fraction;
  return static_cast<int>(width);
}
