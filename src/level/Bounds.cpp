/*
 * Tests points against world-space boxes axis by axis, and fits such a box round a turned or
 * scaled collider by transforming its corners.
 */
#include "level/Bounds.h"

#include <limits>

#include "platform/engine/Node.h"
#include "platform/physics/BoxCollider.h"

namespace rr {

bool Bounds::Contains(const glm::vec3& point) const {
  return glm::all(glm::greaterThanEqual(point, min)) && glm::all(glm::lessThanEqual(point, max));
}

glm::vec3 Bounds::ClosestPoint(const glm::vec3& point) const { return glm::clamp(point, min, max); }

Bounds Bounds::Of(const BoxCollider& box) {
  const glm::mat4 toWorld = box.GetNode().LocalToWorld();
  const glm::vec3 half = box.size * 0.5f;
  // Starts inside out, so the first corner replaces both ends.
  Bounds b{glm::vec3(std::numeric_limits<float>::max()), glm::vec3(std::numeric_limits<float>::lowest())};
  // Each bit of the index picks one axis's sign: corner 5, binary 101, is +x, -y, +z.
  for (int corner = 0; corner < 8; ++corner) {
    glm::vec3 local = box.center + glm::vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                             corner & 4 ? half.z : -half.z);
    glm::vec3 world = glm::vec3(toWorld * glm::vec4(local, 1.0f));
    b.min = glm::min(b.min, world);
    b.max = glm::max(b.max, world);
  }
  return b;
}

}  // namespace rr
