// The launcher's look in one place: its colours and the few ways surfaces are
// painted (raised bronze rims, recessed dark panels, bone, embers), shared by
// the skin, the buttons and the icon so that they read as one set.
#pragma once

#include <cmath>

#include "canvas.h"
#include "noise.h"

namespace artwork {
namespace palette {

inline const Color kBronze = Rgb(146, 106, 58);
inline const Color kBronzeLight = Rgb(240, 206, 136);
inline const Color kBronzeDark = Rgb(48, 31, 15);
inline const Color kBone = Rgb(234, 222, 196);
inline const Color kBoneShadow = Rgb(138, 120, 92);
inline const Color kEmber = Rgb(255, 118, 24);
inline const Color kEmberBright = Rgb(255, 200, 96);
inline const Color kEmberDeep = Rgb(132, 26, 8);
inline const Color kSlate = Rgb(34, 36, 44);
inline const Color kSlateDark = Rgb(19, 20, 26);
inline const Color kInset = Rgb(10, 11, 15);
inline const Color kOutline = Rgb(6, 5, 6);

}  // namespace palette

// Polished metal: dark to light with the lighting, a brushed grain along x.
inline Color Metal(Color base, float lighting, Vec2 p, std::uint32_t seed = 7) {
  float grain = ValueNoise(p.x * 0.25f, p.y * 3.0f, 1.0f, seed) - 0.5f;
  Color c = lighting >= 0 ? Mix(base, palette::kBronzeLight, lighting * 0.85f)
                          : Mix(base, palette::kBronzeDark, -lighting * 0.9f);
  return Shade(c, grain * 0.12f);
}

// A raised rim `width` pixels wide on the inside of a shape's outline: lit
// on its outer slope where that faces the light, on its inner slope where it
// faces away.
template <typename Distance>
void PaintRim(Canvas& canvas, const Rect& bounds, Distance&& distance, float width, Color base = palette::kBronze) {
  auto ring = [&](Vec2 p) { float d = distance(p); return std::max(d, -d - width); };
  canvas.FillShape(bounds, ring, [&](Vec2 p, float) {
    float d = distance(p);
    float t = Clamp01(-d / width);                   // 0 at the outer edge, 1 at the inner
    float slope = std::cos(t * 3.14159265f);         // outer slope faces out, inner slope faces in
    float light = Lighting(distance, p) * slope;
    float crest = 1 - std::fabs(t - 0.45f) * 3.0f;  // a bright line along the top of the rim
    Color c = Metal(Shade(base, -0.18f), light, p);
    c = Shade(c, std::max(crest, 0.0f) * 0.22f);
    // Dark hairlines at both edges separate the rim from what it borders.
    float edge = std::min(-d, d + width);
    if (edge < 1.0f) c = Mix(palette::kOutline, c, Clamp01(edge));
    return c;
  });
}

// A recessed panel: flat dark floor whose inner walls take the light on the
// far side (bottom right) and shade on the near side, plus a faint stone
// texture so large areas are not flat.
template <typename Distance>
void PaintInset(Canvas& canvas, const Rect& bounds, Distance&& distance, Color floor = palette::kInset,
                float wall = 5.0f, std::uint32_t seed = 11) {
  canvas.FillShape(bounds, distance, [&](Vec2 p, float d) {
    float texture = FractalNoise(p.x, p.y, 24.0f, 4, seed) - 0.5f;
    Color c = Shade(floor, texture * 0.1f);
    float t = Clamp01(-d / wall);
    if (t < 1) {
      float light = -Lighting(distance, p);
      c = Shade(c, light * (1 - t) * 0.22f);
      c = Shade(c, -(1 - t) * (1 - t) * 0.55f);  // contact shadow right under the edge
    }
    return c;
  });
}

// A soft round spark, as rising from a fire.
inline void PaintEmber(Canvas& canvas, Vec2 center, float radius, float strength) {
  Rect bounds{static_cast<int>(center.x - radius * 3) - 1, static_cast<int>(center.y - radius * 3) - 1,
              static_cast<int>(center.x + radius * 3) + 2, static_cast<int>(center.y + radius * 3) + 2};
  canvas.Draw(bounds, [&](Vec2 p) {
    float d = Length(p - center);
    float core = Clamp01(1 - d / radius);
    float halo = Clamp01(1 - d / (radius * 3));
    Color c = Mix(palette::kEmber, palette::kEmberBright, core);
    return WithAlpha(c, Clamp01((core * 0.9f + halo * halo * 0.45f) * strength));
  });
}

}  // namespace artwork
