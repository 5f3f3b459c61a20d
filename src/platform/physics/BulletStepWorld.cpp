#include "platform/physics/BulletStepWorld.h"

namespace rr {
namespace {

// Bullet's integration (btTransformUtil::integrateTransform) of a body that does not turn: the
// same new place, and the rotation as it stands.
bool Turns(const btRigidBody& body) { return !body.getAngularVelocity().isZero(); }

btTransform MovedWithoutTurning(const btRigidBody& body, btScalar timeStep) {
  const btTransform& at = body.getWorldTransform();
  return btTransform(at.getBasis(), at.getOrigin() + body.getLinearVelocity() * timeStep);
}

}  // namespace

int BulletStepWorld::stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) {
  // Without substeps Bullet steps once (or not at all, for a zero step): the passes it makes
  // before that one step can ride on the step's first.
  oneStep_ = maxSubSteps == 0 && !btFuzzyZero(timeStep);
  const int steps = btDiscreteDynamicsWorld::stepSimulation(timeStep, maxSubSteps, fixedTimeStep);
  oneStep_ = false;
  return steps;
}

void BulletStepWorld::saveKinematicState(btScalar timeStep) {
  if (!oneStep_) {
    btDiscreteDynamicsWorld::saveKinematicState(timeStep);
    return;
  }
  kinematicStep_ = timeStep;  // taken in predictUnconstraintMotion
}

void BulletStepWorld::applyGravity() {
  if (!oneStep_) btDiscreteDynamicsWorld::applyGravity();
}

void BulletStepWorld::predictUnconstraintMotion(btScalar timeStep) {
  continuous_ = false;
  if (!oneStep_) {
    btDiscreteDynamicsWorld::predictUnconstraintMotion(timeStep);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
      continuous_ = continuous_ || m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != btScalar(0);
    return;
  }
  // Each body on its own, so taking one body through all three passes gives what taking all
  // bodies through each pass gives. PhysicsWorld marks a body kinematic or static, never both,
  // and re-inserts one whose kind changes, so the non-static list holds every body whose
  // velocities Bullet's first pass would take.
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
      body->saveKinematicState(kinematicStep_);
    if (body->isActive()) body->applyGravity();
    if (!body->isStaticOrKinematicObject()) {
      body->applyDamping(timeStep);
      if (Turns(*body)) body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
      else body->setInterpolationWorldTransform(MovedWithoutTurning(*body, timeStep));
    }
    // What the continuous-collision pass does to a body that sets no threshold: its hit
    // fraction starts again at 1.
    body->setHitFraction(1.0f);
    continuous_ = continuous_ || body->getCcdSquareMotionThreshold() != btScalar(0);
  }
}

void BulletStepWorld::createPredictiveContacts(btScalar timeStep) {
  releasePredictiveContacts();
  if (!oneStep_)
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1.0f);
  if (continuous_ && getDispatchInfo().m_useContinuous) btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
}

void BulletStepWorld::integrateTransforms(btScalar timeStep) {
  // Speculative restitution works on the predictive contacts of the whole pass: Bullet's own.
  if (!oneStep_ || m_applySpeculativeContactRestitution) return btDiscreteDynamicsWorld::integrateTransforms(timeStep);
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (Turns(*body) || body->getCcdSquareMotionThreshold() != btScalar(0)) {
      integrateTransformsInternal(&body, 1, timeStep);
      continue;
    }
    // integrateTransformsInternal's steps for a body with no continuous collision.
    body->setHitFraction(1.0f);
    if (body->isActive() && !body->isStaticOrKinematicObject()) body->proceedToTransform(MovedWithoutTurning(*body, timeStep));
  }
}

}  // namespace rr
