#pragma once
// Whole numbers as the game computes them: a real becomes a whole number by truncation toward
// zero, and sums of coins and points stay inside the 32-bit range instead of wrapping round.
#include <algorithm>
#include <cmath>
#include <limits>

namespace rr {

/// v truncated toward zero, held to the 32-bit signed range (NaN gives 0).
inline int TruncateToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

/// a + b held to the 32-bit signed range.
inline int SaturatingAdd(int a, long long b) {
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace rr
