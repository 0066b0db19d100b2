/*
 * Draws the launcher's nine button strips, each with four frames side by side, as finished RGB
 * pixels over the skin. PaintButtonStrips gives MakeStrip a name, control, frame size, key colour
 * and painter; MakeStrip runs the painter on a fresh layer per state and flattens that layer onto
 * the skin at the control's place. The painters describe shapes as signed distances, negative
 * inside, and stack them from back to front. The skin has to be complete beforehand: its pixels
 * are baked into the strips, so a changed skin or a moved control needs new strips.
 */
#include "button_art.h"

#include <cmath>
#include <functional>

#include "button_shapes.h"
#include "dialog_layout.h"
#include "materials.h"
#include "stroke_font.h"

namespace artwork {
namespace {

// A pixel of exactly this colour means that the skin shows there. Start and close use blue, the
// link and social buttons magenta.
const Rgb8 kBlueKey{0, 0, 255};
const Rgb8 kMagentaKey{255, 0, 255};

// How a frame differs from the normal one.
struct Look {
  // Negative values darken; LookFor gives 0.14 for hover and -0.16 for pressed.
  float light = 0;      // brightening of faces and symbols
  bool glow = false;    // pointer over: the symbol glows
  // The start plaque moves by all of it, the round buttons and their symbols by half.
  Vec2 offset{0, 0};    // pressed: everything sinks by a pixel
  bool pressed = false;
};

// The normal and the unavailable state both get the default look. What sets the unavailable frame
// apart is done in MakeStrip after painting.
Look LookFor(FrameState state) {
  switch (state) {
    case FrameState::kHover:
      return {0.14f, true, {0, 0}, false};
    case FrameState::kPressed:
      return {-0.16f, false, {1, 1}, true};
    default:
      return {};
  }
}

using FramePainter = std::function<void(Canvas&, FrameState, const Look&)>;

Rgb8 ToRgb8(Color c) {
  // Clamped first, because shading can push a channel outside 0 to 1 and the cast to a byte would
  // wrap. 0.5 becomes 127.5 and rounds to 128.
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b)};
}

// Paints the four frames into separate layers and puts each over the skin
// pixels under the button: pixels the button covers less than half become
// the key, the others are the button's colour over the skin's.
ButtonStrip MakeStrip(const std::string& file_name, int control_id, int frame_width, int frame_height, Rgb8 key,
                      const Canvas& skin, const FramePainter& paint) {
  ButtonStrip strip{file_name, control_id, frame_width * 4, frame_height, key, {}};
  strip.pixels.resize(static_cast<size_t>(strip.width) * strip.height);
  // Only the left and top edges are used; the frame size comes from the caller and should match
  // the control's.
  Rect place = ControlRect(control_id);
  for (int frame = 0; frame < 4; ++frame) {
    // The order of the FrameState values is the order of the frames in the strip.
    FrameState state = static_cast<FrameState>(frame);
    Canvas layer(frame_width, frame_height);
    paint(layer, state, LookFor(state));
    if (state == FrameState::kUnavailable) {
      for (int y = 0; y < frame_height; ++y) {
        for (int x = 0; x < frame_width; ++x) {
          Color c = layer.Pixel(x, y);
          // Greys and darkens the colour but puts the old alpha back, so the button keeps its
          // outline and the same pixels become the key.
          layer.SetPixel(x, y, WithAlpha(Scaled(Desaturated(c, 0.88f), 0.62f), c.a));
        }
      }
    }
    for (int y = 0; y < frame_height; ++y) {
      for (int x = 0; x < frame_width; ++x) {
        Color top = layer.Pixel(x, y);
        // Rows run across all four frames. In the 560-wide start strip, frame 2 at x = 5, y = 1 is
        // pixel 560 + 280 + 5 = 845.
        Rgb8& out = strip.pixels[static_cast<size_t>(y) * strip.width + frame * frame_width + x];
        // A strip pixel is either key or solid, so soft edges are cut at one half; exactly 0.5 is
        // still drawn.
        if (top.a < 0.5f) {
          out = key;
          continue;
        }
        Color under = skin.Pixel(place.left + x, place.top + y);
        // An edge pixel with alpha 0.75 keeps a quarter of the skin's colour, which hides the hard
        // cut of the key. This is why the strip fits only this place on the skin.
        Color c = Mix(under, top, top.a);
        out = ToRgb8(c);
        // Both keys have green 0, so one step of green is enough: (0, 0, 255) becomes (0, 1, 255).
        if (out == key) out.g = 1;  // never draw a pixel that reads as the key
      }
    }
  }
  return strip;
}

Rect FrameBounds(const Canvas& layer) { return layer.Bounds(); }

template <typename Distance>
void PaintOutline(Canvas& layer, Distance&& distance, float width) {
  // Taking the width off the distance grows the shape by that many pixels all round. Painted
  // first, only this margin stays visible once the face covers the rest.
  layer.FillShape(FrameBounds(layer), [&](Vec2 p) { return distance(p) - width; },
                  [&](Vec2, float) { return palette::kOutline; });
}

// The symbol of a round button in bone white, gold while the pointer is over
// it, with a dark outline so it stands off the face.
template <typename Distance>
void PaintSymbol(Canvas& layer, Distance&& distance, const Look& look, Color color = palette::kBone) {
  Rect bounds = FrameBounds(layer);
  // Sampling at p - offset moves the shape by +offset: with (1, 1), pixel (10, 10) shows what
  // stood at (9, 9).
  auto shifted = [&](Vec2 p) { return distance(p - look.offset); };
  if (look.glow) layer.Glow(bounds, shifted, WithAlpha(palette::kEmber, 0.7f), 5.0f);
  layer.FillShape(bounds, [&](Vec2 p) { return shifted(p) - 1.2f; }, [&](Vec2, float) {
    return Rgb(8, 6, 6, 0.9f);
  });
  Color base = look.glow ? palette::kEmberBright : color;
  layer.FillShape(bounds, shifted, [&](Vec2 p, float d) {
    // -d is the depth inside the shape, so the lighting fades from full at the edge to none two
    // pixels in. That makes a bevel with a flat middle.
    float light = Lighting(shifted, p) * (1 - Clamp01(-d / 2.0f));
    return Shade(Shade(base, look.light * 0.5f), light * 0.3f - 0.05f);
  });
}

// A round button: dark outline, bronze rim, face lit from above.
void PaintRoundBase(Canvas& layer, Vec2 center, float radius, float rim, Color face_top, Color face_bottom,
                    const Look& look) {
  // The disc sinks by half a pixel when pressed. Callers must move their symbols by the same half,
  // or the symbol slides on the face.
  Vec2 c = center + look.offset * 0.5f;
  auto disc = [&](Vec2 p) { return sdf::Circle(p, c, radius); };
  Rect bounds = FrameBounds(layer);
  PaintOutline(layer, disc, 1.0f);
  layer.FillShape(bounds, disc, [&](Vec2 p, float) {
    float t = Clamp01((p.y - (c.y - radius)) / (radius * 2));
    Color face = Mix(face_top, face_bottom, t);
    float r = Length(p - c) / radius;
    // Darkens with the square of the distance from the centre: 0.0625 halfway out, 0.25 at the
    // edge.
    face = Shade(face, look.light - r * r * 0.25f);
    // When pressed, a shadow falls from the top edge and ends 0.8 of the radius below it, as if
    // the rim stood above the face.
    if (look.pressed) face = Shade(face, -Clamp01(1 - (p.y - (c.y - radius)) / (radius * 0.8f)) * 0.3f);
    if (look.glow) face = Mix(face, palette::kEmberDeep, Clamp01(1 - r) * 0.45f);
    return face;
  });
  PaintRim(layer, bounds, disc, rim, look.glow ? Shade(palette::kBronze, 0.2f) : palette::kBronze);
}

void PaintStart(Canvas& layer, const Look& look, bool ready) {
  auto plaque = [&](Vec2 p) { return StartPlaqueDistance(p - look.offset); };
  Rect bounds = FrameBounds(layer);
  const float rim = 5;
  PaintOutline(layer, plaque, 1.0f);
  layer.FillShape(bounds, plaque, [&](Vec2 p, float d) {
    // Runs from 0 at y = 10 to 1 at y = 62 and sinks with the plaque. The two colour ramps below
    // meet at 0.45 in the same middle colour, so no seam shows.
    float t = Clamp01((p.y - 10 - look.offset.y) / 52);
    Color face = ready ? (t < 0.45f ? Mix(Rgb(255, 178, 70), Rgb(218, 78, 20), t / 0.45f)
                                    : Mix(Rgb(218, 78, 20), Rgb(92, 18, 8), (t - 0.45f) / 0.55f))
                       : (t < 0.45f ? Mix(Rgb(118, 134, 152), Rgb(60, 70, 86), t / 0.45f)
                                    : Mix(Rgb(60, 70, 86), Rgb(22, 26, 34), (t - 0.45f) / 0.55f));
    // Half is taken off so that the grain darkens as well as lightens. It is sampled without the
    // offset and so stays in place while the plaque sinks.
    float grain = FractalNoise(p.x, p.y, 7.0f, 3, ready ? 51u : 53u) - 0.5f;
    face = Shade(face, look.light + grain * 0.12f);
    // A glassy highlight over the upper half.
    float gloss = Smoothstep(0.5f, 0.0f, t) * Clamp01((-d - rim) / 4);
    face = Shade(face, gloss * 0.16f);
    if (look.pressed) face = Shade(face, -Clamp01(1 - t * 3) * 0.35f);
    return face;
  });
  PaintRim(layer, bounds, plaque, rim, look.glow ? Shade(palette::kBronze, 0.2f) : palette::kBronze);

  TextStyle style = ready ? TextStyle{27, 6.0f, 5.0f, 0.16f} : TextStyle{21, 4.6f, 3.6f, 0.12f};
  // (70, 36) is the middle of the 140 by 72 frame.
  StrokeText text = StrokeText::Centered(ready ? "PLAY" : "START", Vec2{70, 36} + look.offset, style);
  auto letters = [&](Vec2 p) { return text.Distance(p); };
  // The margin of 8 leaves room around the letters for the outline, shadow and glow drawn in these
  // bounds.
  Rect text_bounds = text.Bounds(8);
  if (look.glow) {
    layer.Glow(text_bounds, letters, WithAlpha(ready ? palette::kEmberBright : Rgb(150, 200, 255), 0.55f), 7.0f);
  }
  // Shadow, dark outline, then letters: each layer covers the middle of the one before, so the
  // order cannot change.
  layer.FillShape(text_bounds, [&](Vec2 p) { return letters(p - Vec2{1.5f, 2}) - 1; },
                  [&](Vec2, float) { return Rgb(0, 0, 0, 0.55f); });
  layer.FillShape(text_bounds, [&](Vec2 p) { return letters(p) - 1.6f; },
                  [&](Vec2, float) { return ready ? Rgb(60, 12, 4) : Rgb(10, 12, 18); });
  Color ink = ready ? Rgb(255, 246, 224) : Rgb(214, 224, 236);
  layer.FillShape(text_bounds, letters, [&](Vec2 p, float d) {
    float light = Lighting(letters, p) * (1 - Clamp01(-d / 2.5f));
    // The 8 takes the margin of text_bounds off again, so the gradient starts at the top of the
    // letters. Change both together.
    float t = Clamp01((p.y - text_bounds.top - 8) / (style.cap_height));
    return Shade(Mix(ink, Shade(ink, -0.25f), t), light * 0.3f + look.light * 0.4f);
  });
}

void PaintClose(Canvas& layer, const Look& look) {
  Vec2 center{11.5f, 11.5f};
  PaintRoundBase(layer, center, 10.3f, 2.2f, Rgb(176, 44, 32), Rgb(70, 12, 10), look);
  Vec2 c = center + look.offset * 0.5f;
  auto cross = [&](Vec2 p) {
    return std::min(sdf::Capsule(p, c + Vec2{-3.6f, -3.6f}, c + Vec2{3.6f, 3.6f}, 2.6f),
                    sdf::Capsule(p, c + Vec2{3.6f, -3.6f}, c + Vec2{-3.6f, 3.6f}, 2.6f));
  };
  Look symbol = look;
  // The cross is already built around the moved centre; leaving the offset in would move it twice.
  symbol.offset = {0, 0};
  PaintSymbol(layer, cross, symbol, Rgb(246, 236, 220));
}

float HomeSymbol(Vec2 p) {
  float roof = std::min(sdf::Capsule(p, {13, 27}, {26, 14.5f}, 3.4f), sdf::Capsule(p, {26, 14.5f}, {39, 27}, 3.4f));
  float body = sdf::RoundedRect(p, Rect{17, 25, 35, 38}, 1);
  // The door reaches to 39, one pixel below the body's 38, so cutting it out also opens the bottom
  // edge.
  float door = sdf::RoundedRect(p, Rect{23, 30, 29, 39}, 1);
  float chimney = sdf::RoundedRect(p, Rect{31, 15, 35, 23}, 0.5f);
  return std::min({roof, sdf::Subtract(body, door), chimney});
}

// The two bubbles are separate shapes so that each gets its own outline; joined into one, they
// would melt together where they overlap.
float ForumBackBubble(Vec2 p) {
  float box = sdf::RoundedRect(p, Rect{22, 23, 40, 36}, 4);
  float tail = sdf::Polygon(p, {{33, 34}, {38, 41}, {37, 34}});
  return std::min(box, tail);
}

float ForumFrontBubble(Vec2 p) {
  float box = sdf::RoundedRect(p, Rect{12, 14, 33, 29}, 4.5f);
  float tail = sdf::Polygon(p, {{15, 27}, {14, 34}, {21, 27}});
  return std::min(box, tail);
}

float RegisterSymbol(Vec2 p) {
  float head = sdf::Circle(p, {23, 19.5f}, 5.4f);
  // Keeps the part of the circle above y = 37. Its top is at 38.5 - 11.5 = 27, so the shoulders
  // cover 27 to 37.
  float shoulders = sdf::Intersect(sdf::Circle(p, {23, 38.5f}, 11.5f), p.y - 37.0f);
  float plus = std::min(sdf::Capsule(p, {33, 22.5f}, {40.5f, 22.5f}, 2.8f),
                        sdf::Capsule(p, {36.75f, 18.75f}, {36.75f, 26.25f}, 2.8f));
  return std::min({head, shoulders, plus});
}

void PaintLink(Canvas& layer, const Look& look, int which) {
  PaintRoundBase(layer, {26, 26}, 24.5f, 4.0f, Rgb(56, 52, 58), Rgb(16, 15, 19), look);
  Look symbol = look;
  // Half the offset, the same as PaintRoundBase applies to the disc.
  symbol.offset = look.offset * 0.5f;
  switch (which) {
    case IDC_BUTTON_HOME:
      PaintSymbol(layer, HomeSymbol, symbol);
      break;
    case IDC_BUTTON_FORUM: {
      // The back bubble goes first, so the front one and its dark outline cover it.
      PaintSymbol(layer, ForumBackBubble, symbol, palette::kBoneShadow);
      PaintSymbol(layer, ForumFrontBubble, symbol);
      // Three dots of text in the front bubble.
      for (float x : {17.5f, 22.5f, 27.5f}) {
        // PaintSymbol is not used for the dots, so the offset is added by hand to keep them in the
        // bubble.
        Vec2 c = Vec2{x, 21.5f} + symbol.offset;
        layer.FillShape(FrameBounds(layer), [&](Vec2 p) { return sdf::Circle(p, c, 1.6f); },
                        [&](Vec2, float) { return Rgb(30, 26, 26); });
      }
      break;
    }
    // Any id other than home or forum gets the register symbol.
    default:
      PaintSymbol(layer, RegisterSymbol, symbol);
      break;
  }
}

float FacebookSymbol(Vec2 p) {
  float stem = std::min({sdf::Capsule(p, {13.2f, 20.5f}, {13.2f, 10}, 2.6f),
                         sdf::Capsule(p, {13.2f, 10}, {14.6f, 7.6f}, 2.6f),
                         sdf::Capsule(p, {14.6f, 7.6f}, {17, 7.4f}, 2.6f)});
  float bar = sdf::Capsule(p, {10.4f, 12.6f}, {16.4f, 12.6f}, 2.2f);
  return std::min(stem, bar);
}

// A bird in flight: two swept wings meeting at a small body.
float TwitterSymbol(Vec2 p) {
  float wings = std::min({sdf::Capsule(p, {5.8f, 12.4f}, {9.2f, 10.2f}, 2.3f),
                          sdf::Capsule(p, {9.2f, 10.2f}, {13, 14.4f}, 2.5f),
                          sdf::Capsule(p, {13, 14.4f}, {16.8f, 10.2f}, 2.5f),
                          sdf::Capsule(p, {16.8f, 10.2f}, {20.2f, 12.4f}, 2.3f)});
  float body = sdf::Circle(p, {13, 15.2f}, 2.1f);
  return std::min(wings, body);
}

// Taking 0.6 off the distance swells the triangle slightly and rounds its corners.
float PlaySymbol(Vec2 p) { return sdf::Polygon(p, {{10.4f, 8.8f}, {18.6f, 13.5f}, {10.4f, 18.2f}}) - 0.6f; }

void PaintSocial(Canvas& layer, const Look& look, int which) {
  Color top = which == IDC_BUTTON_FACEBOOK ? Rgb(78, 108, 170) : which == IDC_BUTTON_TWITTER ? Rgb(64, 170, 224) : Rgb(214, 48, 40);
  Color bottom = Scaled(top, 0.45f);
  PaintRoundBase(layer, {13, 13.5f}, 11.8f, 1.8f, top, bottom, look);
  Look symbol = look;
  symbol.offset = look.offset * 0.5f;
  // Cleared after the base was painted, so only the face glows on hover. The symbol turns pure
  // white instead of gold.
  symbol.glow = false;
  Color ink = look.glow ? Rgb(255, 255, 255) : Rgb(240, 236, 228);
  if (which == IDC_BUTTON_FACEBOOK) PaintSymbol(layer, FacebookSymbol, symbol, ink);
  if (which == IDC_BUTTON_TWITTER) PaintSymbol(layer, TwitterSymbol, symbol, ink);
  if (which == IDC_BUTTON_YOUTUBE) PaintSymbol(layer, PlaySymbol, symbol, ink);
}

}  // namespace

std::vector<ButtonStrip> PaintButtonStrips(const Canvas& skin) {
  std::vector<ButtonStrip> strips;
  strips.push_back(MakeStrip("start.gif", kStartButton, kStartFrameWidth, kStartFrameHeight, kBlueKey, skin,
                             [](Canvas& layer, FrameState, const Look& look) { PaintStart(layer, look, false); }));
  // Same control, size and place as the strip before; only the ready flag differs, so the two can
  // be swapped on one button.
  strips.push_back(MakeStrip("start_ready.gif", kStartButton, kStartFrameWidth, kStartFrameHeight, kBlueKey, skin,
                             [](Canvas& layer, FrameState, const Look& look) { PaintStart(layer, look, true); }));
  strips.push_back(MakeStrip("close.gif", IDC_BUTTON_CLOSE, 23, 23, kBlueKey, skin,
                             [](Canvas& layer, FrameState, const Look& look) { PaintClose(layer, look); }));
  const struct {
    const char* file;
    int id;
  } links[] = {{"home.gif", IDC_BUTTON_HOME}, {"register.gif", IDC_BUTTON_REGISTER}, {"forum.bmp", IDC_BUTTON_FORUM}};
  // The file name's ending changes nothing here: the forum strip gets the same kind of pixels as
  // its neighbours.
  for (const auto& link : links) {
    int id = link.id;
    strips.push_back(MakeStrip(link.file, id, 52, 52, kMagentaKey, skin,
                               [id](Canvas& layer, FrameState, const Look& look) { PaintLink(layer, look, id); }));
  }
  const struct {
    const char* file;
    int id;
  } socials[] = {{"facebook.gif", IDC_BUTTON_FACEBOOK}, {"twitter.gif", IDC_BUTTON_TWITTER}, {"youtube.bmp", IDC_BUTTON_YOUTUBE}};
  for (const auto& social : socials) {
    int id = social.id;
    strips.push_back(MakeStrip(social.file, id, 26, 27, kMagentaKey, skin,
                               [id](Canvas& layer, FrameState, const Look& look) { PaintSocial(layer, look, id); }));
  }
  return strips;
}

}  // namespace artwork
