#pragma once
// An axis-aligned rectangle, y down: min is the top-left corner.
#include <glm/glm.hpp>

namespace rr {

/// A rectangle from its top-left to its bottom-right corner.
struct Rect {
  glm::vec2 min{0.0f};  ///< top-left
  glm::vec2 max{0.0f};  ///< bottom-right
  /// Width and height.
  glm::vec2 Size() const { return max - min; }
  /// The middle.
  glm::vec2 Center() const { return (min + max) * 0.5f; }
  /// True if the point is inside, edges included.
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
  /// The rectangle scaled about the origin (canvas units to pixels).
  Rect Scaled(float s) const { return {min * s, max * s}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace rr
