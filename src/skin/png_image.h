// The skin picture's decoder: a PNG file in memory becomes rows of pixels in
// the layout of a top-down device-independent bitmap, ready to be copied into a
// DIB section. Only the kinds of image the skin uses are accepted: 8 bits per
// channel, not interlaced, RGBA, palette or RGB. Anything else fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace skin {

struct PngImage {
  int32_t width = 0;
  int32_t height = 0;
  // 32 (blue, green, red, alpha) for RGBA and palette images, 24 (blue, green,
  // red) for RGB images.
  int32_t bits_per_pixel = 0;
  // Bytes per row, padded to a multiple of 4 as a DIB's rows are.
  int32_t stride = 0;
  // stride * height bytes, the top row first.
  std::vector<uint8_t> pixels;
};

// A DIB row's length in bytes for `width` pixels of `bits_per_pixel` bits.
int32_t DibStride(int32_t bits_per_pixel, int32_t width);

// Decodes the PNG datastream `data`. The signature and the CRC of every
// critical chunk are checked. Ancillary chunks are skipped, all but the
// palette's transparency, which is dropped too when its CRC is wrong. The
// alpha comes from the image (a palette image's from its transparency chunk,
// else opaque) and is not premultiplied. On failure `image` is left empty.
bool DecodePng(const uint8_t* data, size_t size, PngImage& image);

// Premultiplies 32-bit blue, green, red, alpha pixels in place: each colour
// byte c becomes c * alpha / 255, truncated; alpha is kept.
void PremultiplyAlpha(uint8_t* pixels, int32_t width, int32_t height, int32_t stride);

// The same over a decoded image; a 24-bit image has no alpha and is unchanged.
void PremultiplyAlpha(PngImage& image);

}  // namespace skin
