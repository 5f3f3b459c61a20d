#include "platform/physics/BulletStepWorld.h"

namespace rr {

void BulletStepWorld::createPredictiveContacts(btScalar timeStep) {
  releasePredictiveContacts();
  // What Bullet's pass does to a body that sets no threshold: its hit fraction starts again at 1.
  bool continuous = false;
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    body->setHitFraction(1.0f);
    continuous = continuous || body->getCcdSquareMotionThreshold() != btScalar(0);
  }
  if (continuous && getDispatchInfo().m_useContinuous) btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
}

}  // namespace rr
