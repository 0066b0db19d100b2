#include "icon_art.h"

#include "emblem.h"

namespace artwork {

std::vector<IconImage> PaintIconImages() {
  std::vector<IconImage> images;
  for (int size : {16, 32, 48, 256}) {
    Canvas canvas(size, size);
    // Small sizes keep only the ring and a larger ball, which stay legible.
    EmblemDetail detail;
    detail.bones = size >= 32;
    detail.rivets = size >= 48;
    detail.outline = size >= 48 ? 1.5f * size / 48.0f : 0.7f;
    detail.rim = size >= 48 ? 0.15f : 0.2f;
    float radius = size * 0.5f - detail.outline - 0.5f;
    PaintEmblem(canvas, {size * 0.5f, size * 0.5f}, radius, detail);
    images.push_back({size, canvas.ToRgba8()});
  }
  return images;
}

}  // namespace artwork
