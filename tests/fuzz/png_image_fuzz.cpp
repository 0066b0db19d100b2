// Hostile bytes through the skin picture's decoder and the premultiplication.
// Each input is decoded as it is and once more with every chunk's CRC made
// right, so that mutations reach the image data behind the CRC checks.
#include "skin/png_image.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void DecodeAndCheck(const uint8_t* data, size_t size) {
  skin::PngImage image;
  if (skin::DecodePng(data, size, image)) {
    const size_t expected = static_cast<size_t>(image.stride) * image.height;
    if (image.pixels.size() != expected) __builtin_trap();
    skin::PremultiplyAlpha(image);
  }
}

uint32_t ReadBigEndian(const uint8_t* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

std::vector<uint8_t> WithRightCrcs(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(data, data + size);
  size_t offset = 8;  // past the signature
  while (offset + 12 <= file.size()) {
    const size_t length = ReadBigEndian(&file[offset]);
    if (length > file.size() - offset - 12) break;
    const uLong crc = crc32(0, &file[offset + 4], static_cast<uInt>(length + 4));
    uint8_t* stored = &file[offset + 8 + length];
    stored[0] = static_cast<uint8_t>(crc >> 24);
    stored[1] = static_cast<uint8_t>(crc >> 16);
    stored[2] = static_cast<uint8_t>(crc >> 8);
    stored[3] = static_cast<uint8_t>(crc);
    offset += 12 + length;
  }
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodeAndCheck(data, size);
  const std::vector<uint8_t> repaired = WithRightCrcs(data, size);
  DecodeAndCheck(repaired.data(), repaired.size());
  return 0;
}
