// PhysicsWorld: sphere overlap, ray cast and the explosion impulse.
#include "platform/physics/BoxRayCast.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace rr {

using Impl = PhysicsWorld::Impl;

namespace {

// Queries set their own filter: Bullet's callbacks default to group 1, which would hide every
// layer whose mask leaves layer 0 out.
bool Admits(const btBroadphaseProxy* proxy, LayerMask mask, TriggerQuery triggers) {
  // A proxy's group is its layer's single bit, so a mask of 0b101 admits layers 0 and 2 and a mask
  // of zero admits nothing.
  if ((static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask.value) == 0) return false;
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  // CF_NO_CONTACT_RESPONSE is the flag that makes an object a trigger here.
  if (triggers == TriggerQuery::Ignore && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
    return false;
  return true;
}

// Gathers each collider the probe meets once, however many contact points or compound children
// Bullet reports for it.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  const Impl& impl;
  const btCollisionObject* probe;
  LayerMask mask;
  TriggerQuery triggers;
  std::vector<OverlapHit> hits;

  OverlapCallback(const Impl& i, const btCollisionObject* p, LayerMask m, TriggerQuery t)
      : impl(i), probe(p), mask(m), triggers(t) {}

  // Replaces Bullet's own group and mask test outright; the base version would bring back the
  // default group 1.
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Admits(proxy, mask, triggers); }

  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet may pass the probe as either side, so the other object and its child index must be
    // taken from the same side.
    const bool probeIs0 = w0->getCollisionObject() == probe;
    const btCollisionObject* other = probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
    Impl::Collider* c = impl.Resolve(other, probeIs0 ? index1 : index0);
    if (!c) return 0;
    for (const OverlapHit& h : hits)
      if (h.collider == c->id) return 0;
    hits.push_back(OverlapHit{c->id, c->body ? c->body->id : BodyId{}, c->desc.user});
    return 0;
  }
};

// Keeps the nearest hit so far; the collider is looked up only once, after the walk has ended.
struct RayCallback : btCollisionWorld::RayResultCallback {
  LayerMask mask;
  TriggerQuery triggers;
  const Impl::Body* ignore;
  int childIndex = -1;
  btVector3 normal{0, 1, 0};

  RayCallback(LayerMask m, TriggerQuery t, const Impl::Body* i) : mask(m), triggers(t), ignore(i) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!Admits(proxy, mask, triggers)) return false;
    return !ignore || Impl::OwnerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) != ignore;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Later shapes are tested against this fraction, so only a nearer hit gets here and may
    // overwrite the last one.
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    // For a compound, Bullet puts the child's index in m_triangleIndex; -1 stands for a bare
    // shape.
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

// Bullet's walk of a ray through the broadphase (btCollisionWorld::rayTest), to the same leaves in
// the same order, with boxes met by RayAgainstBox.
struct RayWalk : btBroadphaseRayCallback {
  btTransform from, to;
  btCollisionWorld::RayResultCallback& result;

  RayWalk(const btVector3& rayFrom, const btVector3& rayTo, btCollisionWorld::RayResultCallback& r) : result(r) {
    from.setIdentity();
    from.setOrigin(rayFrom);
    to.setIdentity();
    to.setOrigin(rayTo);
    btVector3 rayDir = rayTo - rayFrom;
    // The two ends must differ, or this divides by zero; RayCast turns away zero lengths first.
    rayDir.normalize();
    for (int i = 0; i < 3; ++i) {
      // An axis the ray does not move along gets a huge inverse instead of a division by zero.
      m_rayDirectionInverse[i] = rayDir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / rayDir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0;
    }
    // The ray's length, since rayDir is a unit vector: from (0,0,0) to (0,0,10) gives 10.
    m_lambda_max = rayDir.dot(rayTo - rayFrom);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    // Nothing can be nearer than a hit at the very start of the ray.
    if (result.m_closestHitFraction == btScalar(0.f)) return false;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result.needsCollision(object->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    // Only a bare box takes this path; a box inside a compound goes through Bullet's test with its
    // compound.
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
      RayAgainstBox(from, to, *object, *static_cast<const btBoxShape*>(shape), result);
    else
      btCollisionWorld::rayTestSingle(from, to, object, shape, object->getWorldTransform(), result);
    return true;
  }
};

}  // namespace

std::vector<OverlapHit> PhysicsWorld::SphereOverlap(glm::vec3 centre, float radius, LayerMask mask,
                                                    TriggerQuery triggers) {
  Impl& m = *impl_;
  if (radius <= 0.0f) return {};
  m.RefreshAabbs();
  btSphereShape sphere(radius);
  // The probe never joins the world; it lives on the stack for this one contactTest.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  OverlapCallback callback(m, &probe, mask, triggers);
  m.world->contactTest(&probe, callback);
  // A member of a local is not moved on return by itself, so without the move the hits would be
  // copied.
  return std::move(callback.hits);
}

std::vector<BodyId> PhysicsWorld::SphereOverlapBodies(glm::vec3 centre, float radius, LayerMask mask,
                                                      TriggerQuery triggers) {
  std::vector<BodyId> bodies;
  // Static colliders carry an empty body id and drop out; a body met through several colliders is
  // listed once, in order of first hit.
  for (const OverlapHit& hit : SphereOverlap(centre, radius, mask, triggers))
    if (hit.body && std::find(bodies.begin(), bodies.end(), hit.body) == bodies.end()) bodies.push_back(hit.body);
  return bodies;
}

std::optional<RayHit> PhysicsWorld::RayCast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            LayerMask mask, TriggerQuery triggers, BodyId ignore) {
  Impl& m = *impl_;
  float length = glm::length(direction);
  if (length <= 0.0f || maxDistance <= 0.0f) return std::nullopt;
  // Must come before the walk, which finds objects by their boxes; the crowd's boxes are refreshed
  // only if this mask can meet them.
  m.RefreshAabbs(m.broadphase->RayMeetsCrowd(static_cast<int>(mask.value)));
  glm::vec3 dir = direction / length;
  btVector3 from = ToBt(origin);
  btVector3 to = ToBt(origin + dir * maxDistance);
  RayCallback callback(mask, triggers, m.FindBody(ignore));
  // The groups are state on the shared broadphase, so they are opened again right after the walk,
  // before any return; otherwise the next ray would inherit this mask.
  m.broadphase->SetRayGroups(static_cast<int>(mask.value));
  RayWalk walk(from, to, callback);
  m.broadphase->rayTest(from, to, walk);
  m.broadphase->SetRayGroups(~0);
  if (!callback.hasHit()) return std::nullopt;
  Impl::Collider* c = m.Resolve(callback.m_collisionObject, callback.childIndex);
  if (!c) return std::nullopt;
  RayHit hit;
  hit.collider = c->id;
  hit.body = c->body ? c->body->id : BodyId{};
  hit.user = c->desc.user;
  // The direction was normalised, so its length does not matter: fraction 0.25 of a maxDistance of
  // 40 is 10.
  hit.distance = callback.m_closestHitFraction * maxDistance;
  hit.point = origin + dir * hit.distance;
  hit.normal = glm::normalize(ToGlm(callback.normal));
  return hit;
}

// Strength fades with the distance to the body's box, while the push goes through its centre of
// mass, so it adds no spin.
void PhysicsWorld::ApplyExplosionImpulse(BodyId body, float strength, glm::vec3 centre, float radius,
                                         float upwardModifier) {
  Impl::Body* b = impl_->FindBody(body);
  if (!b || !Impl::IsDynamic(*b)) return;
  btVector3 lo, hi;
  b->rb->getAabb(lo, hi);
  // A centre inside the box clamps to itself, giving distance 0 and full strength.
  glm::vec3 nearest = glm::clamp(centre, ToGlm(lo), ToGlm(hi));
  float distance = glm::length(nearest - centre);
  float falloff = 1.0f;
  // A radius of zero or less means no fading and no limit on reach. Otherwise radius 10 at
  // distance 4 leaves 0.6 of the strength.
  if (radius > 0.0f) {
    if (distance >= radius) return;
    falloff = 1.0f - distance / radius;
  }
  glm::vec3 com = ToGlm(impl_->MassCentre(*b));
  // Lowering the source tilts the push upward without changing the falloff: a body 4 away at the
  // same height, with modifier 3, is pushed along (0.8, 0.6).
  glm::vec3 from = centre - glm::vec3(0.0f, upwardModifier, 0.0f);
  glm::vec3 away = com - from;
  // With the source on the centre of mass there is no direction to normalise, so the push goes
  // straight up.
  glm::vec3 dir = glm::length(away) > 1e-6f ? glm::normalize(away) : glm::vec3(0.0f, 1.0f, 0.0f);
  b->rb->applyCentralImpulse(ToBt(dir * (strength * falloff)));
  // Applying an impulse does not wake a sleeping body, which would then not move.
  b->rb->activate(true);
}

}  // namespace rr
