/*
 * Turns text into line segments with a thickness and answers distance queries on them. The
 * constructor looks each letter up in a fixed table, scales its polylines, slants them and stores
 * the strokes with a bounding box per glyph. Distance and Bounds then read only those stored
 * glyphs, so the text and style are not needed after construction. Characters without a table
 * entry are left out and take no space, both when measuring and when placing.
 */
#include "stroke_font.h"

#include <cmath>
#include <initializer_list>

namespace artwork {
namespace {

using Polyline = std::vector<Vec2>;

// Width and points describe the strokes' centre lines; thickness and letter spacing are added by
// Advance. That is why 'I' can have width 0.
struct GlyphShape {
  char letter;
  float width;  // in cap heights
  std::vector<Polyline> lines;
};

// Coordinates in cap heights: x to the right, y downwards, 0..1 tall.
// Corners are cut at 45 degrees for a carved, angular look.
const std::vector<GlyphShape>& GlyphTable() {
  // There are no lower-case letters, digits or punctuation, and J, Q, X and Z are absent, so new
  // captions may need new entries. The legs of K and R reach 0.64, slightly past their width of
  // 0.62, and so lean into the space before the next letter.
  static const std::vector<GlyphShape> table = {
      {'A', 0.72f, {{{0, 1}, {0.36f, 0}, {0.72f, 1}}, {{0.14f, 0.62f}, {0.58f, 0.62f}}}},
      {'B', 0.62f,
       {{{0, 0.5f}, {0, 0}, {0.45f, 0}, {0.58f, 0.13f}, {0.58f, 0.37f}, {0.45f, 0.5f}, {0, 0.5f}},
        {{0, 0.5f}, {0, 1}, {0.49f, 1}, {0.62f, 0.87f}, {0.62f, 0.63f}, {0.49f, 0.5f}}}},
      {'C', 0.6f,
       {{{0.6f, 0.16f}, {0.44f, 0}, {0.16f, 0}, {0, 0.16f}, {0, 0.84f}, {0.16f, 1}, {0.44f, 1}, {0.6f, 0.84f}}}},
      {'D', 0.62f, {{{0, 0}, {0, 1}, {0.42f, 1}, {0.62f, 0.8f}, {0.62f, 0.2f}, {0.42f, 0}, {0, 0}}}},
      {'E', 0.52f, {{{0.52f, 0}, {0, 0}, {0, 1}, {0.52f, 1}}, {{0, 0.5f}, {0.4f, 0.5f}}}},
      {'F', 0.52f, {{{0.52f, 0}, {0, 0}, {0, 1}}, {{0, 0.5f}, {0.4f, 0.5f}}}},
      {'G', 0.62f,
       {{{0.6f, 0.16f}, {0.44f, 0}, {0.16f, 0}, {0, 0.16f}, {0, 0.84f}, {0.16f, 1}, {0.46f, 1}, {0.62f, 0.84f},
         {0.62f, 0.56f}, {0.34f, 0.56f}}}},
      {'H', 0.62f, {{{0, 0}, {0, 1}}, {{0.62f, 0}, {0.62f, 1}}, {{0, 0.5f}, {0.62f, 0.5f}}}},
      {'I', 0.0f, {{{0, 0}, {0, 1}}}},
      {'K', 0.62f, {{{0, 0}, {0, 1}}, {{0.62f, 0}, {0.04f, 0.56f}}, {{0.22f, 0.4f}, {0.64f, 1}}}},
      {'L', 0.5f, {{{0, 0}, {0, 1}, {0.5f, 1}}}},
      {'M', 0.84f, {{{0, 1}, {0, 0}, {0.42f, 0.58f}, {0.84f, 0}, {0.84f, 1}}}},
      {'N', 0.64f, {{{0, 1}, {0, 0}, {0.64f, 1}, {0.64f, 0}}}},
      {'O', 0.66f,
       {{{0.16f, 0}, {0.5f, 0}, {0.66f, 0.16f}, {0.66f, 0.84f}, {0.5f, 1}, {0.16f, 1}, {0, 0.84f}, {0, 0.16f},
         {0.16f, 0}}}},
      {'P', 0.6f, {{{0, 1}, {0, 0}, {0.46f, 0}, {0.6f, 0.14f}, {0.6f, 0.4f}, {0.46f, 0.54f}, {0, 0.54f}}}},
      {'R', 0.62f,
       {{{0, 1}, {0, 0}, {0.46f, 0}, {0.6f, 0.14f}, {0.6f, 0.4f}, {0.46f, 0.54f}, {0, 0.54f}},
        {{0.3f, 0.54f}, {0.64f, 1}}}},
      {'S', 0.6f,
       {{{0.6f, 0.12f}, {0.48f, 0}, {0.12f, 0}, {0, 0.12f}, {0, 0.38f}, {0.12f, 0.5f}, {0.48f, 0.5f},
         {0.6f, 0.62f}, {0.6f, 0.88f}, {0.48f, 1}, {0.12f, 1}, {0, 0.88f}}}},
      {'T', 0.66f, {{{0, 0}, {0.66f, 0}}, {{0.33f, 0}, {0.33f, 1}}}},
      {'U', 0.62f, {{{0, 0}, {0, 0.84f}, {0.16f, 1}, {0.46f, 1}, {0.62f, 0.84f}, {0.62f, 0}}}},
      {'V', 0.7f, {{{0, 0}, {0.35f, 1}, {0.7f, 0}}}},
      {'W', 0.96f, {{{0, 0}, {0.22f, 1}, {0.48f, 0.42f}, {0.74f, 1}, {0.96f, 0}}}},
      {'Y', 0.66f, {{{0, 0}, {0.33f, 0.5f}, {0.66f, 0}}, {{0.33f, 0.5f}, {0.33f, 1}}}},
      {' ', 0.3f, {}},
  };
  return table;
}

// Returns null for a character that is not in the table; both callers test for it. The pointer
// stays valid because the table is static.
const GlyphShape* FindGlyph(char letter) {
  for (const GlyphShape& glyph : GlyphTable()) {
    if (glyph.letter == letter) return &glyph;
  }
  return nullptr;
}

float Advance(const GlyphShape& glyph, const TextStyle& style) {
  // Centre lines span cap_height - stroke, since the round ends add half a stroke on each side.
  // With cap height 50, stroke 9.5 and tracking 5.5, 'M' advances 0.84 * 40.5 + 9.5 + 5.5 = 49.02
  // and 'I' advances 15. The stroke must be thinner than the cap height.
  return glyph.width * (style.cap_height - style.stroke) + style.stroke + style.tracking;
}

float TextWidth(std::string_view text, const TextStyle& style) {
  float width = 0;
  for (char letter : text) {
    if (const GlyphShape* glyph = FindGlyph(letter)) width += Advance(*glyph, style);
  }
  // Advance adds tracking after every letter, so the last one is taken off again. Slant is not
  // included; Centered adds it separately.
  return text.empty() ? 0 : width - style.tracking;
}

}  // namespace

StrokeText::StrokeText(std::string_view text, Vec2 top_left, const TextStyle& style)
    : half_stroke_(style.stroke * 0.5f), width_(TextWidth(text, style)) {
  float grid = style.cap_height - style.stroke;
  float pen = top_left.x;
  for (char letter : text) {
    const GlyphShape* shape = FindGlyph(letter);
    if (!shape) continue;
    Glyph glyph;
    float min_x = 1e9f, max_x = -1e9f;
    for (const Polyline& line : shape->lines) {
      for (size_t i = 1; i < line.size(); ++i) {
        auto place = [&](Vec2 g) {
          float y = top_left.y + half_stroke_ + g.y * grid;
          // The slant shift is measured up from the text's bottom line, so the feet stay nearly in
          // place while the tops lean right. With slant 0.2 and cap height 50, the upper centre
          // line moves by 0.2 * 45.25 = 9.05 pixels and the lower one by 0.95.
          float x = pen + half_stroke_ + g.x * grid + style.slant * (top_left.y + style.cap_height - y);
          return Vec2{x, y};
        };
        Stroke stroke{place(line[i - 1]), place(line[i])};
        min_x = std::min({min_x, stroke.a.x, stroke.b.x});
        max_x = std::max({max_x, stroke.a.x, stroke.b.x});
        glyph.strokes.push_back(stroke);
      }
    }
    glyph.bounds = {static_cast<int>(std::floor(min_x - half_stroke_)) - 1,
                    static_cast<int>(std::floor(top_left.y)) - 1,
                    static_cast<int>(std::ceil(max_x + half_stroke_)) + 1,
                    static_cast<int>(std::ceil(top_left.y + style.cap_height)) + 1};
    // A space has no strokes and its box is still inverted from the starting values, so it is not
    // stored. The pen moves on below all the same, which produces the gap.
    if (!glyph.strokes.empty()) glyphs_.push_back(glyph);
    pen += Advance(*shape, style);
  }
}

StrokeText StrokeText::Centered(std::string_view text, Vec2 center, const TextStyle& style) {
  // Slanted tops reach further right by slant * cap_height, so that is counted in before halving.
  // "MARROWKICK" in the skin's title style is about 398 pixels wide plus 10 for the slant, and
  // starts near x = 297 when centred on 501.
  float width = TextWidth(text, style) + style.slant * style.cap_height;
  return StrokeText(text, {center.x - width * 0.5f, center.y - style.cap_height * 0.5f}, style);
}

float StrokeText::Distance(Vec2 p) const {
  float best = 1e9f;
  for (const Glyph& glyph : glyphs_) {
    // A glyph's strokes cannot be nearer than its box; skip it when the box
    // is already further away than the best stroke so far.
    float box_dx = std::max({glyph.bounds.left - p.x, 0.0f, p.x - glyph.bounds.right});
    float box_dy = std::max({glyph.bounds.top - p.y, 0.0f, p.y - glyph.bounds.bottom});
    // The skip never changes the result: the box already contains the stroke thickness, and taking
    // off half a stroke more only makes the test more cautious. For a point inside a box the left
    // side is -half_stroke_, the lowest value best can have, so that glyph is always examined.
    if (Length({box_dx, box_dy}) - half_stroke_ > best) continue;
    for (const Stroke& stroke : glyph.strokes) {
      best = std::min(best, sdf::Segment(p, stroke.a, stroke.b) - half_stroke_);
    }
  }
  // Without any stored glyph this is still 1e9, which reads as far outside.
  return best;
}

Rect StrokeText::Bounds(int margin) const {
  // Starts inverted so that the first glyph sets all four sides. A text without strokes returns
  // this inverted box, widened by the margin; 1 << 30 leaves room for that without integer
  // overflow.
  Rect bounds{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
  for (const Glyph& glyph : glyphs_) {
    bounds.left = std::min(bounds.left, glyph.bounds.left);
    bounds.top = std::min(bounds.top, glyph.bounds.top);
    bounds.right = std::max(bounds.right, glyph.bounds.right);
    bounds.bottom = std::max(bounds.bottom, glyph.bounds.bottom);
  }
  return bounds.Inflated(margin);
}

}  // namespace artwork
