/*
 * Reduces the target to its point nearest the pivot and tests that.
 */
#include "level/TQ_BoundsExtension.h"

#include "platform/engine/Node.h"

namespace rr {

bool TQ_BoundsExtension::ContainBounds(const Node& t, const Bounds& bounds, const Bounds& target) {
  return bounds.Contains(target.ClosestPoint(t.Position()));
}

}  // namespace rr
