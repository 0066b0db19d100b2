// The skin: the launcher's whole background picture, whose alpha channel is
// the window's outline. The dialog's controls lie over it at the places that
// dialog_layout.h gives, so every panel here is cut to those places.
#pragma once

#include "canvas.h"

namespace artwork {

constexpr int kSkinWidth = 800;
constexpr int kSkinHeight = 714;

Canvas PaintSkin();

}  // namespace artwork
