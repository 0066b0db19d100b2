/*
 * Picks which of the four pictures in a button strip to show and copies it pixel by pixel, leaving
 * out those of the key colour. DrawKeyedFrame works out the frame's place with StripFrameWidth and
 * FrameSourceLeft; the number it takes is a ButtonFrame value.
 */
#include "skin/frame_strip.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace skin {

int32_t StripFrameWidth(int32_t strip_width) {
  return strip_width / kStripFrameCount;
}

int32_t FrameSourceLeft(int32_t frame_width, int32_t frame) {
  return frame_width * frame;
}

ButtonFrame ChooseButtonFrame(int32_t disabled_look, bool selected, bool hover) {
  if (disabled_look == 1) return kButtonFrameNotAvailable;
  if (selected) return kButtonFramePressed;
  if (hover) return kButtonFrameHover;
  return kButtonFrameNormal;
}

bool DrawKeyedFrame(const ConstPixelRows& strip, int32_t frame, uint32_t colour_key,
                    const PixelRows& target) {
  if (frame < 0 || frame >= kStripFrameCount || strip.pixels == nullptr ||
      target.pixels == nullptr) {
    return false;
  }
  const int32_t frame_width = StripFrameWidth(strip.width);
  const int32_t source_left = FrameSourceLeft(frame_width, frame);
  const int32_t width = std::min(frame_width, target.width);
  const int32_t height = std::min(strip.height, target.height);
  // The key has red in its lowest byte while a pixel starts with blue, so the key is taken apart
  // and compared by channel.
  const uint8_t key_red = colour_key & 0xFF;
  const uint8_t key_green = (colour_key >> 8) & 0xFF;
  const uint8_t key_blue = (colour_key >> 16) & 0xFF;

  for (int32_t y = 0; y < height; ++y) {
    // A strip 103 wide has frames of 25 columns; frame 2 starts at column 50, byte 200 of the row.
    const uint8_t* source = strip.pixels + static_cast<std::ptrdiff_t>(y) * strip.stride + source_left * 4;
    uint8_t* destination = target.pixels + static_cast<std::ptrdiff_t>(y) * target.stride;
    for (int32_t x = 0; x < width; ++x, source += 4, destination += 4) {
      // The fourth byte is not compared, so a key-coloured pixel is skipped whatever its alpha.
      const bool is_key = source[0] == key_blue && source[1] == key_green && source[2] == key_red;
      if (!is_key) std::memcpy(destination, source, 4);
    }
  }
  return true;
}

}  // namespace skin
