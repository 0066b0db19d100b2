// The Marrowkick crest: a ball over two crossed bones in a bronze ring. It
// crowns the skin and, drawn small, is the program's icon.
#pragma once

#include "canvas.h"

namespace artwork {

struct EmblemDetail {
  bool bones = true;      // small icons leave the bones out
  bool rivets = true;
  float outline = 1.5f;   // dark line around the parts, in pixels
  float rim = 0.15f;      // the ring's width in radii; small icons need a bolder one
};

// Paints the crest centred on `center`, its ring `radius` pixels wide.
void PaintEmblem(Canvas& canvas, Vec2 center, float radius, const EmblemDetail& detail);

// Distance to a bone from a to b: a shaft `width` thick with two knuckles at
// each end.
float BoneDistance(Vec2 p, Vec2 a, Vec2 b, float width);

}  // namespace artwork
