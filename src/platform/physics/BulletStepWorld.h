#pragma once
// Bullet's discrete world, with fewer passes over its bodies. A crowd's bodies do not fit in the
// processor's nearer caches, so each pass over all of them fetches every body again from far
// memory; a step of one fixed length (the only kind PhysicsWorld takes) makes three of them before
// collision detection: kinematic bodies' velocities, gravity, then damping and the predicted
// transforms. Here the three are one pass, each body getting Bullet's own calls in Bullet's own
// order. The pass also skips what no body here asks for: continuous-collision prediction runs
// only while some body sets a motion threshold (Bullet's own then runs), so the step's results
// are Bullet's either way. A step of several substeps takes Bullet's passes unchanged.
//
// One departure, in a single step: a body that does not turn (angular velocity exactly zero: a
// crowd's upright walkers, whose rotation is frozen) moves by its velocity alone and keeps the
// rotation it has, where Bullet would take it through a quaternion and back twice a step, to the
// same rotation but for rounding. Its place and every body that turns are Bullet's to the bit.
#include <btBulletDynamicsCommon.h>

namespace rr {

/// A btDiscreteDynamicsWorld that makes one pass over its bodies where Bullet makes three.
class BulletStepWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  int stepSimulation(btScalar timeStep, int maxSubSteps = 1,
                     btScalar fixedTimeStep = btScalar(1.) / btScalar(60.)) override;

 protected:
  void saveKinematicState(btScalar timeStep) override;
  void applyGravity() override;
  void predictUnconstraintMotion(btScalar timeStep) override;
  void createPredictiveContacts(btScalar timeStep) override;
  void integrateTransforms(btScalar timeStep) override;

 private:
  bool oneStep_ = false;          // inside a stepSimulation of exactly one step
  btScalar kinematicStep_ = 0;    // the time the kinematic bodies' velocities are taken over
  bool continuous_ = false;       // some body set a motion threshold for continuous collision
};

}  // namespace rr
