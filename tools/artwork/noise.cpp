/*
 * Hashes lattice points to fixed values, blends the four around a position, and stacks such layers
 * at shrinking scales. No state is kept between calls.
 */
#include "noise.h"

#include <cmath>

namespace artwork {

float LatticeValue(int x, int y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B1u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  // 24 bits fit a float exactly, so both 0 and 1 can be reached.
  return (h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

float ValueNoise(float x, float y, float scale, std::uint32_t seed) {
  float fx = x / scale, fy = y / scale;
  // Floor, not truncation, keeps cells even below zero: -0.25 lies in cell -1 at fraction 0.75.
  int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  float tx = fx - ix, ty = fy - iy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  float top = LatticeValue(ix, iy, seed) + (LatticeValue(ix + 1, iy, seed) - LatticeValue(ix, iy, seed)) * tx;
  float bottom =
      LatticeValue(ix, iy + 1, seed) + (LatticeValue(ix + 1, iy + 1, seed) - LatticeValue(ix, iy + 1, seed)) * tx;
  return top + (bottom - top) * ty;
}

float FractalNoise(float x, float y, float scale, int octaves, std::uint32_t seed) {
  float sum = 0, weight = 1, total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += ValueNoise(x, y, scale, seed + static_cast<std::uint32_t>(i) * 101u) * weight;
    total += weight;
    weight *= 0.5f;
    scale *= 0.5f;
  }
  // Dividing by the summed weights (1.875 for four octaves) keeps the range; octaves must be at
  // least 1.
  return sum / total;
}

}  // namespace artwork
