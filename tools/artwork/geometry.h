// Points, rectangles and signed distance functions for the artwork generator.
// Every shape is described by its signed distance in pixels (negative inside),
// which gives anti-aliased edges, outlines, bevels and glows from one function.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace artwork {

struct Vec2 {
  float x = 0;
  float y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }
inline Vec2 Normalized(Vec2 a) {
  float length = Length(a);
  return length > 0 ? a * (1.0f / length) : Vec2{0, 0};
}
inline Vec2 Rotated(Vec2 a, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {a.x * c - a.y * s, a.x * s + a.y * c};
}

// Pixel rectangle, right and bottom exclusive.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  Vec2 Center() const { return {(left + right) * 0.5f, (top + bottom) * 0.5f}; }
  Rect Inflated(int by) const { return {left - by, top - by, right + by, bottom + by}; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

inline float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
inline float Smoothstep(float edge0, float edge1, float v) {
  float t = Clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Share of a pixel covered by a shape whose edge lies `distance` pixels away.
inline float Coverage(float distance) { return Clamp01(0.5f - distance); }

namespace sdf {

inline float Circle(Vec2 p, Vec2 center, float radius) { return Length(p - center) - radius; }

// Box given by its centre and half size, corners rounded by `radius`.
inline float RoundedBox(Vec2 p, Vec2 center, Vec2 half, float radius) {
  float qx = std::fabs(p.x - center.x) - half.x + radius;
  float qy = std::fabs(p.y - center.y) - half.y + radius;
  float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

inline float RoundedRect(Vec2 p, const Rect& r, float radius) {
  return RoundedBox(p, r.Center(), {r.Width() * 0.5f, r.Height() * 0.5f}, radius);
}

// Unsigned distance to the segment a-b.
inline float Segment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 pa = p - a, ba = b - a;
  float len2 = Dot(ba, ba);
  float h = len2 > 0 ? Clamp01(Dot(pa, ba) / len2) : 0.0f;
  return Length(pa - ba * h);
}

// Stroke of width `width` along a-b with round ends.
inline float Capsule(Vec2 p, Vec2 a, Vec2 b, float width) { return Segment(p, a, b) - width * 0.5f; }

// Closed polygon, either winding; negative inside.
inline float Polygon(Vec2 p, const std::vector<Vec2>& points) {
  float distance = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    Vec2 a = points[j], b = points[i];
    distance = std::min(distance, Segment(p, a, b));
    if (((a.y > p.y) != (b.y > p.y)) && (p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)) {
      inside = !inside;
    }
  }
  return inside ? -distance : distance;
}

inline float Union(float a, float b) { return std::min(a, b); }
inline float Intersect(float a, float b) { return std::max(a, b); }
inline float Subtract(float from, float cut) { return std::max(from, -cut); }
// Ring of the given width centred on the shape's outline.
inline float Outline(float distance, float width) { return std::fabs(distance) - width * 0.5f; }

}  // namespace sdf
}  // namespace artwork
