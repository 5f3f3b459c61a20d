#pragma once
// The clipping rule of prop scattering: a box "contains" another when it holds the point of the
// other nearest to a given pivot. Deliberately not a symmetric overlap test.
#include "level/Bounds.h"

namespace rr {

class Node;

/// Bounds helpers used by prop placement.
class TQ_BoundsExtension {
 public:
  /// True when `bounds` contains the point of `target` nearest to `t`'s world position.
  static bool ContainBounds(const Node& t, const Bounds& bounds, const Bounds& target);
};

}  // namespace rr
