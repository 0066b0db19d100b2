#include "progress_art.h"

#include <cmath>

#include "canvas.h"

namespace artwork {
namespace {

Rgb8 ToRgb8(Color c) {
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b)};
}

// Light across the bar's height: a dark edge line, a bright upper band, a
// darker lower half, so the bar reads as a rounded tube.
float TubeShade(int row) {
  static const float kRows[kBarHeight] = {-0.55f, 0.28f, 0.4f, 0.3f, 0.16f, 0.06f,
                                          0.0f,   -0.06f, -0.14f, -0.24f, -0.34f, -0.6f};
  return kRows[row];
}

// CURRENT: green with diagonal stripes that move one period in the loop.
Color CurrentPixel(int x, int y, int frame, int frames) {
  const float period = 16;
  float phase = period * frame / frames;
  float s = std::fmod(x - y * 0.9f - phase + period * 100, period) / period;
  float stripe = Smoothstep(0.0f, 0.08f, s) * (1 - Smoothstep(0.42f, 0.5f, s));
  Color base = Mix(Rgb(0, 150, 80), Rgb(60, 230, 150), stripe * 0.55f);
  return Shade(base, TubeShade(y));
}

// TOTAL: blue with pulses of light running along it.
Color TotalPixel(int x, int y, int frame, int frames) {
  const float period = 36;
  float phase = period * frame / frames;
  float s = std::fmod(x - phase + period * 100, period) / period;
  float pulse = std::pow(std::sin(s * 3.14159265f), 6.0f);
  Color base = Mix(Rgb(22, 104, 170), Rgb(120, 200, 246), pulse * 0.7f);
  float sparkle = (y == 2 || y == 3) ? pulse * 0.25f : 0.0f;
  return Shade(base, TubeShade(y) + sparkle);
}

}  // namespace

std::vector<std::vector<Rgb8>> PaintProgressFrames(BarKind kind) {
  const int frames = kind == BarKind::kCurrent ? 8 : 12;
  std::vector<std::vector<Rgb8>> result;
  for (int f = 0; f < frames; ++f) {
    std::vector<Rgb8> pixels(static_cast<size_t>(kBarWidth) * kBarHeight);
    for (int y = 0; y < kBarHeight; ++y) {
      for (int x = 0; x < kBarWidth; ++x) {
        Color c = kind == BarKind::kCurrent ? CurrentPixel(x, y, f, frames) : TotalPixel(x, y, f, frames);
        // The bar's left end fades into the trough's dark.
        if (x < 2) c = Shade(c, x == 0 ? -0.55f : -0.2f);
        pixels[static_cast<size_t>(y) * kBarWidth + x] = ToRgb8(c);
      }
    }
    result.push_back(std::move(pixels));
  }
  return result;
}

}  // namespace artwork
