#pragma once
// The physics world: a Bullet discrete-dynamics world stepped at a fixed rate, with bodies,
// colliders, layers, contact and trigger events, queries and the explosion impulse.
//
// Stepping. TakeSteps(frameTime) feeds an accumulator and says how many fixed steps are due (never
// more than maxStepsPerFrame; the time a slow frame leaves over is dropped). Each Step() records
// every body's velocity, places the triggers that ride on bodies, runs one Bullet step, then diffs
// the touching pairs against the step before and fills StepEvents(): Begin the first step a pair
// touches, Stay every later step, End the first step it is apart. The events are only gathered
// during the step; callers deliver them afterwards and must re-check IsAlive on both sides, since a
// receiver may remove things. Relative velocities come from the velocities recorded before the
// step, so they are the approach speed, not what is left after the solver.
//
// Bodies and colliders. A body's solid colliders form one compound shape in body space (a lone
// solid on a body whose rotation is frozen is the body's shape itself, cheaper to collide); triggers
// are objects of their own (Bullet's no-contact-response flag is per object) that follow their body.
// A collider without a body is static (or a static trigger). Solid colliders share their body's
// layer; triggers and body-less colliders use their own.
//
// Crowds. Bodies on layers that meet as a crowd pair (PhysicsLayers.h, "crowdPairs") whose one
// solid is a sphere or an upright capsule (rotation frozen about x and z) are crowd bodies: Bullet
// never pairs two of them, and each Step, before the Bullet step, the crowd pass (CrowdPass.h)
// pushes overlapping ones apart on the ground plane and takes away the speed with which they close
// in. Everything else meets them through Bullet as before (the ground, vehicles, props, triggers,
// queries), so a vehicle still shoves and runs them down. Two crowd bodies raise no contact events;
// CrowdContacts() says how many such pairs touch.
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class btActionInterface;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace rr {

/// A Bullet world with fixed stepping, layers, events and queries.
class PhysicsWorld {
 public:
  /// Makes an empty world with these settings and layers.
  explicit PhysicsWorld(const PhysicsSettings& settings = {}, const PhysicsLayers& layers = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The settings the world runs with.
  const PhysicsSettings& Settings() const;
  /// Length of one fixed step in seconds.
  float FixedStep() const;
  /// The layer names and matrix.
  const PhysicsLayers& Layers() const;
  /// Replaces the layer matrix; every object's filter is refreshed.
  void SetLayers(const PhysicsLayers& layers);

  // --- bodies ---------------------------------------------------------------------------------
  /// Adds a body (no colliders yet: attach them with AddCollider).
  BodyId CreateBody(const BodyDesc& desc);
  /// Removes a body with every collider attached to it. Unknown ids are ignored.
  void DestroyBody(BodyId body);
  /// True while the body exists.
  bool IsAlive(BodyId body) const;
  /// Counts the bodies and colliders removed so far: while it stands still, every id that was
  /// alive is alive still (no lookups needed).
  std::uint64_t Removals() const;
  /// The caller's tag of the body (0 for unknown ids).
  std::uint64_t UserOf(BodyId body) const;
  /// The pose of the body's origin.
  Pose GetPose(BodyId body) const;
  /// Puts the body at a pose at once (no sweep), keeps its velocity and wakes it.
  void Teleport(BodyId body, const Pose& pose);
  /// Teleport for a caller that moves the body every step and keeps `place` beside its id: while
  /// it is still right it spares the lookup, and it is set right otherwise.
  void Teleport(BodyId body, const Pose& pose, std::uint32_t& place);
  /// World linear velocity.
  glm::vec3 GetVelocity(BodyId body) const;
  /// Sets the world linear velocity and wakes the body.
  void SetVelocity(BodyId body, glm::vec3 velocity);
  /// World angular velocity in radians per second.
  glm::vec3 GetAngularVelocity(BodyId body) const;
  /// Sets the angular velocity (radians per second) and wakes the body.
  void SetAngularVelocity(BodyId body, glm::vec3 velocity);
  /// Adds a one-time change of momentum at the centre of mass, or at a world point.
  void AddImpulse(BodyId body, glm::vec3 impulse, std::optional<glm::vec3> worldPoint = std::nullopt);
  /// Adds a force for the next step at the centre of mass.
  void AddForce(BodyId body, glm::vec3 force);
  /// Body mass in kg (0 for static and kinematic bodies' authored value is kept).
  float GetMass(BodyId body) const;
  /// Sets the mass (kg) of a dynamic body.
  void SetMass(BodyId body, float mass);
  /// True if the body is kinematic.
  bool IsKinematic(BodyId body) const;
  /// Switches between kinematic (moved only by teleports) and dynamic.
  void SetKinematic(BodyId body, bool kinematic);
  /// Turns world gravity on or off for the body.
  void SetUseGravity(BodyId body, bool useGravity);
  /// Sets linear and angular drag per second.
  void SetDrag(BodyId body, float drag, float angularDrag);
  /// Stops turning about each world axis that is true.
  void SetFreezeRotation(BodyId body, glm::bvec3 freeze);
  /// Moves the body and its solid colliders to another layer (0..31).
  void SetBodyLayer(BodyId body, int layer);
  /// The body's layer.
  int GetBodyLayer(BodyId body) const;
  /// Puts the body to sleep: it stops until something wakes it.
  void Sleep(BodyId body);
  /// Wakes a sleeping body.
  void WakeUp(BodyId body);
  /// True if the body sleeps.
  bool IsSleeping(BodyId body) const;

  /// Pushes a dynamic body away from an explosion, as an impulse (a one-time change of momentum).
  ///
  /// Fall-off: with d the distance from `centre` to the nearest point of the body's bounding box
  /// (0 when the centre is inside it), the impulse's size is strength * (1 - d / radius), falling
  /// linearly from the full strength at the centre to nothing at `radius` and beyond (radius <= 0:
  /// no fall-off).
  /// Direction and lift: the push points from a point `upwardModifier` units BELOW the centre to the
  /// body's centre of mass, so a positive modifier tilts every push upward and lifts bodies that lie
  /// level with the centre; 0 pushes straight away from the centre. It acts at the centre of mass
  /// (no spin). Static and kinematic bodies are not moved.
  void ApplyExplosionImpulse(BodyId body, float strength, glm::vec3 centre, float radius, float upwardModifier);

  // --- colliders ------------------------------------------------------------------------------
  /// Adds a collider to a body (desc.local is relative to the body's origin) or, with no body, a
  /// static one placed in the world at desc.local. A triangle mesh on a moving body uses its hull.
  ColliderId AddCollider(const ColliderDesc& desc, BodyId body = {});
  /// Removes a collider. Unknown ids are ignored.
  void RemoveCollider(ColliderId collider);
  /// True while the collider exists.
  bool IsAlive(ColliderId collider) const;
  /// The body the collider is attached to (0 = none).
  BodyId BodyOf(ColliderId collider) const;
  /// The caller's tag of the collider (0 for unknown ids).
  std::uint64_t UserOf(ColliderId collider) const;
  /// The collider's description as it was added.
  const ColliderDesc* DescOf(ColliderId collider) const;
  /// Moves a collider: relative to its body, or in the world for one without a body.
  void SetColliderPose(ColliderId collider, const Pose& pose);
  /// Moves a trigger or a body-less collider to another layer (solid colliders follow their body).
  void SetColliderLayer(ColliderId collider, int layer);

  // --- stepping -------------------------------------------------------------------------------
  /// Adds frame time (seconds) to the accumulator and returns the number of fixed steps due now.
  int TakeSteps(float frameTime);
  /// Runs one fixed step and gathers its events.
  void Step();
  /// The events gathered by the last Step, in a stable order.
  const std::vector<ContactEvent>& StepEvents() const;
  /// The contact points of the last Step's events (an event's run: firstPoint, pointCount).
  const std::vector<ContactPoint>& StepPoints() const;
  /// An event's points as its side A sees them, or with the normals negated for side B.
  std::vector<ContactPoint> PointsOf(const ContactEvent& event, bool forSideB = false) const;
  /// PointsOf into out (replacing its contents), so a caller can keep one buffer across events.
  void PointsOf(const ContactEvent& event, bool forSideB, std::vector<ContactPoint>& out) const;
  /// The caller's count of changes to who listens for contacts, set before each Step (QuietStays).
  void SetListenerEpoch(std::uint64_t epoch);
  /// Says that nothing on the collider's side listens for Stay contacts while the listener epoch
  /// is `epoch`: a pair of solids whose colliders both say so gets no Stay events, so a crowd
  /// standing on the ground costs no event per body and step (Begin and End still come).
  void QuietStays(ColliderId collider, std::uint64_t epoch);
  /// TakeSteps, then for each step Step() and afterEachStep(). Returns the number of steps.
  int Advance(float frameTime, const std::function<void()>& afterEachStep = {});
  /// Pairs of crowd bodies touching in the last Step (kept apart by the crowd pass; no events).
  int CrowdContacts() const;
  /// Calls fn for every awake dynamic body with the pose of its origin (to write nodes after a step).
  void ForEachMovedBody(const std::function<void(BodyId, const Pose&, std::uint64_t user)>& fn) const;

  // --- queries --------------------------------------------------------------------------------
  /// Every collider touching a sphere whose layer is in `mask`, each once, in the order found.
  std::vector<OverlapHit> SphereOverlap(glm::vec3 centre, float radius, LayerMask mask = LayerMask::Everything(),
                                        TriggerQuery triggers = TriggerQuery::Include);
  /// The bodies attached to the colliders touching a sphere, each body once, in the order found.
  std::vector<BodyId> SphereOverlapBodies(glm::vec3 centre, float radius, LayerMask mask = LayerMask::Everything(),
                                          TriggerQuery triggers = TriggerQuery::Include);
  /// The nearest collider on a layer in `mask` along a ray (direction need not be unit length),
  /// skipping the colliders of `ignore`.
  std::optional<RayHit> RayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                LayerMask mask = LayerMask::Everything(), TriggerQuery triggers = TriggerQuery::Ignore,
                                BodyId ignore = {});

  // --- for the vehicle package ----------------------------------------------------------------
  /// The Bullet world (platform code only).
  btDiscreteDynamicsWorld& Native();
  /// The Bullet body of a body id, or null (platform code only).
  btRigidBody* NativeBody(BodyId body);
  /// Adds a Bullet action (a raycast vehicle) that acts on `body`; it leaves the world by itself
  /// when the body is destroyed, so it never steps with a freed body.
  void AttachAction(BodyId body, btActionInterface* action);
  /// Takes an action out of the world (unknown actions are ignored).
  void DetachAction(btActionInterface* action);

  struct Impl;  ///< inside of the world (PhysicsWorldImpl.h)

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace rr
