/*
 * Paints one picture in painter's order: PaintSkin creates the canvas and passes it through a
 * fixed series of steps, where later steps cover earlier ones. Shapes are signed distance
 * functions in pixels, negative inside, so subtracting from a distance grows the shape, shifting
 * the sample point moves it and taking a minimum joins two shapes. Recesses for controls are
 * derived from ControlRect and follow the dialog's layout, while the panel, crest and name plate
 * use fixed coordinates that have to be changed together.
 */
#include "skin_art.h"

#include <cmath>
#include <vector>

#include "button_shapes.h"
#include "dialog_layout.h"
#include "emblem.h"
#include "materials.h"
#include "stroke_font.h"

namespace artwork {
namespace {

constexpr float kPi = 3.14159265f;

// The main panel: a rounded frame whose lower-left corner is cut off.
const Rect kPanel{172, 144, 798, 703};
constexpr float kPanelRadius = 14;
constexpr float kPanelRim = 8;
// The lower corners are cut off along the lines y - x = kLeftChamfer and
// x + y = kRightChamfer.
constexpr float kLeftChamfer = 454;
// With kPanel, this line meets the right edge at y = 1452 - 798 = 654 and the bottom edge at x =
// 1452 - 703 = 749, a cut of 49 pixels. The left one meets its edges at y = 626 and x = 249, a cut
// of 77. Neither constant follows kPanel, so moving the panel means recomputing both.
constexpr float kRightChamfer = 1452;

// The crest overlapping the panel's upper-left corner.
const Vec2 kEmblemCenter{116, 118};
constexpr float kEmblemRadius = 100;

// The plate that carries the name, standing on the panel's top edge.
const std::vector<Vec2>& TitlePlate() {
  // Built once, because PlateDistance asks for the points at every sample. The outline is
  // symmetric about x = 501 (236 + 766 = 2 * 501); PaintTitlePlate repeats that 501 for the heat,
  // the name and the stud, so a shifted plate needs those changed too.
  static const std::vector<Vec2> points = {{236, 151}, {256, 100}, {288, 72}, {458, 72}, {501, 52},
                                           {544, 72},  {714, 72}, {746, 100}, {766, 151}};
  return points;
}

// The maximum intersects the rounded box with two half-planes. Dividing by the square root of 2
// turns x and y sums into true pixel distances; without it the rim and the edge shading would be
// narrower along the chamfers than along the straight sides.
float PanelDistance(Vec2 p) {
  float box = sdf::RoundedRect(p, kPanel, kPanelRadius);
  float left = (p.y - p.x - kLeftChamfer) / std::sqrt(2.0f);
  float right = (p.x + p.y - kRightChamfer) / std::sqrt(2.0f);
  return std::max({box, left, right});
}

float PlateDistance(Vec2 p) { return sdf::Polygon(p, TitlePlate()); }

float EmblemDistance(Vec2 p) { return sdf::Circle(p, kEmblemCenter, kEmblemRadius); }

float SilhouetteDistance(Vec2 p) {
  return std::min({PanelDistance(p), PlateDistance(p), EmblemDistance(p)});
}

// The casts drop fractions, so the extra 2 and 3 pixels keep the circle's soft edge within the
// box. For the crest, centre (116, 118) and radius 100 give {14, 16, 219, 221}. Larger radii can
// produce negative coordinates, as the crest's glow does at radius 140.
Rect Around(Vec2 center, float radius) {
  return {static_cast<int>(center.x - radius) - 2, static_cast<int>(center.y - radius) - 2,
          static_cast<int>(center.x + radius) + 3, static_cast<int>(center.y + radius) + 3};
}

// Shadow under the whole outline and the fire's glow around the crest; both
// fade out over the transparent surroundings.
void PaintShadowAndGlow(Canvas& canvas) {
  // Sampling the outline at p - offset moves the shadow 2 pixels right and 4 down. It has to be
  // painted before the panel, plate and crest, which then cover the part lying beneath them.
  const Vec2 offset{2, 4};
  canvas.Glow(canvas.Bounds(), [&](Vec2 p) { return SilhouetteDistance(p - offset); }, Rgb(0, 0, 0, 0.62f), 18.0f);
  canvas.Glow(Around(kEmblemCenter, kEmblemRadius * 1.4f), EmblemDistance, WithAlpha(palette::kEmber, 0.5f),
              kEmblemRadius * 0.42f);
  // Firelight behind the name plate's upper edge.
  canvas.Glow({200, 0, 800, 150}, PlateDistance, WithAlpha(palette::kEmber, 0.28f), 16.0f);
}

void PaintPanel(Canvas& canvas) {
  Rect bounds = kPanel.Inflated(2);
  canvas.FillShape(bounds, PanelDistance, [&](Vec2 p, float d) {
    // Runs from 0 at the panel's top to 1 at its bottom and blends the two slate tones. Noise is
    // then applied with 0.5 taken off, so that it can darken as well as lighten the stone.
    float vertical = Clamp01((p.y - kPanel.top) / kPanel.Height());
    Color c = Mix(palette::kSlate, palette::kSlateDark, vertical);
    float stone = FractalNoise(p.x, p.y, 48.0f, 5, 3) - 0.5f;
    float scratches = ValueNoise(p.x * 0.2f + p.y * 0.6f, p.y * 0.05f, 2.0f, 5) - 0.5f;
    c = Shade(c, stone * 0.16f + scratches * 0.04f);
    // Darker towards the rim so the middle seems lit.
    c = Shade(c, -Smoothstep(-60.0f, 0.0f, d) * 0.35f);
    return c;
  });
  // The rim goes over the finished stone. The thin line after it lies where PanelDistance is -(8 +
  // 4) = -12, which is 4 pixels inside the rim's inner edge, and it follows the chamfers because
  // it uses the same distance.
  PaintRim(canvas, bounds, PanelDistance, kPanelRim);
  // A thin second line inside the rim.
  canvas.FillShape(bounds, [&](Vec2 p) { return sdf::Outline(PanelDistance(p) + kPanelRim + 4, 1.0f); },
                   [&](Vec2, float) { return WithAlpha(palette::kBronze, 0.45f); });
}

// The strip along the panel's top that holds the social buttons, the
// language box and the close button.
void PaintHeaderBand(Canvas& canvas) {
  // Starts where the rim ends, giving {180, 152, 790, 194}. Only the bottom is a fixed number; the
  // stitches and the bronze edge are measured from it.
  const Rect band{static_cast<int>(kPanel.left + kPanelRim), static_cast<int>(kPanel.top + kPanelRim),
                  static_cast<int>(kPanel.right - kPanelRim), 194};
  canvas.FillShape(band.Inflated(1), [&](Vec2 p) { return sdf::RoundedRect(p, band, 4); }, [&](Vec2 p, float) {
    float leather = FractalNoise(p.x, p.y, 6.0f, 3, 41) - 0.5f;
    Color c = Mix(Rgb(30, 24, 24), Rgb(18, 14, 15), Clamp01((p.y - band.top) / band.Height()));
    return Shade(c, leather * 0.18f);
  });
  // Stitches and a bronze edge along the bottom.
  canvas.Draw({band.left, band.bottom - 6, band.right, band.bottom - 3}, [&](Vec2 p) {
    // Five pixels of thread and four of gap in every nine, counted from the canvas's left side
    // rather than the band's. The thread is centred on y = 189.5 and its opacity falls off with
    // the distance from that line.
    bool stitch = static_cast<int>(p.x) % 9 < 5;
    float d = std::fabs(p.y - (band.bottom - 4.5f));
    return stitch ? WithAlpha(Rgb(120, 96, 70), Clamp01(1.2f - d) * 0.8f) : Color{0, 0, 0, 0};
  });
  Rect edge{band.left, band.bottom - 1, band.right, band.bottom + 2};
  canvas.FillShape(edge.Inflated(1), [&](Vec2 p) { return sdf::RoundedRect(p, edge, 1); },
                   [&](Vec2 p, float) { return Metal(palette::kBronze, (band.bottom - p.y) * 0.3f, p); });

  TextStyle small{9, 1.7f, 3.2f, 0.0f};
  StrokeText caption("OFFICIAL LAUNCHER", {242, 168}, small);
  canvas.FillShape(caption.Bounds(2), [&](Vec2 p) { return caption.Distance(p); },
                   [&](Vec2, float) { return Rgb(168, 132, 80); });
}

// The two notice pages share one frame with a bar between them.
void PaintNoticeFrame(Canvas& canvas) {
  Rect banner = ControlRect(IDC_WEB_BANNER), news = ControlRect(IDC_WEB_NEWS);
  // Left, top and right come from the banner and the bottom from the news page, so the two pages
  // must be stacked and equally wide for the frame to fit both. The 5 pixel margin matches the rim
  // width used below, which keeps the metal off the pages.
  Rect frame{banner.left - 5, banner.top - 5, banner.right + 5, news.bottom + 5};
  auto frame_shape = [&](Vec2 p) { return sdf::RoundedRect(p, frame, 5); };
  canvas.FillShape(frame.Inflated(2), [&](Vec2 p) { return frame_shape(p) - 1.5f; },
                   [&](Vec2, float) { return palette::kOutline; });
  PaintInset(canvas, frame, frame_shape, palette::kInset);
  PaintRim(canvas, frame.Inflated(1), frame_shape, 5.0f);
  // Fills exactly the gap between the two pages, so the bar's thickness is set by the dialog
  // layout. It overlaps the frame's side rims by 3 pixels to look joined to them.
  Rect divider{frame.left + 2, banner.bottom, frame.right - 2, news.top};
  auto divider_shape = [&](Vec2 p) { return sdf::RoundedRect(p, divider, 2); };
  PaintRim(canvas, divider.Inflated(1), divider_shape, 4.0f);
  for (float x : {frame.left + 14.0f, frame.Center().x, frame.right - 14.0f}) {
    Vec2 c{x, divider.Center().y};
    auto stud = [&](Vec2 p) { return sdf::Circle(p, c, 4.5f); };
    canvas.FillShape(Around(c, 5), [&](Vec2 p) { return stud(p) - 1; }, [&](Vec2, float) { return palette::kOutline; });
    canvas.FillShape(Around(c, 5), stud, [&](Vec2 p, float) {
      return Mix(palette::kBoneShadow, palette::kBone, Clamp01(0.6f - Lighting(stud, p) * 0.5f));
    });
  }
}

// Draws along the zero line of the distance, so part of the line falls outside the shape. Callers
// therefore pass bounds a little larger than the shape, or the outer half of the line would be
// clipped.
template <typename Distance>
void PaintHairline(Canvas& canvas, const Rect& bounds, Distance&& distance, Color color) {
  canvas.FillShape(bounds, [&](Vec2 p) { return sdf::Outline(distance(p), 1.2f); }, [&](Vec2, float) { return color; });
}

// The hairline comes after the inset so that the recess does not cover it. The inset's last
// argument grows with the radius, so small and large sockets keep the same proportions.
void PaintRoundSocket(Canvas& canvas, Vec2 center, float radius) {
  auto socket = [&](Vec2 p) { return sdf::Circle(p, center, radius); };
  PaintInset(canvas, Around(center, radius + 2), socket, Rgb(8, 8, 11), radius * 0.35f);
  PaintHairline(canvas, Around(center, radius + 2), socket, WithAlpha(palette::kBronze, 0.7f));
}

void PaintHeaderSockets(Canvas& canvas) {
  for (int id : {IDC_BUTTON_FACEBOOK, IDC_BUTTON_TWITTER, IDC_BUTTON_YOUTUBE}) {
    Rect r = ControlRect(id);
    PaintRoundSocket(canvas, r.Center(), 14.5f);
  }
  PaintRoundSocket(canvas, ControlRect(IDC_BUTTON_CLOSE).Center(), 13.5f);
  // The language box's drop-down field; it is about 21 pixels tall closed.
  Rect language = ControlRect(IDC_COMBO_LANGUAGE);
  // The bottom is measured from the control's top, not from its bottom, because the height of a
  // combo box's rectangle can include the opened list. 21 pixels closed plus 3 of margin gives the
  // 24.
  Rect field{language.left - 3, language.top - 3, language.right + 3, language.top + 24};
  auto field_shape = [&](Vec2 p) { return sdf::RoundedRect(p, field, 4); };
  PaintInset(canvas, field.Inflated(1), field_shape, Rgb(8, 8, 11), 4.0f);
  PaintHairline(canvas, field.Inflated(2), field_shape, WithAlpha(palette::kBronze, 0.7f));
}

// Shared recess for the link panel and the console. The dark outline is grown by 1.5 pixels and
// painted first, so only its outer ring stays visible once the inset fills the shape; the bronze
// line then covers the seam.
template <typename Distance>
void PaintSubPanel(Canvas& canvas, const Rect& area, Distance&& distance) {
  canvas.FillShape(area.Inflated(3), [&](Vec2 p) { return distance(p) - 1.5f; },
                   [&](Vec2, float) { return WithAlpha(palette::kOutline, 0.8f); });
  PaintInset(canvas, area.Inflated(1), distance, Rgb(12, 12, 16), 6.0f);
  PaintHairline(canvas, area.Inflated(2), distance, WithAlpha(palette::kBronze, 0.85f));
}

void PaintLinkPanel(Canvas& canvas) {
  Rect home = ControlRect(IDC_BUTTON_HOME), reg = ControlRect(IDC_BUTTON_REGISTER);
  Rect area{home.left - 9, home.top - 6, reg.right + 17, ControlRect(IDC_STATIC_HOME).bottom + 7};
  PaintSubPanel(canvas, area, [&](Vec2 p) { return sdf::RoundedRect(p, area, 8); });
  for (int id : {IDC_BUTTON_HOME, IDC_BUTTON_FORUM, IDC_BUTTON_REGISTER}) PaintRoundSocket(canvas, ControlRect(id).Center(), 28.5f);
}

// Smooth union, so the console's inner corner is rounded like its outer ones.
float SmoothUnion(float a, float b, float k) {
  // Once the distances differ by k or more, h is 0 or 1 and the result is the plain minimum. Where
  // they are equal, h is 0.5 and k / 4 is taken off: with k = 6, a point 1.5 pixels outside both
  // boxes lands exactly on the joined edge. k must not be zero.
  float h = Clamp01(0.5f + 0.5f * (b - a) / k);
  return Lerp(b, a, h) - k * h * (1 - h);
}

// One recessed console holds the login box (upper right) and the progress
// area (lower left); the start button sits beside it.
Rect LoginArea() {
  Rect id_label = ControlRect(IDC_STATIC_ID_LABEL), forgot = ControlRect(IDC_STATIC_FORGOT_PASSWORD);
  return {id_label.left - 9, 507, ControlRect(IDC_EDIT_ID).right + 7, forgot.bottom + 5};
}

Rect ProgressArea() {
  Rect message = ControlRect(IDC_STATIC_PATCH_MESSAGE), version = ControlRect(IDC_STATIC_VERSION);
  // The right side stops 5 pixels short of the start button instead of following the text
  // controls, so a moved button resizes the progress area as well.
  return {message.left - 7, message.top - 4, ControlRect(kStartButton).left - 5, version.bottom + 5};
}

float ConsoleDistance(Vec2 p) {
  return SmoothUnion(sdf::RoundedRect(p, LoginArea(), 8), sdf::RoundedRect(p, ProgressArea(), 8), 6);
}

void PaintConsole(Canvas& canvas) {
  Rect login = LoginArea(), progress = ProgressArea();
  // Mixes sides of the two boxes, which encloses both only while the login box is the upper right
  // one and the progress area the lower left one. Reordering the layout requires real minimums and
  // maximums here.
  Rect area{progress.left, login.top, login.right, progress.bottom};
  PaintSubPanel(canvas, area, ConsoleDistance);

  // A frame round the two edit boxes.
  Rect id = ControlRect(IDC_EDIT_ID), password = ControlRect(IDC_EDIT_PASSWORD);
  Rect fields{id.left - 3, id.top - 3, password.right + 3, password.bottom + 3};
  auto fields_shape = [&](Vec2 p) { return sdf::RoundedRect(p, fields, 3); };
  canvas.FillShape(fields.Inflated(1), fields_shape, [&](Vec2, float) { return Rgb(4, 4, 6); });
  PaintHairline(canvas, fields.Inflated(2), fields_shape, WithAlpha(palette::kBronzeLight, 0.55f));

  for (int id : {IDC_PICTURE_CURRENT, IDC_PICTURE_TOTAL}) {
    Rect bar = ControlRect(id);
    Rect trough = bar.Inflated(3);
    auto trough_shape = [&](Vec2 p) { return sdf::RoundedRect(p, trough, 4); };
    PaintInset(canvas, trough.Inflated(1), trough_shape, Rgb(3, 3, 5), 3.0f);
    // Faint notches every tenth of the way, so an empty bar still reads as one.
    canvas.Draw(bar, [&](Vec2 p) {
      float step = bar.Width() / 10.0f;
      // Distance from the last notch; the first pixel of each step is tinted. A bar 263 pixels
      // wide has a step of 26.3, with its first notch on the left end. The tint is painted within
      // the bar itself, so a progress picture shown there hides it.
      float along = std::fmod(p.x - bar.left, step);
      return along < 1.0f ? Rgb(60, 56, 52, 0.35f) : Color{0, 0, 0, 0};
    });
    PaintHairline(canvas, trough.Inflated(2), trough_shape, WithAlpha(palette::kBronze, 0.75f));
  }
  // A rule between the bars and the version line.
  int rule_y = ControlRect(IDC_PICTURE_TOTAL).bottom + 10;
  canvas.Draw({progress.left + 10, rule_y, progress.right - 10, rule_y + 1}, [&](Vec2 p) {
    // Fades the rule over 40 pixels at both ends, by the distance to the nearer one: 20 pixels in,
    // the smoothstep is at one half and the opacity is 0.3.
    float fade = Smoothstep(0.0f, 40.0f, std::min(p.x - progress.left - 10, progress.right - 10 - p.x));
    return WithAlpha(palette::kBronze, 0.6f * fade);
  });
}

void PaintStartSocket(Canvas& canvas) {
  Rect start = ControlRect(kStartButton);
  Vec2 origin{static_cast<float>(start.left), static_cast<float>(start.top)};
  // StartPlaqueDistance expects coordinates relative to the button's top-left corner, hence the
  // origin. Taking off 4 makes the socket 4 pixels larger than the plaque all round, which leaves
  // a visible gap about the button.
  auto socket = [&](Vec2 p) { return StartPlaqueDistance(p - origin) - 4.0f; };
  Rect bounds = start.Inflated(8);
  canvas.Glow(bounds, socket, Rgb(0, 0, 0, 0.5f), 6.0f);
  PaintInset(canvas, bounds, socket, Rgb(8, 7, 9), 5.0f);
  PaintHairline(canvas, bounds, socket, WithAlpha(palette::kBronze, 0.9f));
}

// An engraved copy of the crest fills the corner left of the progress panel.
void PaintCornerEngraving(Canvas& canvas) {
  const Vec2 center{222, 594};
  const float radius = 36;
  Rect bounds = Around(center, radius + 4);
  // Takes any distance function, so rings and bones get the same groove. The pale line is the same
  // shape moved 1.2 pixels down and is painted second, on top of the dark one.
  auto cut = [&](auto&& distance) {
    // A groove: dark line, lit on its lower edge.
    canvas.FillShape(bounds, [&](Vec2 p) { return sdf::Outline(distance(p), 1.6f); },
                     [&](Vec2, float) { return Rgb(6, 6, 8, 0.75f); });
    canvas.FillShape(bounds, [&](Vec2 p) { return sdf::Outline(distance(p - Vec2{0.0f, 1.2f}), 0.8f); },
                     [&](Vec2, float) { return Rgb(90, 84, 78, 0.25f); });
  };
  cut([&](Vec2 p) { return sdf::Circle(p, center, radius); });
  cut([&](Vec2 p) { return sdf::Circle(p, center, radius - 6); });
  cut([&](Vec2 p) { return sdf::Circle(p, center, radius * 0.4f); });
  // Half the side of the square whose diagonals the crossed bones follow: 36 * 0.52 = 18.72. Their
  // ends lie about 26.5 pixels from the centre, short of the 30 pixel inner ring.
  const float reach = radius * 0.52f;
  cut([&](Vec2 p) {
    return std::min(BoneDistance(p, center + Vec2{-reach, -reach}, center + Vec2{reach, reach}, 5),
                    BoneDistance(p, center + Vec2{reach, -reach}, center + Vec2{-reach, reach}, 5));
  });
}

void PaintCornerStuds(Canvas& canvas) {
  // Half the rim's width places the studs on the middle of the metal. Positions beside the
  // chamfers are derived from the chamfer constants: the left cut meets the panel's side at y =
  // 626, so that stud sits at 620.
  const float inset = kPanelRim * 0.5f;
  // The top right-hand corner and both ends of each chamfer.
  const std::vector<Vec2> studs = {
      {kPanel.right - inset - 1, kPanel.top + inset + 1},
      {kPanel.right - inset, kRightChamfer - kPanel.right + 6},
      {kRightChamfer - kPanel.bottom - 6, kPanel.bottom - inset},
      {kPanel.left + inset, kPanel.left + kLeftChamfer - 6},
      {kPanel.bottom - kLeftChamfer + 6, kPanel.bottom - inset},
  };
  for (Vec2 c : studs) {
    auto stud = [&](Vec2 p) { return sdf::Circle(p, c, 6.0f); };
    canvas.FillShape(Around(c, 8), [&](Vec2 p) { return stud(p) - 1.2f; },
                     [&](Vec2, float) { return palette::kOutline; });
    canvas.FillShape(Around(c, 8), stud, [&](Vec2 p, float d) {
      // Falls from 1 at the stud's centre to 0 at its 6 pixel edge, giving a rounded look on top
      // of the directional light.
      float dome = 1 - Length(p - c) / 6.0f;
      return Mix(palette::kBoneShadow, palette::kBone, Clamp01(0.3f + dome - Lighting(stud, p) * 0.4f));
    });
  }
}

void PaintTitlePlate(Canvas& canvas) {
  Rect bounds{220, 44, 782, 156};
  canvas.FillShape(bounds, [&](Vec2 p) { return PlateDistance(p) - 1.5f; },
                   [&](Vec2, float) { return palette::kOutline; });
  canvas.FillShape(bounds, PlateDistance, [&](Vec2 p, float) {
    float t = Clamp01((p.y - 50) / 100);
    Color c = Mix(Rgb(44, 34, 32), Rgb(20, 16, 17), t);
    float stone = FractalNoise(p.x, p.y, 20.0f, 4, 17) - 0.5f;
    return Shade(c, stone * 0.2f);
  });
  // Heat rising behind the letters.
  canvas.Draw(bounds, [&](Vec2 p) {
    float d = PlateDistance(p);
    if (d > 0) return Color{0, 0, 0, 0};
    float dx = (p.x - 501) / 230, dy = (p.y - 132) / 46;
    // An ellipse of 230 by 46 pixels about (501, 132), strongest in the middle. The second factor
    // fades the heat out over the last 8 pixels before the plate's edge, so it does not end in a
    // hard line at the rim.
    float heat = Clamp01(1 - dx * dx - dy * dy) * Clamp01(-d / 8);
    return WithAlpha(palette::kEmberDeep, heat * 0.55f);
  });
  PaintRim(canvas, bounds, PlateDistance, 7.0f);

  TextStyle style{50, 9.5f, 5.5f, 0.2f};
  StrokeText name = StrokeText::Centered("MARROWKICK", {501, 110}, style);
  Rect text_bounds = name.Bounds(12);
  // The name is layered from this one distance: glow, shifted shadow, outline grown by 2.2 pixels,
  // then the face. The order matters, since each layer would hide the ones painted after it if
  // reversed.
  auto letters = [&](Vec2 p) { return name.Distance(p); };
  canvas.Glow(text_bounds, [&](Vec2 p) { return letters(p) - 2.0f; }, WithAlpha(palette::kEmber, 0.45f), 10.0f);
  canvas.FillShape(text_bounds, [&](Vec2 p) { return letters(p - Vec2{2, 3}) - 2.0f; },
                   [&](Vec2, float) { return Rgb(0, 0, 0, 0.7f); });
  canvas.FillShape(text_bounds, [&](Vec2 p) { return letters(p) - 2.2f; },
                   [&](Vec2, float) { return palette::kOutline; });
  canvas.FillShape(text_bounds, letters, [&](Vec2 p, float d) {
    // Adding 12 undoes the margin passed to Bounds, and the two must stay equal. The gradient then
    // starts at y = 84, one pixel above the letters, and its 50 pixels match the cap height.
    float t = Clamp01((p.y - (text_bounds.top + 12)) / 50);
    Color c = t < 0.5f ? Mix(Rgb(250, 240, 214), palette::kBone, t * 2)
                       : Mix(palette::kBone, Rgb(196, 140, 64), (t - 0.5f) * 2);
    // 0 at a letter's border and 1 from 3 pixels inwards, so the lighting forms a 3 pixel bevel.
    // The 9.5 pixel strokes keep a flat middle about 3.5 pixels wide.
    float edge = Clamp01(-d / 3.0f);
    float light = Lighting(letters, p) * (1 - edge);
    c = Shade(c, light * 0.35f);
    float wear = FractalNoise(p.x, p.y, 5.0f, 2, 29) - 0.5f;
    return Shade(c, wear * 0.15f);
  });

  // A bone stud on the plate's peak.
  Vec2 peak{501, 66};
  auto stud = [&](Vec2 p) { return sdf::Circle(p, peak, 6); };
  canvas.FillShape(Around(peak, 8), [&](Vec2 p) { return stud(p) - 1.2f; }, [&](Vec2, float) { return palette::kOutline; });
  canvas.FillShape(Around(peak, 8), stud, [&](Vec2 p, float) {
    return Mix(palette::kBoneShadow, palette::kBone, Clamp01(1.1f - Length(p - peak) / 6 - Lighting(stud, p) * 0.3f));
  });
}

// Sparks rising above the plate and around the crest. Their places come from
// the lattice hash, so they are the same every run.
void PaintEmbers(Canvas& canvas) {
  for (int i = 0; i < 64; ++i) {
    float u = LatticeValue(i, 1, 77), v = LatticeValue(i, 2, 77), w = LatticeValue(i, 3, 77);
    Vec2 c;
    if (i % 3 == 0) {
      // Negative angles point upwards because y grows downwards. u = 0.5 gives -0.6 pi, a little
      // left of straight up; v then puts the spark just outside the crest, from 1.02 radii
      // outwards.
      float a = -kPi * (0.15f + u * 0.9f);
      c = kEmblemCenter + Vec2{std::cos(a), std::sin(a)} * (kEmblemRadius * (1.02f + v * 0.18f));
    } else {
      c = {250 + u * 520, 8 + v * 50};
      // Lifts sparks that would touch the plate. One at (501, 50) is 2 pixels from the peak, so it
      // moves to y = 30. Those lifted too close to the canvas's top are dropped below, so fewer
      // than 64 may appear.
      if (PlateDistance(c) < 6) c.y -= 20;
    }
    if (c.y < 3) continue;
    PaintEmber(canvas, c, 0.8f + w * 1.4f, 0.55f + w * 0.45f);
  }
}

}  // namespace

// The order is part of the picture. The header band has to precede the sockets cut into it, the
// panel's rim precedes the studs and the plate that stand on it, and the crest follows the panel
// whose corner it overlaps. Sparks come last so nothing covers them.
Canvas PaintSkin() {
  Canvas canvas(kSkinWidth, kSkinHeight);
  PaintShadowAndGlow(canvas);
  PaintPanel(canvas);
  PaintHeaderBand(canvas);
  PaintNoticeFrame(canvas);
  PaintLinkPanel(canvas);
  PaintConsole(canvas);
  PaintStartSocket(canvas);
  PaintHeaderSockets(canvas);
  PaintCornerEngraving(canvas);
  PaintCornerStuds(canvas);
  PaintTitlePlate(canvas);
  PaintEmblem(canvas, kEmblemCenter, kEmblemRadius, EmblemDetail{});
  PaintEmbers(canvas);
  return canvas;
}

}  // namespace artwork
