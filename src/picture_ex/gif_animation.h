// The decoder behind the animated picture control: a GIF file in memory
// becomes the whole sequence of pictures a viewer sees, each frame already
// composed onto the logical screen the way GIF89a describes (the previous
// frame's disposal applied, transparent pixels leaving what lay below), so the
// animation thread only has to copy one buffer per step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace picture_ex {

struct GifFrame {
  // The whole logical screen, width * height pixels of blue, green, red,
  // alpha; the top row first, rows width * 4 bytes long. Pixels no frame has
  // drawn yet, and pixels cleared by a "restore to background" disposal, are
  // (0, 0, 0, 0); drawn pixels have alpha 255.
  std::vector<uint8_t> pixels;
  // How long the frame stays on screen, from its graphic control extension
  // (hundredths of a second, here in milliseconds); 0 when none is given.
  int32_t delay_ms = 0;
};

struct GifAnimation {
  int32_t width = 0;   // the logical screen's size
  int32_t height = 0;
  std::vector<GifFrame> frames;
};

// Decodes a GIF87a or GIF89a file. Frames that reach beyond the logical screen
// are clipped to it. A file that is damaged, truncated (the trailer is
// required), has no frame or no colour table for a frame, or would take more
// memory than a small control can justify, fails; `animation` is then empty.
bool DecodeGifAnimation(const uint8_t* data, size_t size, GifAnimation& animation);

}  // namespace picture_ex
