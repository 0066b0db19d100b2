// Outlines shared by the buttons and the sockets the skin cuts for them, in
// the coordinates of one button frame.
#pragma once

#include <vector>

#include "geometry.h"

namespace artwork {

constexpr int kStartFrameWidth = 140;
constexpr int kStartFrameHeight = 72;

// The start button's plaque: a long hexagon with pointed ends.
inline const std::vector<Vec2>& StartPlaquePoints() {
  static const std::vector<Vec2> points = {{5, 36}, {24, 7}, {116, 7}, {135, 36}, {116, 65}, {24, 65}};
  return points;
}

inline float StartPlaqueDistance(Vec2 p) { return sdf::Polygon(p, StartPlaquePoints()) - 2.0f; }

}  // namespace artwork
