#pragma once
// A rigid body on a node: the node and the colliders on it and below it (down to the next rigid
// body) move as one. A dynamic body writes its node after every physics step; moving the node
// directly teleports the body at the next step.
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/physics/PhysicsTypes.h"

#include <vector>

namespace rr {

class Collider;
class PhysicsSystem;

/// Rigid-body component.
class RigidBody : public Component {
  RR_TYPE(RigidBody)
 public:
  float mass = 1.0f;                   ///< kg
  float drag = 0.0f;                   ///< linear drag per second
  float angularDrag = 0.05f;           ///< angular drag per second
  bool useGravity = true;              ///< world gravity applies
  bool isKinematic = false;            ///< moved only by moving its node; pushes dynamic bodies
  bool freezeRotationX = false;        ///< no turning about world x
  bool freezeRotationY = false;        ///< no turning about world y
  bool freezeRotationZ = false;        ///< no turning about world z
  glm::vec3 centreOfMass{0.0f};        ///< in the node's space

  /// World velocity (units per second).
  glm::vec3 Velocity() const;
  /// Sets the world velocity.
  void SetVelocity(glm::vec3 v);
  /// Angular velocity (radians per second).
  glm::vec3 AngularVelocity() const;
  /// Sets the angular velocity (radians per second).
  void SetAngularVelocity(glm::vec3 w);
  /// Adds a one-time change of momentum at the centre of mass.
  void AddImpulse(glm::vec3 impulse);
  /// Adds a force for the next physics step.
  void AddForce(glm::vec3 force);
  /// Switches between kinematic and dynamic.
  void SetKinematic(bool kinematic);
  /// Turns world gravity on or off.
  void SetUseGravity(bool on);
  /// Sets the mass (kg).
  void SetMass(float kg);
  /// Sets linear and angular drag.
  void SetDrag(float linear, float angular);
  /// Freezes turning about each world axis that is true.
  void SetFreezeRotation(glm::bvec3 freeze);
  /// Puts the body to sleep (asked before the body is enabled, it starts asleep).
  void Sleep();
  /// Wakes the body.
  void WakeUp();
  /// True while the body sleeps.
  bool IsSleeping() const;
  /// The explosion impulse (fall-off and lift: PhysicsWorld::ApplyExplosionImpulse).
  void AddExplosionImpulse(float strength, glm::vec3 centre, float radius, float upwardModifier);
  /// The body in the physics world (0 while not enabled).
  BodyId Id() const { return id_; }

  void Enabled() override;
  void Disabled() override;

 private:
  friend class PhysicsSystem;
  BodyId id_;
  PhysicsSystem* system_ = nullptr;
  std::uint64_t syncedVersion_ = ~0ull;  // node transform version the body last matched
  std::uint64_t syncedChain_ = 0;       // ChainStamp of the node and its ancestors then
  Pose syncedPose_;
  int syncedLayer_ = -1;
  bool startAsleep_ = false;
  std::size_t listSlot_ = 0;             // place in the system's body list
  std::uint32_t worldPlace_ = ~0u;       // its place in the world's body list when last moved (a hint)
  std::vector<Collider*> attached_;      // the system's solid colliders and triggers on this body
};

}  // namespace rr
