/*
 * Copies the authored fields and the node's current pose into plain structs, so each result is a
 * snapshot that later changes to the light do not reach.
 */
#include "platform/render/LightComponent.h"

#include "platform/engine/Node.h"

namespace rr {

void LightComponent::Describe(TypeBuilder<LightComponent>& t) {
  t.Field("lightType", &LightComponent::lightType)
      .Field("color", &LightComponent::color)
      .Field("range", &LightComponent::range)
      .Field("intensity", &LightComponent::intensity)
      .Field("spotAngle", &LightComponent::spotAngle)
      .Field("shadows", &LightComponent::shadows);
}

RR_REGISTER(LightComponent)

LocalLight LightComponent::AsLocalLight() const {
  LocalLight l;
  // Anything but Spot becomes Point, Directional included, so the kind has to be checked before
  // this call.
  l.type = lightType == LightKind::Spot ? LightType::Spot : LightType::Point;
  l.enabled = IsOn();
  l.position = GetNode().Position();
  l.direction = GetNode().Forward();
  l.color = color;
  l.range = range;
  l.intensity = intensity;
  l.spotAngle = spotAngle;
  return l;
}

SunLight LightComponent::AsSun() const {
  SunLight s;
  s.enabled = IsOn();
  s.direction = GetNode().Forward();
  s.color = color;
  s.intensity = intensity;
  s.shadows = shadows;
  return s;
}

}  // namespace rr
