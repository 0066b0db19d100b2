#include "dialog/picture_bar.h"

void SetPictureBarPercent(PictureBar& bar, int percent) {
  bar.fraction = static_cast<float>(static_cast<double>(percent) / 100.0);
}

int PictureBarWidth(const PictureBar& bar) {
  // The product is a 32-bit float before the truncation, also in an x87
  // build: the store to memory rounds it.
  const volatile float width = static_cast<float>(bar.full_width) * bar.fraction;
  return static_cast<int>(width);
}
