/*
 * Forwards a body component's calls to the physics world, addressed by the body's id, while
 * system_ is set. Setters for mass, drag, gravity and the like also store the value in the public
 * field, so it is kept even with no system; writing a field directly makes no world call.
 * Velocities, impulses and forces have no field, so without a system those calls are dropped and
 * the velocity getters return zero.
 */
#include "platform/physics/RigidBody.h"

#include "platform/physics/PhysicsSystem.h"

namespace rr {

RR_REGISTER(RigidBody)

void RigidBody::Describe(TypeBuilder<RigidBody>& t) {
  t.Field("mass", &RigidBody::mass)
      .Field("drag", &RigidBody::drag)
      .Field("angularDrag", &RigidBody::angularDrag)
      .Field("useGravity", &RigidBody::useGravity)
      .Field("isKinematic", &RigidBody::isKinematic)
      .Field("freezeRotationX", &RigidBody::freezeRotationX)
      .Field("freezeRotationY", &RigidBody::freezeRotationY)
      .Field("freezeRotationZ", &RigidBody::freezeRotationZ)
      .Field("centreOfMass", &RigidBody::centreOfMass);
}

// Nothing in this class assigns system_ or id_; PhysicsSystem, its friend, is handed the component
// here.
void RigidBody::Enabled() { PhysicsSystem::Get().Add(*this); }
void RigidBody::Disabled() {
  if (system_) system_->Remove(*this);
}

glm::vec3 RigidBody::Velocity() const { return system_ ? system_->World().GetVelocity(id_) : glm::vec3(0.0f); }
void RigidBody::SetVelocity(glm::vec3 v) {
  if (system_) system_->World().SetVelocity(id_, v);
}
glm::vec3 RigidBody::AngularVelocity() const {
  return system_ ? system_->World().GetAngularVelocity(id_) : glm::vec3(0.0f);
}
void RigidBody::SetAngularVelocity(glm::vec3 w) {
  if (system_) system_->World().SetAngularVelocity(id_, w);
}
void RigidBody::AddImpulse(glm::vec3 impulse) {
  if (system_) system_->World().AddImpulse(id_, impulse);
}
void RigidBody::AddForce(glm::vec3 force) {
  if (system_) system_->World().AddForce(id_, force);
}
void RigidBody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  if (system_) system_->World().SetKinematic(id_, kinematic);
}
void RigidBody::SetUseGravity(bool on) {
  useGravity = on;
  if (system_) system_->World().SetUseGravity(id_, on);
}
void RigidBody::SetMass(float kg) {
  mass = kg;
  if (system_) system_->World().SetMass(id_, kg);
}
void RigidBody::SetDrag(float linear, float angular) {
  drag = linear;
  angularDrag = angular;
  if (system_) system_->World().SetDrag(id_, linear, angular);
}
void RigidBody::SetFreezeRotation(glm::bvec3 freeze) {
  freezeRotationX = freeze.x;
  freezeRotationY = freeze.y;
  freezeRotationZ = freeze.z;
  if (system_) system_->World().SetFreezeRotation(id_, freeze);
}
void RigidBody::Sleep() {
  // Without a system the request is only remembered; with one, the flag is cleared and the world
  // acts at once.
  startAsleep_ = !system_;
  if (system_) system_->World().Sleep(id_);
}
void RigidBody::WakeUp() {
  // Also cancels a remembered Sleep.
  startAsleep_ = false;
  if (system_) system_->World().WakeUp(id_);
}
// False without a system, even while startAsleep_ is set.
bool RigidBody::IsSleeping() const { return system_ && system_->World().IsSleeping(id_); }
void RigidBody::AddExplosionImpulse(float strength, glm::vec3 centre, float radius, float upwardModifier) {
  if (system_) system_->World().ApplyExplosionImpulse(id_, strength, centre, radius, upwardModifier);
}

}  // namespace rr
