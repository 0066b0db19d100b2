// Capital letters drawn as strokes: no font files are needed to put words on
// the artwork. Each glyph is a few polylines on a cap-height grid; a text is
// the union of round-ended strokes, so it has a distance field like every
// other shape (outlines, bevels and glows come for free).
#pragma once

#include <string_view>
#include <vector>

#include "geometry.h"

namespace artwork {

struct TextStyle {
  float cap_height = 20;  // pixels from the top of the strokes to their bottom
  float stroke = 4;       // stroke width in pixels
  float tracking = 2;     // extra space between letters in pixels
  float slant = 0;        // horizontal shift of the top per pixel of height
};

class StrokeText {
 public:
  // `top_left` is the top-left corner of the first letter's box.
  StrokeText(std::string_view text, Vec2 top_left, const TextStyle& style);
  // The same text with its box centred on `center`.
  static StrokeText Centered(std::string_view text, Vec2 center, const TextStyle& style);

  // Signed distance to the strokes, negative inside.
  float Distance(Vec2 p) const;
  // Pixels covered by the strokes (and `margin` around them).
  Rect Bounds(int margin = 0) const;
  float Width() const { return width_; }

 private:
  struct Stroke {
    Vec2 a;
    Vec2 b;
  };
  struct Glyph {
    std::vector<Stroke> strokes;
    Rect bounds;
  };

  std::vector<Glyph> glyphs_;
  float half_stroke_ = 0;
  float width_ = 0;
};

}  // namespace artwork
