#pragma once
// The wheels' ground probe. Bullet's own raycaster counts a trigger as "no ground" (wheels drop
// through trigger volumes) and ignores layers; this one skips triggers and the vehicle's own
// colliders and sees only the layers the wheels' layer collides with.
#include "platform/physics/PhysicsWorld.h"

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

namespace rr {

/// Ray probe for one vehicle's wheels.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  /// Probes `world`, never hitting `chassis`.
  WheelRaycaster(PhysicsWorld& world, BodyId chassis) : world_(world), chassis_(chassis) {}
  /// The layers the wheels see.
  void SetMask(LayerMask mask) { mask_ = mask; }

  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

 private:
  PhysicsWorld& world_;
  BodyId chassis_;
  LayerMask mask_ = LayerMask::Everything();
};

}  // namespace rr
