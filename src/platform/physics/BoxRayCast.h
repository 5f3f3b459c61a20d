#pragma once
// Bullet's ray test of a convex shape (btCollisionWorld::rayTestSingle, a sub-simplex cast of a
// point) written out for a box, which most ray casts here meet (the wheels' on the ground): the
// point's support is its own place and the box's a corner, with no virtual call and no normalising
// for the point's zero margin. Every other step, and the simplex solver itself, are Bullet's, so
// the answer is the same to the bit (tests/platform/physics/BoxRayCastTest.cpp holds it to that).
#include <btBulletDynamicsCommon.h>

namespace rr {

/// Tests the ray `from` -> `to` (identity rotations) against `object`, a box, as
/// btCollisionWorld::rayTestSingle does, and hands a hit nearer than `result`'s closest to it.
void RayAgainstBox(const btTransform& from, const btTransform& to, const btCollisionObject& object,
                   const btBoxShape& box, btCollisionWorld::RayResultCallback& result);

}  // namespace rr
