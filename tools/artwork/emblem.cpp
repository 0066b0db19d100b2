/*
 * Paints the crest from back to front: outline, glowing disc, rim, rivets, crossed bones and last
 * the ball, each covering what lies beneath. Every part drawn here is a distance function handed
 * to FillShape, and dark outlines come from filling the same shape slightly enlarged first. The
 * ball's patches and seams are worked out per pixel in coordinates relative to its centre.
 */
#include "emblem.h"

#include <cmath>

#include "materials.h"

namespace artwork {
namespace {

constexpr float kPi = 3.14159265f;

// Distance to the patches of a ball seen from the front: a pentagon in the
// middle and five cut by the outline, with the seams between them. The
// pattern is laid out on the sphere's surface and bent towards the outline,
// so it reads as round.
float BallPatchDistance(Vec2 local, float ball_radius) {
  // From here on r is in ball radii. Points on or beyond the outline get a huge distance, so no
  // patch is drawn there.
  float r = Length(local) / ball_radius;
  if (r >= 1) return 1e9f;
  // Unroll the visible half sphere: arc length from the centre of view.
  float arc = std::asin(std::min(r, 1.0f)) / (kPi * 0.5f);
  // Rescales the point so that its length becomes arc: halfway out, r = 0.5 gives arc = 0.33, and
  // the outline lies at 1. The exact centre is handled apart because it would divide by zero.
  Vec2 flat = r > 0 ? local * (arc / (r * ball_radius)) : Vec2{0, 0};  // in ball radii
  auto pentagon = [](Vec2 p, Vec2 center, float size, float rotation) {
    std::vector<Vec2> points;
    for (int i = 0; i < 5; ++i) {
      // The last term turns the first corner upwards, as y grows downwards.
      float a = rotation + i * 2 * kPi / 5 - kPi / 2;
      points.push_back({center.x + std::cos(a) * size, center.y + std::sin(a) * size});
    }
    return sdf::Polygon(p, points);
  };
  float d = pentagon(flat, {0, 0}, 0.3f, 0);
  for (int i = 0; i < 5; ++i) {
    // The outer patches sit half a step round from the middle one's corners, which leaves room for
    // the seams between them.
    float a = i * 2 * kPi / 5 - kPi / 2 + kPi / 5;
    Vec2 c{std::cos(a) * 0.95f, std::sin(a) * 0.95f};
    // This rotation points one corner of the outer patch at the middle of the ball.
    d = std::min(d, pentagon(flat, c, 0.3f, a + kPi / 2 + kPi / 5));
  }
  // Back from ball radii to pixels, the unit Coverage works in.
  return d * ball_radius;
}

// Uses the same unrolling as BallPatchDistance. The two must stay alike, or the seams no longer
// meet the patches.
float BallSeamDistance(Vec2 local, float ball_radius) {
  float r = Length(local) / ball_radius;
  if (r >= 1) return 1e9f;
  float arc = std::asin(std::min(r, 1.0f)) / (kPi * 0.5f);
  Vec2 flat = r > 0 ? local * (arc / (r * ball_radius)) : Vec2{0, 0};
  float d = 1e9f;
  for (int i = 0; i < 5; ++i) {
    float a = i * 2 * kPi / 5 - kPi / 2;
    // Starts at a corner of the middle patch, so 0.3 has to match that pentagon's size and the
    // angle its first corner.
    Vec2 from{std::cos(a) * 0.3f, std::sin(a) * 0.3f};
    Vec2 to{std::cos(a) * 0.72f, std::sin(a) * 0.72f};
    d = std::min(d, sdf::Segment(flat, from, to));
  }
  return d * ball_radius;
}

}  // namespace

// Joins the shaft and four knuckle circles by taking the smallest distance. For a width of 10 the
// knuckles have radius 6.2 and sit 2.2 beyond the end and 4.5 to either side, so each pair
// overlaps and leaves a notch between.
float BoneDistance(Vec2 p, Vec2 a, Vec2 b, float width) {
  Vec2 along = Normalized(b - a);
  Vec2 across{-along.y, along.x};
  float knuckle = width * 0.62f;
  float d = sdf::Capsule(p, a, b, width);
  for (int side = 0; side < 2; ++side) {
    Vec2 end = side == 0 ? a : b;
    Vec2 outward = side == 0 ? along * -1.0f : along;
    Vec2 base = end + outward * (knuckle * 0.35f);
    d = std::min(d, sdf::Circle(p, base + across * (knuckle * 0.72f), knuckle));
    d = std::min(d, sdf::Circle(p, base - across * (knuckle * 0.72f), knuckle));
  }
  return d;
}

void PaintEmblem(Canvas& canvas, Vec2 center, float radius, const EmblemDetail& detail) {
  // The margin has to hold the outline and its soft edge; a much thicker outline would be cut off.
  // Right and bottom get one more because they are exclusive.
  Rect bounds{static_cast<int>(center.x - radius) - 3, static_cast<int>(center.y - radius) - 3,
              static_cast<int>(center.x + radius) + 4, static_cast<int>(center.y + radius) + 4};
  const float rim = radius * detail.rim;
  auto ring = [&](Vec2 p) { return sdf::Circle(p, center, radius); };

  // Dark outline, then the bronze ring and the glowing inner disc.
  canvas.FillShape(bounds, [&](Vec2 p) { return ring(p) - detail.outline; },
                   [&](Vec2, float) { return palette::kOutline; });
  // The disc reaches half a pixel under the rim, so no gap shows between their soft edges.
  canvas.FillShape(bounds, [&](Vec2 p) { return ring(p) + rim - 0.5f; }, [&](Vec2 p, float) {
    float r = Length(p - center) / (radius - rim);
    float flicker = FractalNoise(p.x, p.y, radius * 0.35f, 3, 23);
    Color heart = Mix(palette::kEmber, palette::kEmberDeep, Smoothstep(0.0f, 0.75f, r));
    Color c = Mix(heart, Rgb(18, 6, 6), Smoothstep(0.35f, 1.0f, r));
    // Noise of 0.5 leaves the colour as it is; higher values lighten it and lower ones darken it.
    return Shade(c, (flicker - 0.5f) * 0.35f);
  });
  PaintRim(canvas, bounds, ring, rim);
  if (detail.rivets) {
    for (int i = 0; i < 12; ++i) {
      // The extra half step places the rivets at 15, 45, 75 degrees and so on, clear of the
      // vertical and horizontal axes.
      float a = i * 2 * kPi / 12 + kPi / 12;
      Vec2 c = center + Vec2{std::cos(a), std::sin(a)} * (radius - rim * 0.5f);
      // The minimum keeps rivets visible on a thin rim.
      float r = std::max(rim * 0.22f, 1.2f);
      auto rivet = [&](Vec2 p) { return sdf::Circle(p, c, r); };
      Rect rivet_bounds{static_cast<int>(c.x - r) - 2, static_cast<int>(c.y - r) - 2, static_cast<int>(c.x + r) + 3,
                        static_cast<int>(c.y + r) + 3};
      canvas.FillShape(rivet_bounds, [&](Vec2 p) { return rivet(p) - 0.8f; },
                       [&](Vec2, float) { return WithAlpha(palette::kBronzeDark, 0.9f); });
      canvas.FillShape(rivet_bounds, rivet, [&](Vec2 p, float) {
        // The bright spot is moved to the upper left, matching the default light of Lighting.
        Vec2 highlight = c + Vec2{-0.35f, -0.35f} * r;
        float dome = Clamp01(1 - Length(p - highlight) / (r * 1.3f));
        return Mix(palette::kBronzeDark, palette::kBronzeLight, 0.25f + dome * 0.75f);
      });
    }
  }

  // Crossed bones behind the ball, their ends over the ring.
  if (detail.bones) {
    // For a radius of 100 the shafts end 75 from the centre and the knuckles reach about 89, past
    // the inner edge of the default rim at 85.
    const float reach = radius * 0.74f, width = radius * 0.16f;
    Vec2 ends[2][2] = {{center + Vec2{-reach, -reach} * 0.72f, center + Vec2{reach, reach} * 0.72f},
                       {center + Vec2{reach, -reach} * 0.72f, center + Vec2{-reach, reach} * 0.72f}};
    // Each bone is finished before the next, so the second one's outline separates them where they
    // cross.
    for (auto& bone_ends : ends) {
      auto bone = [&](Vec2 p) { return BoneDistance(p, bone_ends[0], bone_ends[1], width); };
      canvas.FillShape(bounds, [&](Vec2 p) { return bone(p) - detail.outline; },
                       [&](Vec2, float) { return palette::kOutline; });
      canvas.FillShape(bounds, bone, [&](Vec2 p, float d) {
        float depth = Clamp01(-d / (width * 0.5f));  // 0 at the edge, 1 along the middle
        // Directional light fades out towards the middle, leaving the shaft evenly bright there
        // and rounded at its edges.
        float light = Lighting(bone, p) * (1 - depth);
        float stain = FractalNoise(p.x, p.y, width * 0.8f, 3, 31) - 0.5f;
        Color c = Mix(palette::kBoneShadow, palette::kBone, Clamp01(0.45f + 0.45f * depth + 0.5f * light));
        return Shade(c, stain * 0.18f);
      });
    }
  }

  // The ball: lit as a sphere, its patches dark, a hot rim light from below.
  const float ball = radius * (detail.bones ? 0.42f : 0.6f);
  auto ball_shape = [&](Vec2 p) { return sdf::Circle(p, center, ball); };
  canvas.FillShape(bounds, [&](Vec2 p) { return ball_shape(p) - detail.outline; },
                   [&](Vec2, float) { return palette::kOutline; });
  canvas.FillShape(bounds, ball_shape, [&](Vec2 p, float) {
    Vec2 local = p - center;
    float u = local.x / ball, v = local.y / ball;
    // Height of the sphere's surface towards the viewer. Soft edge pixels can lie just outside the
    // ball, where the root would otherwise be taken of a negative number.
    float z = std::sqrt(std::max(0.0f, 1 - u * u - v * v));
    float lambert = Clamp01(-0.45f * u - 0.55f * v + 0.7f * z);
    // Needs both a place below the centre and a surface turned away from the viewer, so it glows
    // only along the lower edge.
    float rim_light = Clamp01(v) * (1 - z) * 1.4f;
    Color surface = Mix(Rgb(120, 108, 92), palette::kBone, lambert);
    float patch = BallPatchDistance(local, ball);
    float seam = BallSeamDistance(local, ball);
    float patch_cover = Coverage(patch * 1.0f);
    surface = Mix(surface, Mix(Rgb(24, 20, 22), Rgb(70, 60, 60), lambert), patch_cover);
    // Seams are at least half a pixel to each side, so they survive on small balls.
    surface = Mix(surface, Rgb(60, 50, 44), Coverage(seam - std::max(ball * 0.025f, 0.5f)) * 0.8f);
    // Comes after patches and seams so that the glow tints them too.
    surface = Mix(surface, palette::kEmber, rim_light * 0.8f);
    // The high power shrinks the highlight to a small spot at the upper left.
    float specular = std::pow(Clamp01(-0.4f * u - 0.5f * v + 0.77f * z), 24.0f);
    return Shade(surface, specular * 0.6f);
  });
}

}  // namespace artwork
