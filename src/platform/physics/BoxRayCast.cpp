#include "platform/physics/BoxRayCast.h"

#include <BulletCollision/NarrowPhaseCollision/btConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

namespace rr {

// The steps of btSubsimplexConvexCast::calcTimeOfImpact and of the convex branch of
// btCollisionWorld::rayTestSingleInternal, in their order and with their arithmetic, under a cast's
// default limits (MAX_CONVEX_CAST_ITERATIONS, MAX_CONVEX_CAST_EPSILON, no penetration allowed).
void RayAgainstBox(const btTransform& from, const btTransform& to, const btCollisionObject& object,
                   const btBoxShape& box, btCollisionWorld::RayResultCallback& result) {
  const btTransform& at = object.getWorldTransform();
  btVoronoiSimplexSolver simplex;
  simplex.reset();
  const btVector3 r = to.getOrigin() - from.getOrigin();  // the box stands still
  btScalar lambda = 0;
  btTransform pointAt = from;
  // The box stands still, yet Bullet moves it too, from its place to its place: where a step lands
  // it is rounded, and so it is here.
  btTransform boxAt = at;
  auto boxSupport = [&](const btVector3& direction) {
    return boxAt(box.btBoxShape::localGetSupportingVertex(direction * boxAt.getBasis()));
  };
  btVector3 supportA = pointAt.getOrigin();
  btVector3 supportB = boxSupport(r);
  btVector3 v = supportA - supportB;
  int maxIter = MAX_CONVEX_CAST_ITERATIONS;
  btVector3 n(0, 0, 0);
  btScalar dist2 = v.length2();
  while (dist2 > MAX_CONVEX_CAST_EPSILON && maxIter--) {
    supportA = pointAt.getOrigin();
    supportB = boxSupport(v);
    btVector3 w = supportA - supportB;
    const btScalar vDotW = v.dot(w);
    if (lambda > btScalar(1.0)) return;
    if (vDotW > btScalar(0.)) {
      const btScalar vDotR = v.dot(r);
      if (vDotR >= -(SIMD_EPSILON * SIMD_EPSILON)) return;
      lambda = lambda - vDotW / vDotR;
      pointAt.getOrigin().setInterpolate3(from.getOrigin(), to.getOrigin(), lambda);
      boxAt.getOrigin().setInterpolate3(at.getOrigin(), at.getOrigin(), lambda);
      n = v;
    }
    if (!simplex.inSimplex(w)) simplex.addVertex(w, supportA, supportB);
    dist2 = simplex.closest(v) ? v.length2() : btScalar(0.);
  }
  btVector3 normal = n.length2() >= SIMD_EPSILON * SIMD_EPSILON ? n.normalized() : btVector3(0, 0, 0);
  if (normal.dot(r) >= btScalar(0)) return;
  if (!(normal.length2() > btScalar(0.0001)) || !(lambda < result.m_closestHitFraction)) return;
  normal = from.getBasis() * normal;
  normal.normalize();
  btCollisionWorld::LocalRayResult hit(&object, nullptr, normal, lambda);
  result.addSingleResult(hit, true);
}

}  // namespace rr
