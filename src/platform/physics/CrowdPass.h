#pragma once
// Keeps a crowd's bodies apart without Bullet's contacts. Each member is an upright cylinder on
// the ground plane (a zombie's capsule: its radius, its height); every step the pass finds the
// overlapping pairs through a uniform grid (cells a little wider than the widest member, so a pair
// can only lie in neighbouring cells), then for each pair, in a fixed order, pushes the two apart
// along their horizontal separation, shared by inverse mass, and takes away the part of their
// relative velocity that brings them closer. The cost is linear in the members plus the pairs,
// however dense the crowd stands, and the same members in the same order give the same result.
#include <cstdint>
#include <vector>

namespace rr {

/// One body of a crowd, as the pass reads and moves it.
struct CrowdMember {
  float x = 0.0f, z = 0.0f;          ///< centre on the ground plane (world x and z)
  float bottom = 0.0f, top = 0.0f;   ///< its height span (world y): members apart in height never meet
  float radius = 0.0f;               ///< horizontal radius
  float inverseMass = 0.0f;          ///< 1 / kg; 0 for a body nothing moves (static, kinematic)
  float vx = 0.0f, vz = 0.0f;        ///< horizontal velocity
  std::uint32_t layerBit = 0;        ///< 1 << its layer
  std::uint32_t crowdMask = 0;       ///< the layers it is kept apart from
  bool awake = true;                 ///< a pair of sleepers is left alone
  bool moved = false;                ///< out: the pass changed its place or velocity
};

/// The crowd pass, with its grid kept across steps.
class CrowdPass {
 public:
  /// Members closer than the sum of their radii plus this count as touching.
  static constexpr float kTouchMargin = 0.02f;

  /// Separates every overlapping pair of `members` (in place) and returns the pairs touching.
  int Run(std::vector<CrowdMember>& members);

 private:
  struct Slot {
    CrowdMember m;
    std::int32_t cx = 0, cz = 0;  // its grid cell
    std::uint32_t bucket = 0;     // the cell's bucket
  };
  std::vector<std::int32_t> cellX_, cellZ_;
  std::vector<std::uint32_t> bucket_, start_, cursor_, order_;  // order_[slot] = member
  std::vector<Slot> sorted_;                                    // the members, by bucket
};

}  // namespace rr
