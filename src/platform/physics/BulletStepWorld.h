#pragma once
// Bullet's discrete world, less a cost no body here asks for: before collision detection, every
// step predicts where each moving body ends up, only to find the bodies that set a motion threshold
// for continuous collision (none does). The step skips that pass while no body sets one, and runs
// Bullet's own as soon as any does, so the step's results are Bullet's either way.
#include <btBulletDynamicsCommon.h>

namespace rr {

/// A btDiscreteDynamicsWorld whose continuous-collision prediction runs only for bodies that use it.
class BulletStepWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void createPredictiveContacts(btScalar timeStep) override;
};

}  // namespace rr
