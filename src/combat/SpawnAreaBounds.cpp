/*
 * Carries the box's eight corners into world space and keeps the extremes on each axis, so a
 * rotated box is still enclosed.
 */
#include "combat/SpawnAreaBounds.h"

#include "platform/engine/Node.h"
#include "platform/physics/BoxCollider.h"

namespace rr {

WorldBounds BoxWorldBounds(const BoxCollider& box) {
  const Node& node = box.GetNode();
  glm::vec3 half = box.size * 0.5f;
  WorldBounds b{glm::vec3(1e30f), glm::vec3(-1e30f)};
  for (int corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 pick the x, y and z signs: corner 5 is +x, -y, +z.
    glm::vec3 local = box.center + glm::vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                             corner & 4 ? half.z : -half.z);
    glm::vec3 world = node.TransformPoint(local);
    b.min = glm::min(b.min, world);
    b.max = glm::max(b.max, world);
  }
  return b;
}

}  // namespace rr
