#include "platform/vehicles/WheelRaycaster.h"

#include "platform/physics/BulletConvert.h"

namespace rr {

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  glm::vec3 origin = ToGlm(from);
  glm::vec3 delta = ToGlm(to) - origin;
  float length = glm::length(delta);
  auto hit = world_.RayCast(origin, delta, length, mask_, TriggerQuery::Ignore, chassis_);
  if (!hit) return nullptr;
  result.m_hitPointInWorld = ToBt(hit->point);
  result.m_hitNormalInWorld = ToBt(hit->normal);
  result.m_distFraction = length > 0.0f ? hit->distance / length : 0.0f;
  // The vehicle only tests the answer for null; the ground counts as fixed.
  return &world_;
}

}  // namespace rr
