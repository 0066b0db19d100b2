// The two progress animations shown inside the bars' troughs: 263 x 12
// pixels, a loop of frames in which the surface pattern moves by one period.
#pragma once

#include <vector>

#include "palette_quantizer.h"

namespace artwork {

constexpr int kBarWidth = 263;
constexpr int kBarHeight = 12;
constexpr int kBarFrameDelayCentiseconds = 8;

enum class BarKind { kCurrent, kTotal };

// Frames of kBarWidth * kBarHeight pixels, top row first.
std::vector<std::vector<Rgb8>> PaintProgressFrames(BarKind kind);

}  // namespace artwork
