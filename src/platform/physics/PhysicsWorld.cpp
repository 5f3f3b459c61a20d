/*
 * Keeps the records of bodies and colliders matched with the objects of a Bullet world. A body
 * enters Bullet with an empty shape; adding, moving or removing a solid collider sends it through
 * RebuildBody, which joins its solids into one shape and inserts it again, while triggers and
 * body-less colliders become collision objects of their own. Bullet takes an object's filter and
 * its static or moving kind when it is added, so changing either means remove, alter, insert. The
 * Bullet transform of a body sits at its centreOfMass offset, which is undone wherever the body's
 * origin is wanted.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/engine/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace rr {

using Impl = PhysicsWorld::Impl;

// ------------------------------------------------------------------------------------------------
// Impl helpers

Impl::Body* Impl::FindBody(BodyId id) const {
  if (!id) return nullptr;
  // The index maps an id to a slot in bodyList, so both must change together whenever a body moves
  // in the list.
  const std::uint32_t at = bodyIndex.Find(id.value);
  return at == PhysicsPairIndex::kNone ? nullptr : bodyList[at];
}

Impl::Collider* Impl::FindCollider(ColliderId id) const {
  auto it = colliders.find(id.value);
  return it == colliders.end() ? nullptr : it->second.get();
}

// Bullet asks this before it makes a pair. Both layers must accept each other; one side's mask is
// not enough.
bool Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
      (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0)
    return false;
  const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
  const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
  // Two crowd bodies are kept apart by the crowd pass (their layers meet as a crowd pair or not at all).
  if (oa->getUserIndex3() == CrowdBroadphase::kCrowdObject && ob->getUserIndex3() == CrowdBroadphase::kCrowdObject)
    return false;
  // Two objects that cannot be pushed are paired only if one of them is a trigger. So a kinematic
  // body entering a static trigger is found, while a kinematic body against a static wall is not.
  const int noResponse = btCollisionObject::CF_NO_CONTACT_RESPONSE;
  return !oa->isStaticOrKinematicObject() || !ob->isStaticOrKinematicObject() ||
         (oa->getCollisionFlags() & noResponse) != 0 || (ob->getCollisionFlags() & noResponse) != 0;
}

// A body that is not kinematic but has zero mass counts as static.
bool Impl::IsDynamic(const Body& b) { return !b.desc.kinematic && b.desc.mass > 0.0f; }

// The user index tells which record the user pointer holds, so it must be read before the cast.
// The result is null for a collider without a body.
Impl::Body* Impl::OwnerOf(const btCollisionObject* object) {
  if (object->getUserIndex() == kBodyObject) return static_cast<Body*>(object->getUserPointer());
  return static_cast<Collider*>(object->getUserPointer())->body;
}

// Turns a Bullet hit back into a collider. A child index can be used directly as an index into
// solids because RebuildBody adds the compound's children in that order. Without a compound, or
// with an index out of range, the first solid stands for the body.
Impl::Collider* Impl::Resolve(const btCollisionObject* object, int childIndex) const {
  if (object->getUserIndex() == kColliderObject) return static_cast<Collider*>(object->getUserPointer());
  auto* b = static_cast<Body*>(object->getUserPointer());
  if (b->solids.empty()) return nullptr;
  if (b->compound && childIndex >= 0 && childIndex < static_cast<int>(b->solids.size())) return b->solids[childIndex];
  return b->solids[0];
}

// Goes from Bullet's frame back to the body's origin, then out to the collider. With no rotation,
// a centre of mass at (0,1,0) and Bullet's transform at (0,6,0), the origin is (0,5,0), and a
// collider at local (2,0,0) with no shape offset lands at (2,5,0).
btTransform Impl::ColliderWorld(const Collider& c) const {
  btTransform local = ToBt(c.desc.local) * c.shape.offset;
  if (!c.body) return local;
  return c.body->rb->getWorldTransform() * c.body->centreOfMass.inverse() * local;
}

void Impl::DropPairs(std::uint32_t objectId) {
  for (std::size_t i = 0; i < pairs.size();) {
    // The slot is looked at again without advancing, because RemovePairAt has just put the former
    // last pair there.
    if (pairs[i].objectA == objectId || pairs[i].objectB == objectId) RemovePairAt(i);
    else ++i;
  }
}

// Removes in constant time by moving the last pair into the hole, so the order of pairs is not
// kept. With five pairs, removing slot 1 moves slot 4 there, and the index entry of the moved pair
// must follow it.
void Impl::RemovePairAt(std::size_t i) {
  pairIndex.Erase(pairs[i].key);
  if (i + 1 != pairs.size()) {
    pairs[i] = pairs.back();
    pairIndex.Set(pairs[i].key, static_cast<std::uint32_t>(i));
  }
  pairs.pop_back();
}

namespace {

// Drag per second as Bullet's damping fraction for a fixed step: v *= 1 / (1 + drag * dt) each step.
float DampingFor(float drag, float dt) {
  if (drag <= 0.0f) return 0.0f;
  // Bullet scales velocity by (1 - d)^dt each step, so the wanted factor per step is raised to
  // 1/dt here. With drag 2 and dt 0.02 the factor is 1/1.04 = 0.9615; its 50th power is about
  // 0.141, so d is about 0.859, and 0.141^0.02 gives 0.9615 again.
  float d = 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
  return std::clamp(d, 0.0f, 1.0f);
}

}  // namespace

// Needs the body's mass to be set already, since Bullet's setGravity turns the acceleration into a
// force by the current mass. InsertBody calls it last for that reason, and because adding a body
// can set its gravity to the world's.
void Impl::ApplyMotionSettings(Body& b) {
  btRigidBody& rb = *b.rb;
  float dt = 1.0f / settings.stepRate;
  rb.setDamping(DampingFor(b.desc.drag, dt), DampingFor(b.desc.angularDrag, dt));
  // A factor of 0 on an axis makes the solver and applied torques add no spin about it. Spin the
  // body already has is not removed here.
  rb.setAngularFactor(btVector3(b.desc.freezeRotation.x ? 0.0f : 1.0f, b.desc.freezeRotation.y ? 0.0f : 1.0f,
                                b.desc.freezeRotation.z ? 0.0f : 1.0f));
  // A body that cannot turn never spins, and the gyroscopic term of no spin is exactly nothing.
  if (glm::all(b.desc.freezeRotation)) rb.setFlags(rb.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  else rb.setFlags(rb.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  if (b.desc.useGravity) {
    rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(ToBt(settings.gravity));
  } else {
    // The flag keeps Bullet from giving the body world gravity whenever it is added again or the
    // world's gravity is set; the zero below clears what it has now.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(btVector3(0, 0, 0));
  }
}

// Expects the body to be out of the Bullet world, with its final shape set, because the inertia is
// computed from that shape.
void Impl::InsertBody(Body& b) {
  btRigidBody& rb = *b.rb;
  int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  btVector3 inertia(0, 0, 0);
  if (IsDynamic(b)) {
    rb.getCollisionShape()->calculateLocalInertia(b.desc.mass, inertia);
    rb.setMassProps(b.desc.mass, inertia);
  } else {
    rb.setMassProps(0.0f, inertia);
    flags |= b.desc.kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  }
  // Written after setMassProps on purpose: a mass of 0 makes Bullet set the static flag, which
  // would otherwise stay on a kinematic body next to its own flag.
  rb.setCollisionFlags(flags);
  rb.updateInertiaTensor();
  UpdateCrowdMembership(b);
  // Without solids the body has only the empty shape, and a zero mask keeps it from pairing with
  // anything.
  int mask = b.solids.empty() ? 0 : MaskOf(b.desc.layer);
  world->addRigidBody(&rb, GroupOf(b.desc.layer), mask);
  ApplyMotionSettings(b);
  if (IsDynamic(b) || b.desc.kinematic) rb.activate(true);
  MarkAabbsStale();
}

// Such a body never turns, so its Bullet frame may be placed on the solid itself without changing
// how it moves.
bool Impl::LoneSolid(const Body& b) {
  return b.solids.size() == 1 && glm::all(b.desc.freezeRotation);
}

// The authored centre of mass in the world. For a lone solid Bullet's transform is the shape's own
// frame, so its origin cannot be used; for other bodies the two offsets cancel and it is that
// origin.
btVector3 Impl::MassCentre(const Body& b) const {
  return b.rb->getWorldTransform() * (b.centreOfMass.inverse() * ToBt(b.desc.centreOfMass));
}

// Must run after any change to solids, a solid's local pose or LoneSolid's answer. It forgets the
// body's pairs, picks the shape, and puts the body back with its origin where it was.
void Impl::RebuildBody(Body& b) {
  DropPairs(b.id.value);
  world->removeRigidBody(b.rb.get());
  // Both poses are read with the old centreOfMass, before it is replaced below. Reading them later
  // would shift the body by the difference between the two offsets.
  const btTransform pose = b.rb->getWorldTransform() * b.centreOfMass.inverse();
  const btTransform lastPose = b.rb->getInterpolationWorldTransform() * b.centreOfMass.inverse();
  b.centreOfMass = btTransform(btQuaternion::getIdentity(), ToBt(b.desc.centreOfMass));
  // A single solid at the body's origin, with the centre of mass there too, needs no compound to
  // place it.
  bool bare = b.solids.size() == 1 && b.desc.centreOfMass == glm::vec3(0.0f) &&
              b.solids[0]->desc.local.position == glm::vec3(0.0f) &&
              b.solids[0]->desc.local.rotation == glm::quat(1, 0, 0, 0) &&
              b.solids[0]->shape.offset.getOrigin().isZero();
  if (LoneSolid(b)) {
    // The offset takes in the solid's whole placement. With no rotation, a capsule at local
    // (0,1,0) on a body at the origin puts Bullet's transform at (0,1,0), and GetPose still
    // answers (0,0,0).
    b.centreOfMass = ToBt(b.solids[0]->desc.local) * b.solids[0]->shape.offset;
    bare = true;
  }
  if (b.solids.empty()) {
    b.compound.reset();
    b.rb->setCollisionShape(&emptyShape);
  } else if (bare) {
    b.compound.reset();
    b.rb->setCollisionShape(b.solids[0]->shape.shape.get());
  } else {
    // The false turns off the compound's internal tree, so its children are tested one by one.
    // Their order must stay that of solids, since Resolve relies on it.
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
    for (Collider* c : b.solids)
      compound->addChildShape(b.centreOfMass.inverse() * ToBt(c->desc.local) * c->shape.offset, c->shape.shape.get());
    b.rb->setCollisionShape(compound.get());
    // The body already points at the new compound when this assignment frees the old one.
    b.compound = std::move(compound);
  }
  b.rb->setWorldTransform(pose * b.centreOfMass);
  b.rb->setInterpolationWorldTransform(lastPose * b.centreOfMass);
  InsertBody(b);
}

// Only triggers and body-less colliders have an object; solids live in their body's shape. The
// object must be out of the world when this is called.
void Impl::InsertColliderObject(Collider& c) {
  btCollisionObject& o = *c.object;
  int flags = 0;
  if (c.desc.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // A trigger on a body is kinematic because it is moved along with that body; without a body the
  // object stays put and is static.
  flags |= c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  o.setCollisionFlags(flags);
  o.setWorldTransform(ColliderWorld(c));
  // A trigger stays awake so that a body asleep inside it keeps being reported.
  // A static solid sleeps: Bullet then skips its pairs with other sleepers (and other statics),
  // which would only find the same resting contacts again; anything awake still meets it.
  if (c.desc.trigger) o.setActivationState(DISABLE_DEACTIVATION);
  else if (!c.body) o.setActivationState(ISLAND_SLEEPING);
  world->addCollisionObject(&o, GroupOf(c.desc.layer), MaskOf(c.desc.layer));
  MarkAabbsStale();
}

// Brings the broadphase boxes up to date, doing nothing if they already are. Without crowdToo the
// crowd's boxes are left old and aabbsStale stays set, so a later call that needs the crowd still
// does the full pass.
void Impl::RefreshAabbs(bool crowdToo) {
  if (!aabbsStale || (!crowdToo && othersFresh)) return;
  if (crowdToo) {
    world->updateAabbs();
    aabbsStale = false;
    return;
  }
  // Bullet's own pass (updateAabbs: the objects awake, in the world's order), less the crowd's.
  const btCollisionObjectArray& objects = world->getCollisionObjectArray();
  for (int i = 0; i < objects.size(); ++i)
    if (objects[i]->isActive() && objects[i]->getUserIndex3() != CrowdBroadphase::kCrowdObject)
      world->updateSingleAabb(objects[i]);
  othersFresh = true;
}

// ------------------------------------------------------------------------------------------------
// World

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings, const PhysicsLayers& layers) : impl_(new Impl) {
  Impl& m = *impl_;
  m.settings = settings;
  // The step length is 1 / stepRate, so a rate of zero or less must be replaced before anything
  // divides by it.
  if (m.settings.stepRate <= 0.0f) m.settings.stepRate = 60.0f;
  if (m.settings.maxStepsPerFrame < 1) m.settings.maxStepsPerFrame = 1;
  m.layers = layers;
  m.MakeBulletWorld();
}

void Impl::MakeBulletWorld() {
  // The world holds raw pointers to the parts below, so it goes first, and the configuration that
  // the dispatcher uses goes last. Building then runs the other way.
  world.reset();
  solver.reset();
  broadphase.reset();
  dispatcher.reset();
  config.reset();
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  capsuleBox.Install(*dispatcher, *config);
  broadphase = std::make_unique<CrowdBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<BulletStepWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  world->setGravity(ToBt(settings.gravity));
  // The callback belongs to the pair cache, which is new with each broadphase, so it has to be set
  // again on every rebuild.
  world->getPairCache()->setOverlapFilterCallback(&pairFilter);
  // Only what is awake moves: a sleeper's or a static's box is refreshed where it is placed
  // (Teleport wakes, SetColliderPose and Sleep refresh), not every step.
  world->setForceUpdateAllAabbs(false);
  steppedSinceFresh = false;
}

// Swaps a world that has been stepped and then emptied for a new one, so nothing Bullet kept from
// earlier objects affects the next ones. nextId is left alone, so old ids do not come back to
// life.
void Impl::FreshenIfEmpty() {
  if (!steppedSinceFresh || !bodies.empty() || !colliders.empty()) return;
  // Objects or constraints may have been added straight through Native(); they would be left
  // pointing at a destroyed world.
  if (world->getNumCollisionObjects() != 0 || world->getNumConstraints() != 0) return;
  pairs.clear();
  pairIndex = PhysicsPairIndex();
  events.clear();
  crowdTouching = 0;
  accumulator = 0.0;
  MarkAabbsStale();
  MakeBulletWorld();
}

// Everything leaves the Bullet world before the records that own the objects are destroyed. Solids
// have no object of their own and go with their body. Actions are only taken out, not deleted.
PhysicsWorld::~PhysicsWorld() {
  Impl& m = *impl_;
  for (auto& [id, c] : m.colliders)
    if (c->object) m.world->removeCollisionObject(c->object.get());
  for (auto& [id, b] : m.bodies) {
    for (btActionInterface* action : b->actions) m.world->removeAction(action);
    m.world->removeRigidBody(b->rb.get());
  }
}

const PhysicsSettings& PhysicsWorld::Settings() const { return impl_->settings; }
float PhysicsWorld::FixedStep() const { return 1.0f / impl_->settings.stepRate; }
const PhysicsLayers& PhysicsWorld::Layers() const { return impl_->layers; }

void PhysicsWorld::SetLayers(const PhysicsLayers& layers) {
  Impl& m = *impl_;
  m.layers = layers;
  // All touching pairs are forgotten, since the new matrix may no longer allow them.
  m.pairs.clear();
  m.pairIndex.Clear();
  for (Impl::Body* b : m.bodyList) {
    m.world->removeRigidBody(b->rb.get());
    m.InsertBody(*b);
  }
  for (auto& [id, c] : m.colliders) {
    if (!c->object) continue;
    m.world->removeCollisionObject(c->object.get());
    m.InsertColliderObject(*c);
  }
}

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
  Impl& m = *impl_;
  m.FreshenIfEmpty();
  auto body = std::make_unique<Impl::Body>();
  Impl::Body& b = *body;
  // Bodies and colliders draw from one counter, so a number never names both. DropPairs depends on
  // this, as it compares bare numbers.
  b.id = BodyId{m.nextId++};
  b.desc = desc;
  // Out of range layers are pulled in here, so 40 becomes 31, while SetBodyLayer ignores such a
  // value.
  b.desc.layer = std::clamp(desc.layer, 0, 31);
  b.centreOfMass.setOrigin(ToBt(desc.centreOfMass));
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, &m.emptyShape);
  // The rigid body is built in storage inside the record. The record stays at one heap address for
  // life, so this, the user pointer and the entry in bodyList remain valid when ownership passes
  // to the map below.
  b.rb.reset(new (b.rbStorage) btRigidBody(info));
  b.rb->setWorldTransform(ToBt(desc.pose) * b.centreOfMass);
  // Equal transforms mean a kinematic body does not get a velocity from its first placement.
  b.rb->setInterpolationWorldTransform(b.rb->getWorldTransform());
  b.rb->setUserIndex(Impl::kBodyObject);
  b.rb->setUserIndex2(static_cast<int>(b.id.value));
  b.rb->setUserPointer(&b);
  b.listIndex = m.bodyList.size();
  m.bodyList.push_back(&b);
  m.bodyIndex.Set(b.id.value, static_cast<std::uint32_t>(b.listIndex));
  m.InsertBody(b);
  BodyId id = b.id;
  m.bodies.emplace(id.value, std::move(body));
  return id;
}

void PhysicsWorld::DestroyBody(BodyId id) {
  Impl& m = *impl_;
  Impl::Body* b = m.FindBody(id);
  if (!b) return;
  ++m.removals;
  for (btActionInterface* action : b->actions) m.world->removeAction(action);
  m.DropPairs(id.value);
  m.world->removeRigidBody(b->rb.get());
  // The ids are copied first, because erasing a collider frees the record that the body's lists
  // point at.
  std::vector<ColliderId> attached;
  for (Impl::Collider* c : b->solids) attached.push_back(c->id);
  for (Impl::Collider* c : b->triggers) attached.push_back(c->id);
  for (ColliderId c : attached) {
    Impl::Collider* col = m.FindCollider(c);
    // A solid has no object; its part in the world went with the rigid body above.
    if (col && col->object) {
      m.DropPairs(c.value);
      m.world->removeCollisionObject(col->object.get());
      m.ridingTriggers.erase(std::remove(m.ridingTriggers.begin(), m.ridingTriggers.end(), col),
                             m.ridingTriggers.end());
    }
    m.colliders.erase(c.value);
  }
  m.LeaveCrowd(*b);
  // The last body fills the freed slot: with four bodies, destroying slot 1 moves slot 3 there and
  // its index entry is rewritten. If the destroyed body is itself the last, that rewrite is
  // skipped, or its id would be entered again.
  Impl::Body* last = m.bodyList.back();
  m.bodyList[b->listIndex] = last;
  last->listIndex = b->listIndex;
  m.bodyList.pop_back();
  m.bodyIndex.Erase(id.value);
  if (last != b) m.bodyIndex.Set(last->id.value, static_cast<std::uint32_t>(last->listIndex));
  m.bodies.erase(id.value);
}

bool PhysicsWorld::IsAlive(BodyId body) const { return impl_->FindBody(body) != nullptr; }

std::uint64_t PhysicsWorld::Removals() const { return impl_->removals; }

std::uint64_t PhysicsWorld::UserOf(BodyId body) const {
  Impl::Body* b = impl_->FindBody(body);
  return b ? b->desc.user : 0;
}

Pose PhysicsWorld::GetPose(BodyId body) const {
  Impl::Body* b = impl_->FindBody(body);
  if (!b) return {};
  return ToPose(b->rb->getWorldTransform() * b->centreOfMass.inverse());
}

void PhysicsWorld::Teleport(BodyId body, const Pose& pose) {
  std::uint32_t place = PhysicsPairIndex::kNone;
  Teleport(body, pose, place);
}

void PhysicsWorld::Teleport(BodyId body, const Pose& pose, std::uint32_t& place) {
  Impl& m = *impl_;
  // The remembered slot counts only if it still holds this id. If another body's removal moved
  // this one from slot 7 to slot 2, the check fails, the lookup finds it, and place becomes 2. For
  // an unknown id place is left as it was.
  Impl::Body* b = place < m.bodyList.size() && m.bodyList[place]->id == body ? m.bodyList[place] : m.FindBody(body);
  if (!b) return;
  place = static_cast<std::uint32_t>(b->listIndex);
  btTransform t = ToBt(pose) * b->centreOfMass;
  b->rb->setWorldTransform(t);
  // A kinematic body keeps its last transform for interpolation, so Bullet derives its velocity
  // from the move; a dynamic one jumps.
  if (!b->desc.kinematic) b->rb->setInterpolationWorldTransform(t);
  b->rb->activate(true);
  if (!Impl::IsDynamic(*b) && !b->desc.kinematic) m.world->updateSingleAabb(b->rb.get());
  m.MarkAabbsStale();
}

glm::vec3 PhysicsWorld::GetVelocity(BodyId body) const {
  Impl::Body* b = impl_->FindBody(body);
  return b ? ToGlm(b->rb->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetVelocity(BodyId body, glm::vec3 velocity) {
  if (Impl::Body* b = impl_->FindBody(body); b && Impl::IsDynamic(*b)) {
    b->rb->setLinearVelocity(ToBt(velocity));
    b->rb->activate(true);
  }
}

glm::vec3 PhysicsWorld::GetAngularVelocity(BodyId body) const {
  Impl::Body* b = impl_->FindBody(body);
  return b ? ToGlm(b->rb->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyId body, glm::vec3 velocity) {
  if (Impl::Body* b = impl_->FindBody(body); b && Impl::IsDynamic(*b)) {
    // Frozen axes are masked out: with x and z frozen, (3,2,1) becomes (0,2,0).
    b->rb->setAngularVelocity(ToBt(velocity) * b->rb->getAngularFactor());
    b->rb->activate(true);
  }
}

void PhysicsWorld::AddImpulse(BodyId body, glm::vec3 impulse, std::optional<glm::vec3> worldPoint) {
  Impl::Body* b = impl_->FindBody(body);
  if (!b || !Impl::IsDynamic(*b)) return;
  // Bullet wants the point relative to the centre of mass, so MassCentre is subtracted rather than
  // the body's origin.
  if (worldPoint) b->rb->applyImpulse(ToBt(impulse), ToBt(*worldPoint) - impl_->MassCentre(*b));
  else b->rb->applyCentralImpulse(ToBt(impulse));
  b->rb->activate(true);
}

void PhysicsWorld::AddForce(BodyId body, glm::vec3 force) {
  Impl::Body* b = impl_->FindBody(body);
  if (!b || !Impl::IsDynamic(*b)) return;
  b->rb->applyCentralForce(ToBt(force));
  b->rb->activate(true);
}

float PhysicsWorld::GetMass(BodyId body) const {
  Impl::Body* b = impl_->FindBody(body);
  return b ? b->desc.mass : 0.0f;
}

// Going from 10 to 20 only refreshes mass and inertia, but going from 10 to 0, or a negative
// value, makes the body static and so needs a fresh insert. For a kinematic body just the number
// is stored, to be used once it turns dynamic.
void PhysicsWorld::SetMass(BodyId body, float mass) {
  Impl& m = *impl_;
  Impl::Body* b = m.FindBody(body);
  if (!b) return;
  bool wasDynamic = Impl::IsDynamic(*b);
  b->desc.mass = std::max(0.0f, mass);
  if (wasDynamic && Impl::IsDynamic(*b)) {
    btVector3 inertia(0, 0, 0);
    b->rb->getCollisionShape()->calculateLocalInertia(b->desc.mass, inertia);
    b->rb->setMassProps(b->desc.mass, inertia);
    b->rb->updateInertiaTensor();
    m.RefreshCrowdMass(*b);
  } else if (wasDynamic != Impl::IsDynamic(*b)) {
    m.world->removeRigidBody(b->rb.get());
    m.InsertBody(*b);
  }
}

bool PhysicsWorld::IsKinematic(BodyId body) const {
  Impl::Body* b = impl_->FindBody(body);
  return b && b->desc.kinematic;
}

void PhysicsWorld::SetKinematic(BodyId body, bool kinematic) {
  Impl& m = *impl_;
  Impl::Body* b = m.FindBody(body);
  if (!b || b->desc.kinematic == kinematic) return;
  b->desc.kinematic = kinematic;
  m.world->removeRigidBody(b->rb.get());
  b->rb->setLinearVelocity(btVector3(0, 0, 0));
  b->rb->setAngularVelocity(btVector3(0, 0, 0));
  // Drops any move still waiting between the two transforms, so it is not turned into a velocity
  // after the switch.
  b->rb->setInterpolationWorldTransform(b->rb->getWorldTransform());
  m.InsertBody(*b);
}

void PhysicsWorld::SetUseGravity(BodyId body, bool useGravity) {
  Impl::Body* b = impl_->FindBody(body);
  if (!b) return;
  b->desc.useGravity = useGravity;
  impl_->ApplyMotionSettings(*b);
  // A sleeping body would otherwise hang in place after gravity is turned on.
  b->rb->activate(true);
}

void PhysicsWorld::SetDrag(BodyId body, float drag, float angularDrag) {
  Impl::Body* b = impl_->FindBody(body);
  if (!b) return;
  b->desc.drag = std::max(0.0f, drag);
  b->desc.angularDrag = std::max(0.0f, angularDrag);
  impl_->ApplyMotionSettings(*b);
}

void PhysicsWorld::SetFreezeRotation(BodyId body, glm::bvec3 freeze) {
  Impl::Body* b = impl_->FindBody(body);
  if (!b) return;
  // Freezing or freeing an axis can change whether the solid's own frame serves as the body's, and
  // then shape and offset must be rebuilt. InsertBody applies the factors in that case; the call
  // below covers the other.
  const bool wasLone = Impl::LoneSolid(*b);
  b->desc.freezeRotation = freeze;
  if (Impl::LoneSolid(*b) != wasLone) impl_->RebuildBody(*b);
  impl_->ApplyMotionSettings(*b);
  // The new factors stop only further turning, so the spin left on frozen axes is cleared here.
  b->rb->setAngularVelocity(b->rb->getAngularVelocity() * b->rb->getAngularFactor());
}

void PhysicsWorld::SetBodyLayer(BodyId body, int layer) {
  Impl& m = *impl_;
  Impl::Body* b = m.FindBody(body);
  if (!b || layer < 0 || layer > 31 || b->desc.layer == layer) return;
  b->desc.layer = layer;
  // Pairs made under the old layer are dropped, then the body is inserted again so Bullet takes
  // the new group and mask.
  m.DropPairs(body.value);
  m.world->removeRigidBody(b->rb.get());
  m.InsertBody(*b);
}

int PhysicsWorld::GetBodyLayer(BodyId body) const {
  Impl::Body* b = impl_->FindBody(body);
  return b ? b->desc.layer : 0;
}

void PhysicsWorld::Sleep(BodyId body) {
  Impl::Body* b = impl_->FindBody(body);
  if (!b) return;
  b->rb->setLinearVelocity(btVector3(0, 0, 0));
  b->rb->setAngularVelocity(btVector3(0, 0, 0));
  // The forced form sets the state even where Bullet's plain setter would refuse. The box is
  // refreshed right after, because later passes skip sleepers.
  b->rb->forceActivationState(ISLAND_SLEEPING);
  impl_->world->updateSingleAabb(b->rb.get());
}

void PhysicsWorld::WakeUp(BodyId body) {
  if (Impl::Body* b = impl_->FindBody(body)) b->rb->activate(true);
}

bool PhysicsWorld::IsSleeping(BodyId body) const {
  Impl::Body* b = impl_->FindBody(body);
  return b && b->rb->getActivationState() == ISLAND_SLEEPING;
}

// ------------------------------------------------------------------------------------------------
// Colliders

ColliderId PhysicsWorld::AddCollider(const ColliderDesc& desc, BodyId bodyId) {
  Impl& m = *impl_;
  // With a body given the world is not empty, so only a body-less collider can be the first thing
  // in it.
  if (!bodyId) m.FreshenIfEmpty();
  Impl::Body* b = nullptr;
  if (bodyId) {
    b = m.FindBody(bodyId);
    if (!b) {
      Log::Error("Physics: collider added to body " + std::to_string(bodyId.value) +
                 ", which does not exist; create the body first or pass no body for a static collider");
      return {};
    }
  }
  auto collider = std::make_unique<Impl::Collider>();
  Impl::Collider& c = *collider;
  c.desc = desc;
  c.desc.layer = std::clamp(desc.layer, 0, 31);
  c.body = b;
  std::string error;
  // Decides which kind of shape is built. A static body, a trigger and a body-less collider all
  // count as not moving.
  bool moving = b && !desc.trigger && (Impl::IsDynamic(*b) || b->desc.kinematic);
  // A failed build returns before an id is taken or any list is touched, so nothing has to be
  // undone.
  if (!BuildColliderShape(c.desc, moving, c.shape, error)) {
    Log::Error("Physics: " + error);
    return {};
  }
  c.id = ColliderId{m.nextId++};
  ColliderId id = c.id;
  // A solid gets no object, and that null is how the other methods tell it from a trigger or a
  // body-less collider.
  if (b && !desc.trigger) {
    b->solids.push_back(&c);
    m.colliders.emplace(id.value, std::move(collider));
    m.RebuildBody(*b);
    return id;
  }
  c.object = std::make_unique<btCollisionObject>();
  c.object->setCollisionShape(c.shape.shape.get());
  c.object->setUserIndex(Impl::kColliderObject);
  c.object->setUserIndex2(static_cast<int>(id.value));
  c.object->setUserPointer(&c);
  if (b) {
    b->triggers.push_back(&c);
    // Triggers on bodies are also listed apart, so those that must follow a body can be found
    // without going through all colliders.
    m.ridingTriggers.push_back(&c);
  }
  m.InsertColliderObject(c);
  m.colliders.emplace(id.value, std::move(collider));
  return id;
}

void PhysicsWorld::RemoveCollider(ColliderId id) {
  Impl& m = *impl_;
  Impl::Collider* c = m.FindCollider(id);
  if (!c) return;
  ++m.removals;
  Impl::Body* b = c->body;
  if (c->object) {
    m.DropPairs(id.value);
    m.world->removeCollisionObject(c->object.get());
    m.ridingTriggers.erase(std::remove(m.ridingTriggers.begin(), m.ridingTriggers.end(), c), m.ridingTriggers.end());
    if (b) b->triggers.erase(std::remove(b->triggers.begin(), b->triggers.end(), c), b->triggers.end());
    m.colliders.erase(id.value);
    return;
  }
  // A collider without an object is always a solid of some body, so b is not null here. It must
  // leave solids before the rebuild, or it would be put into the new shape.
  b->solids.erase(std::remove(b->solids.begin(), b->solids.end(), c), b->solids.end());
  // The shape must outlive the compound that points at it: rebuild first, then free.
  std::unique_ptr<Impl::Collider> keep = std::move(m.colliders[id.value]);
  m.colliders.erase(id.value);
  m.RebuildBody(*b);
}

bool PhysicsWorld::IsAlive(ColliderId collider) const { return impl_->FindCollider(collider) != nullptr; }

BodyId PhysicsWorld::BodyOf(ColliderId collider) const {
  Impl::Collider* c = impl_->FindCollider(collider);
  return c && c->body ? c->body->id : BodyId{};
}

std::uint64_t PhysicsWorld::UserOf(ColliderId collider) const {
  Impl::Collider* c = impl_->FindCollider(collider);
  return c ? c->desc.user : 0;
}

// Points into the live record, so it shows later changes of pose and layer and dangles once the
// collider is removed.
const ColliderDesc* PhysicsWorld::DescOf(ColliderId collider) const {
  Impl::Collider* c = impl_->FindCollider(collider);
  return c ? &c->desc : nullptr;
}

void PhysicsWorld::SetColliderPose(ColliderId id, const Pose& pose) {
  Impl& m = *impl_;
  Impl::Collider* c = m.FindCollider(id);
  if (!c) return;
  c->desc.local = pose;
  if (c->object) {
    c->object->setWorldTransform(m.ColliderWorld(*c));
    m.world->updateSingleAabb(c->object.get());
    m.MarkAabbsStale();
  } else {
    // Moving a solid rebuilds the whole body and forgets its touching pairs, which costs far more
    // than moving a trigger.
    m.RebuildBody(*c->body);
  }
}

void PhysicsWorld::SetColliderLayer(ColliderId id, int layer) {
  Impl& m = *impl_;
  Impl::Collider* c = m.FindCollider(id);
  if (!c || !c->object || layer < 0 || layer > 31 || c->desc.layer == layer) return;
  c->desc.layer = layer;
  m.DropPairs(id.value);
  m.world->removeCollisionObject(c->object.get());
  m.InsertColliderObject(*c);
}

// FreshenIfEmpty may replace the Bullet world, so a reference kept from here can dangle after the
// world was emptied and something new is added.
btDiscreteDynamicsWorld& PhysicsWorld::Native() { return *impl_->world; }

// The body's list is what lets DestroyBody take the action out. The action itself stays the
// caller's to free, after DetachAction or the body's destruction.
void PhysicsWorld::AttachAction(BodyId body, btActionInterface* action) {
  Impl::Body* b = impl_->FindBody(body);
  if (!b || !action) return;
  b->actions.push_back(action);
  impl_->world->addAction(action);
}

void PhysicsWorld::DetachAction(btActionInterface* action) {
  for (Impl::Body* b : impl_->bodyList) {
    auto it = std::find(b->actions.begin(), b->actions.end(), action);
    if (it == b->actions.end()) continue;
    b->actions.erase(it);
    impl_->world->removeAction(action);
    return;
  }
}

// The transform of this object is at the centreOfMass offset, not at the body's origin; GetPose
// gives the origin.
btRigidBody* PhysicsWorld::NativeBody(BodyId body) {
  Impl::Body* b = impl_->FindBody(body);
  return b ? b->rb.get() : nullptr;
}

}  // namespace rr
