#pragma once
// A closed-form narrowphase for a capsule against a box when the capsule's axis runs along one of
// the box's axes: a zombie standing on a level ground slab or against an upright wall, the most
// common pair of a level with a crowd. The capsule is its core segment grown by its radius and
// the box its core grown by its margin, as Bullet's own convex test sees them, so the contact it
// finds is the one that test finds (its distance, normal and point on the box). Any other pose,
// and cores that touch or overlap, go to Bullet's convex-convex algorithm unchanged.
#include <memory>

class btCollisionAlgorithmCreateFunc;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObjectWrapper;
class btVector3;

namespace rr {

/// The closed form's place in a world: give it to the dispatcher once; keep it until the
/// dispatcher and its configuration are gone.
class UprightCapsuleBox {
 public:
  UprightCapsuleBox();
  ~UprightCapsuleBox();
  UprightCapsuleBox(const UprightCapsuleBox&) = delete;
  UprightCapsuleBox& operator=(const UprightCapsuleBox&) = delete;
  /// Makes the dispatcher use the closed form for capsule-box pairs (either order), and the
  /// configuration's own algorithm where it does not apply.
  void Install(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config);

 private:
  std::unique_ptr<btCollisionAlgorithmCreateFunc> create_;
};

/// The closed-form contact between a capsule and a box object (either order): normal on B pointing
/// from B toward A, the point on B, and the signed distance (negative when they overlap). False
/// when the capsule's axis is not along one of the box's axes or the cores meet.
bool UprightCapsuleBoxContact(const btCollisionObjectWrapper& a, const btCollisionObjectWrapper& b,
                              btVector3& normalOnB, btVector3& pointOnB, float& distance);

}  // namespace rr
