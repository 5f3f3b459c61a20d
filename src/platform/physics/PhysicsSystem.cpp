#include "platform/physics/PhysicsSystem.h"

#include "platform/content/ContentErrors.h"
#include "platform/content/Resources.h"
#include "platform/engine/ComponentIndex.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cstdint>

namespace rr {

namespace {

std::uint64_t Tag(const void* p) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)); }

bool SamePose(const Pose& a, const Pose& b) {
  return glm::all(glm::lessThan(glm::abs(a.position - b.position), glm::vec3(1e-5f))) &&
         std::abs(glm::dot(a.rotation, b.rotation)) > 1.0f - 1e-6f;
}

// A stamp of the transforms of the node and all its ancestors (their versions and who they are):
// unchanged means nothing in the chain moved or was re-parented since it was taken.
std::uint64_t ChainStamp(const Node& node) {
  std::uint64_t h = 1469598103934665603ull;
  for (const Node* n = &node; n; n = n->Parent()) {
    h = (h ^ n->TransformVersion()) * 1099511628211ull;
    h = (h ^ static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(n))) * 1099511628211ull;
  }
  return h;
}

// The nearest enabled body on the node or above it.
RigidBody* NearestBody(const Node& node) {
  for (const Node* n = &node; n; n = n->Parent())
    for (RigidBody* b : n->GetAll<RigidBody>())
      if (b->Id()) return b;
  return nullptr;
}

}  // namespace

PhysicsSystem::PhysicsSystem(const PhysicsSettings& settings, const PhysicsLayers& layers) : world_(settings, layers) {
  for (int i = 0; i < PhysicsLayers::kCount; ++i) Layers::SetName(i, layers.NameOf(i));
  if (Engine::Exists()) Engine::Current().GetClock().fixedStep = world_.FixedStep();
}

PhysicsSystem::~PhysicsSystem() {
  for (RigidBody* b : bodies_) {
    b->system_ = nullptr;
    b->id_ = {};
  }
  for (Collider* c : colliders_) {
    c->system_ = nullptr;
    c->id_ = {};
    c->body_ = nullptr;
  }
}

PhysicsSystem& PhysicsSystem::Install(Engine& engine, const std::string& contentDir) {
  if (auto* existing = engine.GetSystem<PhysicsSystem>()) return *existing;
  std::string dir = (contentDir.empty() ? Resources::ContentDirectory() : contentDir) + "/physics/";
  PhysicsSettings settings;
  PhysicsLayers layers;
  std::string error;
  if (!settings.LoadFile(dir + "settings.json", error)) ContentErrors::Report(error + "; the default physics settings are used");
  if (!layers.LoadFile(dir + "layers.json", error)) ContentErrors::Report(error + "; only the layer \"Default\" exists");
  return engine.AddSystem<PhysicsSystem>(settings, layers);
}

PhysicsSystem& PhysicsSystem::Get() { return Install(Engine::Current()); }

PhysicsSystem* PhysicsSystem::Find() { return Engine::Exists() ? Engine::Current().GetSystem<PhysicsSystem>() : nullptr; }

// ------------------------------------------------------------------------------------------------
// Registration

template <class T>
void PhysicsSystem::SwapRemove(std::vector<T*>& list, T& item, std::size_t T::*slotOf) {
  const std::size_t slot = item.*slotOf;
  if (slot >= list.size() || list[slot] != &item) return;
  list[slot] = list.back();
  list[slot]->*slotOf = slot;
  list.pop_back();
}

void PhysicsSystem::Add(RigidBody& rb) {
  if (rb.system_) return;
  Node& n = rb.GetNode();
  BodyDesc d;
  d.mass = rb.mass;
  d.kinematic = rb.isKinematic;
  d.useGravity = rb.useGravity;
  d.drag = rb.drag;
  d.angularDrag = rb.angularDrag;
  d.freezeRotation = glm::bvec3(rb.freezeRotationX, rb.freezeRotationY, rb.freezeRotationZ);
  d.centreOfMass = rb.centreOfMass;
  d.layer = n.Layer();
  d.pose = Pose{n.Position(), n.Rotation()};
  d.user = Tag(&rb);
  rb.id_ = world_.CreateBody(d);
  rb.system_ = this;
  rb.syncedVersion_ = n.TransformVersion();
  rb.syncedChain_ = ChainStamp(n);
  rb.syncedPose_ = d.pose;
  rb.syncedLayer_ = d.layer;
  rb.listSlot_ = bodies_.size();
  bodies_.push_back(&rb);
  AttachSubtree(n, &rb);
  if (rb.startAsleep_) {
    rb.startAsleep_ = false;
    world_.Sleep(rb.id_);
  }
}

void PhysicsSystem::Remove(RigidBody& rb) {
  if (rb.system_ != this) return;
  world_.DestroyBody(rb.id_);  // its colliders leave the world with it
  rb.system_ = nullptr;
  rb.id_ = {};
  SwapRemove(bodies_, rb);
  std::vector<Collider*> orphans = std::move(rb.attached_);
  rb.attached_.clear();
  for (Collider* c : orphans) {
    SwapRemove(colliders_, *c);
    SwapRemove(watched_, *c, &Collider::watchSlot_);
    c->system_ = nullptr;
    c->id_ = {};
    c->body_ = nullptr;
    // Still enabled: it carries on under the next body up, or as a static collider.
    if (c->IsActiveAndEnabled()) Add(*c);
  }
}

void PhysicsSystem::AttachSubtree(Node& node, RigidBody* body) {
  for (Collider* c : node.FindAllInChildren<Collider>()) {
    if (!c->IsActiveAndEnabled() || NearestBody(c->GetNode()) != body) continue;
    if (c->system_ && c->body_ == body) continue;
    Remove(*c);
    Add(*c);
  }
}

void PhysicsSystem::Add(Collider& c) {
  if (c.system_) return;
  Node& n = c.GetNode();
  RigidBody* body = NearestBody(n);
  ColliderDesc d = c.Shape(n.LossyScale());
  glm::vec3 worldPos = n.TransformPoint(c.center);
  glm::quat worldRot = n.Rotation();
  if (body) {
    Node& bn = body->GetNode();
    glm::quat inv = glm::inverse(bn.Rotation());
    d.local.position = inv * (worldPos - bn.Position());
    d.local.rotation = inv * worldRot;
  } else {
    d.local = Pose{worldPos, worldRot};
  }
  d.trigger = c.isTrigger;
  d.layer = n.Layer();
  d.user = Tag(&c);
  c.id_ = world_.AddCollider(d, body ? body->id_ : BodyId{});
  if (!c.id_) {
    Log::Error("Physics: the collider on node '" + n.Path() + "' was not made (see the line before); fix its fields");
    return;
  }
  c.system_ = this;
  c.body_ = body;
  c.receiverHooksAt_ = ~0ull;
  c.syncedVersion_ = n.TransformVersion();
  c.syncedChain_ = ChainStamp(n);
  c.syncedLayer_ = d.layer;
  c.listSlot_ = colliders_.size();
  colliders_.push_back(&c);
  if (!body || d.trigger) {
    c.watchSlot_ = watched_.size();
    watched_.push_back(&c);
  }
  if (body) body->attached_.push_back(&c);
}

void PhysicsSystem::Remove(Collider& c) {
  if (c.system_ != this) return;
  world_.RemoveCollider(c.id_);
  SwapRemove(colliders_, c);
  SwapRemove(watched_, c, &Collider::watchSlot_);
  if (RigidBody* body = c.body_) std::erase(body->attached_, &c);
  c.system_ = nullptr;
  c.id_ = {};
  c.body_ = nullptr;
}

// ------------------------------------------------------------------------------------------------
// The step

void PhysicsSystem::PullMovedNodes() {
  for (RigidBody* rb : bodies_) {
    Node& n = rb->GetNode();
    if (n.Layer() != rb->syncedLayer_) {
      rb->syncedLayer_ = n.Layer();
      world_.SetBodyLayer(rb->id_, n.Layer());
    }
    // Nothing in the node's chain moved: the body is where the step left it.
    const std::uint64_t chain = ChainStamp(n);
    if (chain == rb->syncedChain_) continue;
    const bool touched = n.TransformVersion() != rb->syncedVersion_;
    Pose now{n.Position(), n.Rotation()};
    if (touched || !SamePose(now, rb->syncedPose_)) world_.Teleport(rb->id_, now, rb->worldPlace_);
    rb->syncedPose_ = now;
    rb->syncedVersion_ = n.TransformVersion();
    rb->syncedChain_ = chain;
  }
  // Solid colliders on a body follow the body's layer and pose; only the others are watched.
  for (Collider* c : watched_) {
    Node& n = c->GetNode();
    if (n.Layer() != c->syncedLayer_) {
      c->syncedLayer_ = n.Layer();
      world_.SetColliderLayer(c->id_, n.Layer());
    }
    if (c->body_) continue;
    const std::uint64_t chain = ChainStamp(n);
    if (chain == c->syncedChain_) continue;
    c->syncedChain_ = chain;
    c->syncedVersion_ = n.TransformVersion();
    Pose now{n.TransformPoint(c->center), n.Rotation()};
    const ColliderDesc* d = world_.DescOf(c->id_);
    if (d && !SamePose(now, d->local)) world_.SetColliderPose(c->id_, now);
  }
}

void PhysicsSystem::PushBodyPoses() {
  world_.ForEachMovedBody([](BodyId, const Pose& pose, std::uint64_t user) {
    auto* rb = reinterpret_cast<RigidBody*>(static_cast<std::uintptr_t>(user));
    Node& n = rb->GetNode();
    n.SetPose(pose.position, pose.rotation);
    rb->syncedPose_ = n.Parent() ? Pose{n.Position(), n.Rotation()} : pose;
    rb->syncedVersion_ = n.TransformVersion();
    rb->syncedChain_ = ChainStamp(n);
  });
}

void PhysicsSystem::StepPhysics(float) {
  PullMovedNodes();
  world_.SetListenerEpoch(ComponentIndex::ListenerChanges());
  world_.Step();
  PushBodyPoses();
  const std::vector<ContactEvent>& events = world_.StepEvents();
  // Every collider of a gathered event is in the world (one that leaves takes its pairs along), so
  // until a hook removes something nothing needs looking up.
  removalsAtGather_ = world_.Removals();
  for (const ContactEvent& event : events) {
    Deliver(event, false);
    Deliver(event, true);
  }
}

void PhysicsSystem::Deliver(const ContactEvent& event, bool sideB) {
  const ColliderId selfId = sideB ? event.colliderB : event.colliderA;
  const ColliderId otherId = sideB ? event.colliderA : event.colliderB;
  auto live = [&] {
    return world_.Removals() == removalsAtGather_ || (world_.IsAlive(selfId) && world_.IsAlive(otherId));
  };
  if (!live()) return;
  auto collider = [](std::uint64_t tag) { return reinterpret_cast<Collider*>(static_cast<std::uintptr_t>(tag)); };
  Collider* self = collider(sideB ? event.userB : event.userA);
  Collider* other = collider(sideB ? event.userA : event.userB);
  auto bothEnabled = [&] { return live() && self->IsActiveAndEnabled() && other->IsActiveAndEnabled(); };
  auto receiversOf = [](const Collider& c, Node* (&out)[2]) {
    out[0] = &c.GetNode();
    out[1] = nullptr;
    if (RigidBody* b = c.AttachedBody(); b && &b->GetNode() != out[0]) out[1] = &b->GetNode();
  };
  Node* receivers[2];
  // Most pairs (a crowd standing on the ground) have nobody listening on this side: the collider
  // keeps what its nodes' components may listen for until a listener comes or goes anywhere.
  if (self->receiverHooksAt_ != ComponentIndex::ListenerChanges()) {
    receiversOf(*self, receivers);
    std::uint8_t hooks = 0;
    for (Node* node : receivers)
      if (node)
        for (const auto& c : node->Components()) hooks |= ComponentIndex::ListenHooks(*c);
    self->receiverHooks_ = hooks;
    self->receiverHooksAt_ = ComponentIndex::ListenerChanges();
    // Nobody here hears a contact stay: the world need not even gather them for this side.
    if (!(hooks & kHookContactStay)) world_.QuietStays(selfId, self->receiverHooksAt_);
  }
  const bool stay = event.phase == ContactPhase::Stay;
  const std::uint8_t wanted = event.trigger ? (stay ? kHookTriggerStay : kHookTriggers)
                                            : (stay ? kHookContactStay : kHookContacts);
  if (!(self->receiverHooks_ & wanted)) return;
  if (!self->IsActiveAndEnabled() || !other->IsActiveAndEnabled()) return;
  receiversOf(*self, receivers);
  RigidBody* otherBody = other->AttachedBody();
  Node* otherNode = otherBody ? &otherBody->GetNode() : &other->GetNode();

  // Built when the first component that may listen is met: the body and the collider themselves
  // never do, nor a class that does not override the hook, and most pairs (a crowd standing on the
  // ground) have no other component. The points
  // go into one buffer kept across events.
  Contact& contact = contact_;
  TriggerContact trigger;
  bool built = false;
  auto build = [&] {
    built = true;
    if (event.trigger) {
      trigger = TriggerContact{self, other, otherBody, otherNode};
      return;
    }
    contact.collider = self;
    contact.otherCollider = other;
    contact.otherBody = otherBody;
    contact.otherNode = otherNode;
    contact.relativeVelocity = sideB ? -event.relativeVelocity : event.relativeVelocity;
    world_.PointsOf(event, sideB, contact.points);
  };
  const Component* selfBody = self->AttachedBody();
  // Only a hook can destroy, disable or remove anything: the sides are checked again after each call.
  bool hookRan = false;
  for (Node* node : receivers) {
    // A hook may close a scene at once: nothing of it is touched unless both colliders still live.
    if (!node || (hookRan && !bothEnabled())) return;
    hookRan = false;
    // Components added by a hook join after this event.
    const std::size_t count = node->Components().size();
    for (std::size_t i = 0; i < count; ++i) {
      if (hookRan) {
        if (!bothEnabled()) return;
        hookRan = false;
      }
      if (i >= node->Components().size()) break;
      Component* raw = node->Components()[i].get();
      if (raw == self || raw == selfBody ||
          !ComponentIndex::MayListen(*raw, event.trigger, event.phase == ContactPhase::Stay) ||
          !raw->IsActiveAndEnabled())
        continue;
      if (!built) build();
      // Held while its hook runs: the hook may remove it.
      std::shared_ptr<Component> comp = node->Components()[i];
      hookRan = true;
      if (event.trigger) {
        if (event.phase == ContactPhase::Begin) comp->TriggerEnter(trigger);
        else if (event.phase == ContactPhase::Stay) comp->TriggerStay(trigger);
        else comp->TriggerExit(trigger);
      } else {
        if (event.phase == ContactPhase::Begin) comp->ContactBegin(contact);
        else if (event.phase == ContactPhase::Stay) comp->ContactStay(contact);
        else comp->ContactEnd(contact);
      }
    }
  }
}

// ------------------------------------------------------------------------------------------------
// Queries

std::vector<Collider*> PhysicsSystem::SphereOverlap(glm::vec3 centre, float radius, LayerMask mask,
                                                    TriggerQuery triggers) {
  std::vector<Collider*> out;
  for (const OverlapHit& hit : world_.SphereOverlap(centre, radius, mask, triggers)) {
    auto* c = reinterpret_cast<Collider*>(static_cast<std::uintptr_t>(hit.user));
    if (c->IsActiveAndEnabled()) out.push_back(c);
  }
  return out;
}

std::vector<RigidBody*> PhysicsSystem::SphereOverlapBodies(glm::vec3 centre, float radius, LayerMask mask,
                                                           TriggerQuery triggers) {
  std::vector<RigidBody*> out;
  for (Collider* c : SphereOverlap(centre, radius, mask, triggers))
    if (RigidBody* b = c->AttachedBody(); b && std::find(out.begin(), out.end(), b) == out.end()) out.push_back(b);
  return out;
}

std::optional<RaycastHit> PhysicsSystem::RayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                                 LayerMask mask, TriggerQuery triggers) {
  auto hit = world_.RayCast(origin, direction, maxDistance, mask, triggers);
  if (!hit) return std::nullopt;
  auto* c = reinterpret_cast<Collider*>(static_cast<std::uintptr_t>(hit->user));
  return RaycastHit{c, c->AttachedBody(), hit->point, hit->normal, hit->distance};
}

}  // namespace rr
