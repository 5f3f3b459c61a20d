#pragma once
// The engine's shared random generator. The game never seeds it; the app seeds it from --seed.
#include <cstdint>
#include <string>

namespace rr {

/// Shared random numbers.
class Random {
 public:
  /// Restarts the sequence from a seed.
  static void Seed(std::uint32_t seed);
  /// An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// A real in [minInclusive, maxInclusive] (both ends included).
  static float Range(float minInclusive, float maxInclusive);
  /// A real in [0, 1].
  static float Value();
  /// Draws made so far (every Range and Value call): a replay checks it keeps pace with its recording.
  static std::uint64_t Draws();
  /// The generator's whole state, as text (an instant replay starts again from it).
  static std::string SaveState();
  /// Puts back a state from SaveState; false (and the state unchanged) for text that is not one.
  static bool RestoreState(const std::string& state);
};

/// Two-dimensional Perlin noise in 0..1.
float PerlinNoise(float x, float y);

}  // namespace rr
