// Deterministic value noise for surface textures (stone, leather, metal
// grain): the same seed and position always give the same value, so the
// generated files do not change from one run to the next.
#pragma once

#include <cstdint>

namespace artwork {

// Integer hash of a lattice point, 0..1.
float LatticeValue(int x, int y, std::uint32_t seed);
// Smoothly interpolated noise with features `scale` pixels apart, 0..1.
float ValueNoise(float x, float y, float scale, std::uint32_t seed);
// Sum of `octaves` layers of value noise, each half the size of the last, 0..1.
float FractalNoise(float x, float y, float scale, int octaves, std::uint32_t seed);

}  // namespace artwork
