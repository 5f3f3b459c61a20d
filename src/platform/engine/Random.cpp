/*
 * Draws integers and reals from one generator shared by the whole process, counting each Range
 * call, Value's included. Seeding or restoring a state changes the generator but leaves the count
 * as it was.
 */
#include "platform/engine/Random.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>

namespace rr {
namespace {
std::uint64_t draws = 0;

std::mt19937& Generator() {
  static std::mt19937 g(12345u);
  return g;
}
}  // namespace

void Random::Seed(std::uint32_t seed) { Generator().seed(seed); }

std::uint64_t Random::Draws() { return draws; }

int Random::Range(int minInclusive, int maxExclusive) {
  ++draws;
  // An empty range counts as a draw but does not advance the generator.
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
  ++draws;
  if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
  // 24 bits of the generator mapped onto [0, 1] with both ends reachable.
  std::uint32_t bits = Generator()() >> 8;
  // A float holds 24 bits exactly, so the largest draw is 16777215 / 16777215 = 1.
  float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
  return minInclusive + (maxInclusive - minInclusive) * t;
}

float Random::Value() { return Range(0.0f, 1.0f); }

std::string Random::SaveState() {
  std::ostringstream out;
  out << Generator();
  return out.str();
}

bool Random::RestoreState(const std::string& state) {
  std::istringstream in(state);
  std::mt19937 g;
  // Parsing into a spare generator keeps the shared one intact when the text is bad.
  if (!(in >> g)) return false;
  Generator() = g;
  return true;
}

float PerlinNoise(float x, float y) {
  float v = stb_perlin_noise3(x, y, 0.0f, 0, 0, 0);
  // Noise of 0 becomes 0.5; the clamp catches values slightly outside -1..1.
  return std::clamp((v + 1.0f) * 0.5f, 0.0f, 1.0f);
}

}  // namespace rr
