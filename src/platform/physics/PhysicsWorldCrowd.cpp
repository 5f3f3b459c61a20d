// PhysicsWorld: which bodies form a crowd, and the crowd pass that keeps them apart each step.
#include "platform/physics/PhysicsWorldImpl.h"

namespace rr {

using Impl = PhysicsWorld::Impl;

namespace {

// The upright cylinder of a lone sphere or a capsule that stays upright, or false for any other shape.
bool UprightRound(const Impl::Body& b, float& radius, float& halfHeight) {
  if (b.solids.size() != 1 || b.compound) return false;
  const btCollisionShape* shape = b.rb->getCollisionShape();
  if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    radius = halfHeight = static_cast<const btSphereShape*>(shape)->getRadius();
    return true;
  }
  if (shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return false;
  const auto* capsule = static_cast<const btCapsuleShape*>(shape);
  // A capsule free to tip over is no cylinder.
  if (capsule->getUpAxis() != 1 || !b.desc.freezeRotation.x || !b.desc.freezeRotation.z) return false;
  radius = capsule->getRadius();
  halfHeight = capsule->getHalfHeight() + capsule->getRadius();
  return true;
}

}  // namespace

void Impl::UpdateCrowdMembership(Body& b) {
  // A crowd body meets every crowd layer it collides with as a crowd pair (content guarantees it;
  // a matrix set up in code that does not is left to Bullet).
  std::uint32_t crowdLayers = 0;
  for (int l = 0; l < PhysicsLayers::kCount; ++l)
    if (layers.CrowdMask(l).value) crowdLayers |= 1u << l;
  const int layer = b.desc.layer;
  const std::uint32_t crowdMask = layers.CrowdMask(layer).value;
  float radius = 0.0f, halfHeight = 0.0f;
  const bool member = crowdMask != 0 && (layers.CollisionMask(layer).value & crowdLayers) == crowdMask &&
                      UprightRound(b, radius, halfHeight);
  b.rb->setUserIndex3(member ? CrowdBroadphase::kCrowdObject : 0);
  if (!member) {
    LeaveCrowd(b);
    return;
  }
  if (b.crowdIndex == kNotInCrowd) {
    b.crowdIndex = crowdList.size();
    crowdList.push_back(&b);
    crowdBodies.emplace_back();
    crowdMembers.emplace_back();
  }
  crowdBodies[b.crowdIndex] = CrowdBody{b.rb.get(), halfHeight};
  CrowdMember& m = crowdMembers[b.crowdIndex];
  m.radius = radius;
  m.layerBit = 1u << layer;
  m.crowdMask = crowdMask;
  RefreshCrowdMass(b);
}

void Impl::RefreshCrowdMass(const Body& b) {
  if (b.crowdIndex != kNotInCrowd) crowdMembers[b.crowdIndex].inverseMass = IsDynamic(b) ? 1.0f / b.desc.mass : 0.0f;
}

void Impl::LeaveCrowd(Body& b) {
  if (b.crowdIndex == kNotInCrowd) return;
  const std::size_t at = b.crowdIndex;
  Body* last = crowdList.back();
  crowdList[at] = last;
  crowdBodies[at] = crowdBodies.back();
  crowdMembers[at] = crowdMembers.back();
  last->crowdIndex = at;
  crowdList.pop_back();
  crowdBodies.pop_back();
  crowdMembers.pop_back();
  b.crowdIndex = kNotInCrowd;
  b.rb->setUserIndex3(0);
}

void Impl::SeparateCrowd() {
  // One pass over the bodies takes every velocity before the step and what the crowd pass reads
  // of a crowd body, while the body is at hand; what does not change from step to step stays in
  // crowdMembers.
  for (Body* b : bodyList) {
    const btRigidBody& rb = *b->rb;
    const btVector3& v = rb.getLinearVelocity();
    b->preStepVelocity = v;
    if (b->crowdIndex == kNotInCrowd) continue;
    const btVector3& at = rb.getWorldTransform().getOrigin();
    CrowdMember& m = crowdMembers[b->crowdIndex];
    const float halfHeight = crowdBodies[b->crowdIndex].halfHeight;
    m.x = at.x();
    m.z = at.z();
    m.bottom = at.y() - halfHeight;
    m.top = at.y() + halfHeight;
    m.vx = v.x();
    m.vz = v.z();
    m.awake = rb.isActive();
    m.moved = false;
  }
  const std::size_t n = crowdList.size();
  crowdTouching = crowdPass.Run(crowdMembers);
  for (std::size_t i = 0; i < n; ++i) {
    const CrowdMember& m = crowdMembers[i];
    if (!m.moved) continue;
    btRigidBody& rb = *crowdBodies[i].rb;
    btTransform t = rb.getWorldTransform();
    t.getOrigin().setX(m.x);
    t.getOrigin().setZ(m.z);
    rb.setWorldTransform(t);
    rb.setInterpolationWorldTransform(t);
    const btVector3 v = rb.getLinearVelocity();
    rb.setLinearVelocity(btVector3(m.vx, v.y(), m.vz));
    // Pushing a sleeper wakes it; an awake body keeps its count toward sleep.
    if (!rb.isActive()) rb.activate(true);
  }
}

int PhysicsWorld::CrowdContacts() const { return impl_->crowdTouching; }

}  // namespace rr
