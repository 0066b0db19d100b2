// Reduces true-colour pictures to a GIF palette of at most 256 colours by
// median cut. A colour key, when given, keeps an exact palette entry of its
// own that no other pixel is mapped to, so keyed pixels stay keyed and drawn
// pixels never turn into the key.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace artwork {

struct Rgb8 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
};
inline bool operator==(Rgb8 a, Rgb8 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
inline bool operator!=(Rgb8 a, Rgb8 b) { return !(a == b); }

struct Palette {
  std::vector<Rgb8> colors;  // at most 256
};

// One palette for all `images` (frames of one animation share it).
Palette BuildPalette(const std::vector<const std::vector<Rgb8>*>& images, std::optional<Rgb8> key);
// Palette index of every pixel: the key's own entry for key pixels, the
// nearest other entry for the rest.
std::vector<std::uint8_t> MapToPalette(const std::vector<Rgb8>& image, const Palette& palette,
                                       std::optional<Rgb8> key);

}  // namespace artwork
