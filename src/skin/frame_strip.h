// The arithmetic of an image button's picture strip: four equal frames side by
// side (normal, hover, pressed, not available), which frame a draw shows, and
// the colour-key copy of one frame onto what is already on screen. Pure
// functions over 32-bit pixel rows, so the window code only moves bitmaps.
#pragma once

#include <cstdint>

namespace skin {

constexpr int32_t kStripFrameCount = 4;

enum ButtonFrame : int32_t {
  kButtonFrameNormal = 0,
  kButtonFrameHover = 1,
  kButtonFramePressed = 2,
  kButtonFrameNotAvailable = 3,
};

// One frame's width: the strip's width / 4, truncated, so up to three columns
// at the strip's right edge are never shown.
int32_t StripFrameWidth(int32_t strip_width);

// The first strip column of `frame`.
int32_t FrameSourceLeft(int32_t frame_width, int32_t frame);

// The frame a draw shows. The not-available look applies only when the flag
// is exactly 1; it wins over a press, which wins over hover.
ButtonFrame ChooseButtonFrame(int32_t disabled_look, bool selected, bool hover);

// Rows of 32-bit pixels, bytes blue, green, red and a fourth byte; the top row
// first. `stride` is the distance between rows in bytes.
struct PixelRows {
  uint8_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;
};

struct ConstPixelRows {
  const uint8_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;
};

// Draws `frame` (0 to 3) of `strip` at the target's origin, one frame wide and
// the strip's height, clipped to the target. A frame pixel whose blue, green
// and red equal the colour key (a Windows colour value, 0x00BBGGRR) keeps the
// target's pixel; every other frame pixel replaces it, all four bytes. False,
// with the target untouched, when the frame number is out of range or a
// buffer is missing.
bool DrawKeyedFrame(const ConstPixelRows& strip, int32_t frame, uint32_t colour_key,
                    const PixelRows& target);

}  // namespace skin
