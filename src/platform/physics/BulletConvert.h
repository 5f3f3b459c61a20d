#pragma once
// glm <-> Bullet conversions for platform code that talks to Bullet directly.
#include "platform/physics/PhysicsTypes.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace rr {

/// glm vector to Bullet.
inline btVector3 ToBt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
/// Bullet vector to glm.
inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
/// glm quaternion to Bullet.
inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
/// Bullet quaternion to glm.
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
/// Pose to Bullet transform.
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }
/// Bullet transform to pose.
inline Pose ToPose(const btTransform& t) { return Pose{ToGlm(t.getOrigin()), ToGlm(t.getRotation())}; }

}  // namespace rr
