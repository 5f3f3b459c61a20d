// PhysicsWorld: fixed stepping and the contact and trigger events of each step.
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace rr {

using Impl = PhysicsWorld::Impl;

int PhysicsWorld::TakeSteps(float frameTime) {
  Impl& m = *impl_;
  if (frameTime > 0.0f) m.accumulator += frameTime;
  double dt = 1.0 / m.settings.stepRate;
  // A hair of slack keeps sixty frames of 1/60 s from rounding to fifty-nine steps.
  int due = static_cast<int>(std::floor((m.accumulator + 1e-7) / dt));
  if (due > m.settings.maxStepsPerFrame) {
    m.accumulator = 0.0;
    return m.settings.maxStepsPerFrame;
  }
  m.accumulator = std::max(0.0, m.accumulator - due * dt);
  return due;
}

void PhysicsWorld::Step() {
  Impl& m = *impl_;
  // Before the Bullet step, so the step's contacts with everything else have the last word (it
  // also takes every body's velocity before the step).
  m.SeparateCrowd();
  for (Impl::Collider* c : m.ridingTriggers) c->object->setWorldTransform(m.ColliderWorld(*c));
  // The step's collision pass refreshes every bounding box, so ray casts made during the step
  // (the vehicles' wheels) need not; after it, the boxes lag the integrated poses.
  m.aabbsStale = false;
  m.world->stepSimulation(1.0f / m.settings.stepRate, 0);
  ++m.stepCount;
  m.steppedSinceFresh = true;
  m.MarkAabbsStale();
  m.GatherEvents();
}

int PhysicsWorld::Advance(float frameTime, const std::function<void()>& afterEachStep) {
  int steps = TakeSteps(frameTime);
  for (int i = 0; i < steps; ++i) {
    Step();
    if (afterEachStep) afterEachStep();
  }
  return steps;
}

const std::vector<ContactEvent>& PhysicsWorld::StepEvents() const { return impl_->events; }

void PhysicsWorld::SetListenerEpoch(std::uint64_t epoch) { impl_->listenerEpoch = epoch; }

void PhysicsWorld::QuietStays(ColliderId collider, std::uint64_t epoch) {
  if (Impl::Collider* c = impl_->FindCollider(collider)) c->quietStaysAt = epoch;
}
const std::vector<ContactPoint>& PhysicsWorld::StepPoints() const { return impl_->points; }

std::vector<ContactPoint> PhysicsWorld::PointsOf(const ContactEvent& event, bool forSideB) const {
  std::vector<ContactPoint> out;
  PointsOf(event, forSideB, out);
  return out;
}

void PhysicsWorld::PointsOf(const ContactEvent& event, bool forSideB, std::vector<ContactPoint>& out) const {
  const std::vector<ContactPoint>& all = impl_->points;
  out.clear();
  if (event.firstPoint + event.pointCount > all.size()) return;
  out.assign(all.begin() + event.firstPoint, all.begin() + event.firstPoint + event.pointCount);
  if (forSideB)
    for (ContactPoint& p : out) p.normal = -p.normal;
}

void PhysicsWorld::ForEachMovedBody(const std::function<void(BodyId, const Pose&, std::uint64_t)>& fn) const {
  for (const Impl::Body* b : impl_->bodyList) {
    if (!Impl::IsDynamic(*b) || !b->rb->isActive()) continue;
    fn(b->id, ToPose(b->rb->getWorldTransform() * b->centreOfMass.inverse()), b->desc.user);
  }
}

namespace {

bool IsTrigger(const btCollisionObject* o) {
  return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// A trigger counts an overlap only where the shapes really meet; solid pairs count every point the
// manifold keeps (they lie within Bullet's contact threshold and the solver acts on them).
bool Counts(const btManifoldPoint& p, bool trigger) { return !trigger || p.getDistance() <= 0.0f; }

ContactEvent EventOf(const Impl::Pair& pair, ContactPhase phase) {
  ContactEvent e;
  e.phase = phase;
  e.trigger = pair.trigger;
  e.colliderA = pair.colliderA;
  e.colliderB = pair.colliderB;
  e.bodyA = pair.bodyA;
  e.bodyB = pair.bodyB;
  e.userA = pair.userA;
  e.userB = pair.userB;
  return e;
}

}  // namespace

void Impl::GatherEvents() {
  events.clear();
  points.clear();
  scratch.clear();
  const std::uint64_t stamp = stepCount;

  // Pass 1: one event per touching pair (a compound meets another object in several manifolds).
  std::uint64_t lastKey = 0;
  std::uint32_t lastAt = PhysicsPairIndex::kNone;
  const int manifolds = dispatcher->getNumManifolds();
  manifoldSlots.resize(static_cast<std::size_t>(manifolds));
  const bool epochKnown = listenerEpoch != kNoEpoch;
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* man = dispatcher->getManifoldByIndexInternal(i);
    const int n = man->getNumContacts();
    if (n == 0) continue;
    const btCollisionObject* o0 = man->getBody0();
    const btCollisionObject* o1 = man->getBody1();
    ManifoldSlot& slot = manifoldSlots[static_cast<std::size_t>(i)];
    std::uint32_t known = PhysicsPairIndex::kNone;
    if (slot.manifold == man && slot.body0 == o0 && slot.body1 == o1 && slot.pair < pairs.size() &&
        pairs[slot.pair].key == slot.key)
      known = slot.pair;
    // A pair that keeps touching with nobody listening for it on either side: seen, nothing to say.
    if (known != PhysicsPairIndex::kNone) {
      Pair& pair = pairs[known];
      if (epochKnown && pair.quietAt == listenerEpoch && pair.stamp + 1 >= stamp && pair.eventStamp != stamp) {
        pair.stamp = stamp;
        continue;
      }
    }
    const bool trigger = IsTrigger(o0) || IsTrigger(o1);
    if (IsTrigger(o0) && IsTrigger(o1)) continue;
    if (!trigger && o0->isStaticOrKinematicObject() && o1->isStaticOrKinematicObject()) continue;
    std::uint32_t counted = 0;
    for (int k = 0; k < n; ++k) counted += Counts(man->getContactPoint(k), trigger) ? 1u : 0u;
    if (counted == 0) continue;

    const bool swap = ObjectId(o0) > ObjectId(o1);
    const btCollisionObject* a = swap ? o1 : o0;
    const btCollisionObject* b = swap ? o0 : o1;
    const std::uint64_t key = (static_cast<std::uint64_t>(ObjectId(a)) << 32) | ObjectId(b);
    // A compound's manifolds with the same object often come one after another.
    std::uint32_t at = known != PhysicsPairIndex::kNone ? known : key == lastKey ? lastAt : pairIndex.Find(key);
    const bool fresh = at == PhysicsPairIndex::kNone;
    if (fresh || pairs[at].stamp != stamp) {
      const btManifoldPoint& first = man->getContactPoint(0);
      Collider* ca = Resolve(a, swap ? first.m_index1 : first.m_index0);
      Collider* cb = Resolve(b, swap ? first.m_index0 : first.m_index1);
      if (!ca || !cb) continue;
      if (fresh) {
        at = static_cast<std::uint32_t>(pairs.size());
        pairs.emplace_back().key = key;
        pairIndex.Set(key, at);
      }
      Pair& pair = pairs[at];
      const bool begins = fresh || pair.stamp + 1 != stamp;
      pair.stamp = stamp;
      pair.trigger = trigger;
      pair.objectA = ObjectId(a);
      pair.objectB = ObjectId(b);
      pair.colliderA = ca->id;
      pair.colliderB = cb->id;
      Body* ba = OwnerOf(a);
      Body* bb = OwnerOf(b);
      pair.bodyA = ba ? ba->id : BodyId{};
      pair.bodyB = bb ? bb->id : BodyId{};
      pair.userA = ca->desc.user;
      pair.userB = cb->desc.user;
      const bool quiet = epochKnown && !trigger && ca->quietStaysAt == listenerEpoch && cb->quietStaysAt == listenerEpoch;
      pair.quietAt = quiet ? listenerEpoch : kNoEpoch;
      slot = ManifoldSlot{man, o0, o1, key, at};
      if (quiet && !begins) {
        lastKey = key;
        lastAt = at;
        continue;
      }
      pair.eventStamp = stamp;
      pair.eventIndex = static_cast<std::uint32_t>(events.size());
      ContactEvent e = EventOf(pair, begins ? ContactPhase::Begin : ContactPhase::Stay);
      btVector3 va = ba && IsDynamic(*ba) ? ba->preStepVelocity : btVector3(0, 0, 0);
      btVector3 vb = bb && IsDynamic(*bb) ? bb->preStepVelocity : btVector3(0, 0, 0);
      e.relativeVelocity = ToGlm(va - vb);
      events.push_back(e);
    } else if (pairs[at].eventStamp != stamp) {
      // A later manifold of a pair that has no event this step.
      slot = ManifoldSlot{man, o0, o1, key, at};
      lastKey = key;
      lastAt = at;
      continue;
    }
    slot = ManifoldSlot{man, o0, o1, key, at};
    lastKey = key;
    lastAt = at;
    events[pairs[at].eventIndex].pointCount += counted;
    scratch.emplace_back(pairs[at].eventIndex, man);
  }

  // Pass 2: the points, each event's run contiguous, normals from B toward A.
  std::uint32_t offset = 0;
  for (ContactEvent& e : events) {
    e.firstPoint = offset;
    offset += e.pointCount;
    e.pointCount = 0;
  }
  points.resize(offset);
  for (auto& [index, man] : scratch) {
    ContactEvent& e = events[index];
    const bool trigger = e.trigger;
    const bool aIsBody0 = ObjectId(man->getBody0()) == (static_cast<std::uint32_t>(
                              std::min(ObjectId(man->getBody0()), ObjectId(man->getBody1()))));
    for (int k = 0; k < man->getNumContacts(); ++k) {
      const btManifoldPoint& p = man->getContactPoint(k);
      if (!Counts(p, trigger)) continue;
      ContactPoint& out = points[e.firstPoint + e.pointCount++];
      out.point = ToGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
      // Bullet's normal on B points from body1 toward body0.
      out.normal = ToGlm(aIsBody0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB);
      out.separation = p.getDistance();
    }
  }

  // Pairs not seen this step have come apart.
  for (std::size_t i = 0; i < pairs.size();) {
    if (pairs[i].stamp == stamp) {
      ++i;
      continue;
    }
    ContactEvent e = EventOf(pairs[i], ContactPhase::End);
    e.firstPoint = offset;
    events.push_back(e);
    RemovePairAt(i);
  }
}

}  // namespace rr
