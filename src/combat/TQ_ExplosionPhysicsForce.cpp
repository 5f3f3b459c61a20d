/*
 * A routine started at the first frame waits, gathers the bodies in one sphere, pushes them with
 * that same centre and radius, and ends.
 */
#include "combat/TQ_ExplosionPhysicsForce.h"

#include "platform/engine/Node.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"

namespace rr {

void TQ_ExplosionPhysicsForce::Describe(TypeBuilder<TQ_ExplosionPhysicsForce>& t) {
  t.Field("explosionForce", &TQ_ExplosionPhysicsForce::explosionForce);
}
RR_REGISTER(TQ_ExplosionPhysicsForce)

void TQ_ExplosionPhysicsForce::FirstFrame() { StartRoutine(Push()); }

Routine TQ_ExplosionPhysicsForce::Push() {
  co_await NextFrame();
  // Read after the wait, so a node moved in between pushes from its new place.
  const glm::vec3 centre = GetNode().Position();
  // Each body once, however many of its colliders lie inside the sphere.
  for (RigidBody* body : PhysicsSystem::Get().SphereOverlapBodies(centre, kRadius))
    body->AddExplosionImpulse(explosionForce, centre, kRadius, kUpwardModifier);
}

}  // namespace rr
