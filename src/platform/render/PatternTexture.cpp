/*
 * Computes a tileable pattern texel by texel from an integer hash, with no stored random state, so
 * equal arguments give equal images. Hash values at lattice points are blended by ValueNoise,
 * layered by Fractal and scaled into brightness by BuildPatternImage.
 */
#include "platform/render/PatternTexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rr {
namespace {

// Hash-based value noise that tiles with the given period, so patterns repeat without seams.
float Hash(int x, int y) {
  // Unsigned arithmetic makes the overflow of these products well defined; the low 16 bits of the
  // mixed result become a value from 0 to 1.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float ValueNoise(float x, float y, int period) {
  int x0 = static_cast<int>(std::floor(x));
  int y0 = static_cast<int>(std::floor(y));
  float fx = x - x0;
  float fy = y - y0;
  // The remainder of a negative number is negative in C++, so the period is added and the
  // remainder taken again: -1 with period 4 gives 3.
  auto wrap = [period](int v) { return ((v % period) + period) % period; };
  // This easing has zero slope at 0 and 1, which hides the lattice lines that straight blending
  // would show.
  float sx = fx * fx * (3.0f - 2.0f * fx);
  float sy = fy * fy * (3.0f - 2.0f * fy);
  float a = Hash(wrap(x0), wrap(y0));
  float b = Hash(wrap(x0 + 1), wrap(y0));
  float c = Hash(wrap(x0), wrap(y0 + 1));
  float d = Hash(wrap(x0 + 1), wrap(y0 + 1));
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Octaves of noise over the unit square, 0..1.
float Fractal(float u, float v, int baseCells, int octaves) {
  float sum = 0.0f;
  float weight = 0.5f;
  float total = 0.0f;
  int cells = baseCells;
  for (int o = 0; o < octaves; ++o) {
    // The period equals the cell count of the octave, so u = 1 meets the same lattice values as u
    // = 0 and the image edges join.
    sum += weight * ValueNoise(u * cells, v * cells, cells);
    total += weight;
    weight *= 0.5f;
    cells *= 2;
  }
  // Dividing by the summed weights keeps the result in 0 to 1 for any octave count; two octaves
  // weigh 0.5 and 0.25, in total 0.75.
  return sum / total;
}

float Grain(float u, float v) { return 0.78f + 0.22f * Fractal(u, v, 64, 2); }

}  // namespace

Image BuildPatternImage(SurfacePattern pattern, int size) {
  Image image;
  image.width = size;
  image.height = size;
  image.version = 1;
  image.rgba.resize(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Samples at texel centres, so a smaller image shows the same layout: at size 4 the first u
      // is 0.125.
      float u = (x + 0.5f) / size;
      float v = (y + 0.5f) / size;
      float r = 1.0f, g = 1.0f, b = 1.0f;
      switch (pattern) {
        case SurfacePattern::None:
          break;
        case SurfacePattern::Noise: {
          float n = 0.72f + 0.28f * Fractal(u, v, 4, 4);
          r = g = b = n;
          break;
        }
        case SurfacePattern::Asphalt:
          r = g = b = Grain(u, v);
          break;
        case SurfacePattern::Stripes: {
          // Across u: edge lines near both sides; along v: one dash of the centre line per tile.
          float grain = 0.35f * Grain(u, v);
          // Grain lies between 0.78 and 1, so the road surface lies between about 0.27 and 0.35,
          // well below the 0.92 of the painted lines.
          r = g = b = grain;
          bool edge = (u > 0.04f && u < 0.07f) || (u > 0.93f && u < 0.96f);
          bool centre = std::abs(u - 0.5f) < 0.015f && v < 0.5f;
          if (edge || centre) r = g = b = 0.92f;
          break;
        }
      }
      std::size_t i = (static_cast<std::size_t>(y) * size + x) * 4;
      // Adding 0.5 before the cast rounds to the nearest byte instead of cutting off the fraction.
      image.rgba[i] = static_cast<std::uint8_t>(std::clamp(r, 0.0f, 1.0f) * 255.0f + 0.5f);
      image.rgba[i + 1] = static_cast<std::uint8_t>(std::clamp(g, 0.0f, 1.0f) * 255.0f + 0.5f);
      image.rgba[i + 2] = static_cast<std::uint8_t>(std::clamp(b, 0.0f, 1.0f) * 255.0f + 0.5f);
      image.rgba[i + 3] = 255;
    }
  }
  return image;
}

}  // namespace rr
