/*
 * Implements the pixel storage behind the painting templates. Blend and SetPixel multiply colour
 * by alpha on the way in, and Pixel and ToRgba8 divide it out again, so callers deal only in
 * straight colours.
 */
#include "canvas.h"

#include <cmath>

namespace artwork {

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), premultiplied_(static_cast<size_t>(width) * height, Color{0, 0, 0, 0}) {}

// Pixels off the canvas are skipped, a check that Pixel and SetPixel do not make. Half-covering
// white over half-opaque black stores 0.5 with alpha 0.75, which Pixel reads back as 0.67.
void Canvas::Blend(int x, int y, Color color, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  float alpha = Clamp01(color.a * coverage);
  Color& dst = premultiplied_[static_cast<size_t>(y) * width_ + x];
  float keep = 1 - alpha;
  dst.r = color.r * alpha + dst.r * keep;
  dst.g = color.g * alpha + dst.g * keep;
  dst.b = color.b * alpha + dst.b * keep;
  dst.a = alpha + dst.a * keep;
}

Color Canvas::Pixel(int x, int y) const {
  const Color& c = premultiplied_[static_cast<size_t>(y) * width_ + x];
  if (c.a <= 0) return {0, 0, 0, 0};
  return {c.r / c.a, c.g / c.a, c.b / c.a, c.a};
}

// Replaces the pixel, alpha included, instead of layering over it.
void Canvas::SetPixel(int x, int y, Color color) {
  premultiplied_[static_cast<size_t>(y) * width_ + x] = {color.r * color.a, color.g * color.a,
                                                          color.b * color.a, color.a};
}

std::vector<std::uint8_t> Canvas::ToRgba8() const {
  std::vector<std::uint8_t> out(static_cast<size_t>(width_) * height_ * 4);
  auto to_byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      Color c = Pixel(x, y);
      std::uint8_t* o = &out[(static_cast<size_t>(y) * width_ + x) * 4];
      std::uint8_t alpha = to_byte(c.a);
      // Tested after rounding, so an alpha under half a step also drops its colour.
      if (alpha == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      o[0] = to_byte(c.r);
      o[1] = to_byte(c.g);
      o[2] = to_byte(c.b);
      o[3] = alpha;
    }
  }
  return out;
}

}  // namespace artwork
