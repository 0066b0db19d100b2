#include "dialog/picture_bar.h"

void SetPictureBarPercent(PictureBar& bar, int percent) {
  bar.fraction = static_cast<float>(static_cast<double>(percent) / 100.0);
}

int PictureBarWidth(const PictureBar& bar) {
  return static_cast<int>(static_cast<float>(bar.fullWidth) * bar.fraction);
}
