// A floating-point RGBA picture that the artwork is painted on, shape by
// shape, with source-over blending (kept premultiplied inside, so that glows
// and shadows over transparent areas add up like layers in a paint program).
#pragma once

#include <cstdint>
#include <vector>

#include "geometry.h"

namespace artwork {

// Straight (not premultiplied) colour, each channel 0..1.
struct Color {
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 1;
};

inline Color Rgb(int r, int g, int b, float alpha = 1.0f) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, alpha};
}
inline Color Mix(Color from, Color to, float t) {
  return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}
inline Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }
// Positive amounts lighten towards white, negative ones darken towards black.
inline Color Shade(Color c, float amount) {
  Color target = amount >= 0 ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
  return Mix(c, target, std::fabs(amount));
}
inline Color Scaled(Color c, float factor) {
  return {Clamp01(c.r * factor), Clamp01(c.g * factor), Clamp01(c.b * factor), c.a};
}
inline Color Desaturated(Color c, float amount) {
  float grey = c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
  return Mix(c, {grey, grey, grey, c.a}, amount);
}

class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rect Bounds() const { return {0, 0, width_, height_}; }

  // Source-over of `color` (straight) scaled by `coverage`.
  void Blend(int x, int y, Color color, float coverage = 1.0f);
  // Straight colour of one pixel; transparent pixels read as (0, 0, 0, 0).
  Color Pixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);

  // Calls paint(p) for every pixel centre p of `bounds` (clipped to the
  // canvas) and blends the straight colour it returns; alpha 0 draws nothing.
  template <typename Paint>
  void Draw(const Rect& bounds, Paint&& paint) {
    Rect clipped{std::max(bounds.left, 0), std::max(bounds.top, 0), std::min(bounds.right, width_),
                 std::min(bounds.bottom, height_)};
    for (int y = clipped.top; y < clipped.bottom; ++y) {
      for (int x = clipped.left; x < clipped.right; ++x) {
        Color c = paint(Vec2{x + 0.5f, y + 0.5f});
        if (c.a > 0) Blend(x, y, c, 1.0f);
      }
    }
  }

  // Fills the shape given by `distance(p)`, anti-aliased, with paint(p, d)
  // where d is the signed distance at p.
  template <typename Distance, typename Paint>
  void FillShape(const Rect& bounds, Distance&& distance, Paint&& paint) {
    Draw(bounds, [&](Vec2 p) {
      float d = distance(p);
      float cover = Coverage(d);
      if (cover <= 0) return Color{0, 0, 0, 0};
      Color c = paint(p, d);
      c.a *= cover;
      return c;
    });
  }

  // A soft halo of `color` that fades out over `radius` pixels outside the
  // shape (and is full inside it).
  template <typename Distance>
  void Glow(const Rect& bounds, Distance&& distance, Color color, float radius) {
    Draw(bounds, [&](Vec2 p) {
      float d = std::max(distance(p), 0.0f);
      if (d >= radius) return Color{0, 0, 0, 0};
      float t = 1 - d / radius;
      return WithAlpha(color, color.a * t * t);
    });
  }

  // Eight bits per channel, straight alpha, top row first; transparent pixels
  // are written as (0, 0, 0, 0).
  std::vector<std::uint8_t> ToRgba8() const;

 private:
  int width_;
  int height_;
  std::vector<Color> premultiplied_;
};

// Light from the upper left: returns -1..1 for the outward normal of a shape
// at p (taken from the distance field's gradient).
template <typename Distance>
float Lighting(Distance&& distance, Vec2 p, Vec2 light = {-0.6f, -0.8f}) {
  float dx = distance(Vec2{p.x + 0.5f, p.y}) - distance(Vec2{p.x - 0.5f, p.y});
  float dy = distance(Vec2{p.x, p.y + 0.5f}) - distance(Vec2{p.x, p.y - 0.5f});
  return Dot(Normalized({dx, dy}), Normalized(light));
}

}  // namespace artwork
