#pragma once
// The physics module in the engine's frame: owns the PhysicsWorld, keeps bodies and nodes in step
// and sends the contact and trigger hooks. Per fixed step (Engine.h, frame step 4, after the
// physics-step hooks): nodes moved directly teleport their bodies and layer changes apply; the
// world steps once; every awake dynamic body writes its node; then each gathered event goes to the
// components of both sides (the collider's node, and its body's node when that is another one),
// each call re-checking that both colliders are still enabled and not being destroyed.
#include "platform/engine/Engine.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsWorld.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rr {

class Collider;
class RigidBody;

/// The nearest collider along a ray, in component terms.
struct RaycastHit {
  Collider* collider = nullptr;  ///< valid this frame
  RigidBody* body = nullptr;     ///< its body, or null
  glm::vec3 point{0.0f};         ///< world hit point
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  ///< world surface normal
  float distance = 0.0f;         ///< from the origin
};

/// The physics engine system.
class PhysicsSystem : public EngineSystem {
 public:
  /// A system with these settings and layers; also names the engine's layers and sets its fixed step.
  explicit PhysicsSystem(const PhysicsSettings& settings = {}, const PhysicsLayers& layers = {});
  ~PhysicsSystem() override;

  /// Adds the system to the engine from contentDir/physics/settings.json and layers.json (default:
  /// the content directory in use). A file that fails to load is reported once and defaults are used.
  static PhysicsSystem& Install(Engine& engine, const std::string& contentDir = "");
  /// The current engine's system, installed from content on first use. Prefer calling Install at
  /// start-up: adding a system while another system runs is not safe.
  static PhysicsSystem& Get();
  /// The current engine's system, or null.
  static PhysicsSystem* Find();

  /// The world.
  PhysicsWorld& World() { return world_; }
  /// The layer index of a name, or -1.
  int LayerIndex(const std::string& name) const { return world_.Layers().IndexOf(name); }

  /// The enabled colliders touching a sphere on the layers in mask, each once.
  std::vector<Collider*> SphereOverlap(glm::vec3 centre, float radius, LayerMask mask = LayerMask::Everything(),
                                       TriggerQuery triggers = TriggerQuery::Include);
  /// The bodies of the colliders touching a sphere, each body once, in the order first met.
  std::vector<RigidBody*> SphereOverlapBodies(glm::vec3 centre, float radius, LayerMask mask = LayerMask::Everything(),
                                              TriggerQuery triggers = TriggerQuery::Include);
  /// The nearest collider along a ray.
  std::optional<RaycastHit> RayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                    LayerMask mask = LayerMask::Everything(),
                                    TriggerQuery triggers = TriggerQuery::Ignore);

  void StepPhysics(float stepSeconds) override;

  // Called by the components' hooks.
  void Add(RigidBody& body);
  void Remove(RigidBody& body);
  void Add(Collider& collider);
  void Remove(Collider& collider);

 private:
  void PullMovedNodes();
  void PushBodyPoses();
  void Deliver(const ContactEvent& event, bool sideB);
  void AttachSubtree(Node& node, RigidBody* body);
  // Takes `item` out of `list` in constant time (the last one moves into its slot): a crowd dies
  // one zombie at a time.
  template <class T>
  static void SwapRemove(std::vector<T*>& list, T& item, std::size_t T::*slotOf = &T::listSlot_);

  PhysicsWorld world_;
  std::vector<RigidBody*> bodies_;       // enabled bodies (removed in their Disabled hook)
  std::vector<Collider*> colliders_;     // enabled colliders (removed in their Disabled hook)
  std::vector<Collider*> watched_;       // those with an object of their own: triggers, and those without a body
  std::uint64_t removalsAtGather_ = 0;   // the world's Removals() when the step's events were gathered
  Contact contact_;                      // what the contact hooks receive, its points buffer kept across events
};

}  // namespace rr
