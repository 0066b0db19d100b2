// Writers for the file formats the launcher's resources hold: PNG (the skin
// and the icon's large image), GIF (button strips and progress animations),
// 24-bit BMP (strips the picture loader reads from BMP files) and ICO.
// Every writer returns false when the file could not be written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "palette_quantizer.h"

namespace artwork {

// `rgba` is width * height pixels of red, green, blue, alpha, top row first.
bool EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba, std::vector<std::uint8_t>& png);
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

// A still GIF89a picture without a transparent index; a colour key keeps its
// exact colour (the launcher itself leaves key pixels undrawn).
bool WriteGif(const std::string& path, int width, int height, const std::vector<Rgb8>& pixels,
              std::optional<Rgb8> key);

// An endlessly looping GIF89a animation of whole frames sharing one palette.
bool WriteGifAnimation(const std::string& path, int width, int height, const std::vector<std::vector<Rgb8>>& frames,
                       int delay_centiseconds);

bool WriteBmp(const std::string& path, int width, int height, const std::vector<Rgb8>& pixels);

struct IconImage {
  int size = 0;                     // width and height in pixels
  std::vector<std::uint8_t> rgba;   // size * size pixels, straight alpha
};
// Images below 256 pixels are stored as 32-bit DIBs with an AND mask, the
// 256-pixel one PNG-compressed.
bool WriteIco(const std::string& path, const std::vector<IconImage>& images);

}  // namespace artwork
