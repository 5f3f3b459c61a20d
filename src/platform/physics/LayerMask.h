#pragma once
// A set of physics layers as one 32-bit word: bit i is layer i. The value 1 is layer 0 alone, which
// is the default that components start with.
#include <cstdint>

namespace rr {

/// A set of the 32 physics layers; bit i stands for layer i.
struct LayerMask {
  std::uint32_t value = 1;  ///< raw bits; 1 = layer 0 only

  /// The mask of every layer.
  static constexpr LayerMask Everything() { return LayerMask{0xffffffffu}; }
  /// The empty mask.
  static constexpr LayerMask Nothing() { return LayerMask{0u}; }
  /// The mask of one layer (0..31); out-of-range layers give the empty mask.
  static constexpr LayerMask Only(int layer) {
    return LayerMask{layer >= 0 && layer < 32 ? (1u << layer) : 0u};
  }
  /// True if the layer (0..31) is in the mask.
  constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1u) != 0; }
  /// The mask with the layer added.
  constexpr LayerMask With(int layer) const { return LayerMask{value | Only(layer).value}; }
  /// The mask with the layer taken out.
  constexpr LayerMask Without(int layer) const { return LayerMask{value & ~Only(layer).value}; }
  constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace rr
