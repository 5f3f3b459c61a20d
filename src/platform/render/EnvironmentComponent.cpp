/*
 * Ties each authored sky, ambient light and fog name to the member holding its value, and
 * registers the type; no per-frame work happens here.
 */
#include "platform/render/EnvironmentComponent.h"

namespace rr {

void EnvironmentComponent::Describe(TypeBuilder<EnvironmentComponent>& t) {
  // Scenes are authored against the quoted names, so a member may be renamed only while its string
  // stays.
  t.Field("skyZenith", &EnvironmentComponent::skyZenith)
      .Field("skyHorizon", &EnvironmentComponent::skyHorizon)
      .Field("skyGround", &EnvironmentComponent::skyGround)
      .Field("ambient", &EnvironmentComponent::ambient)
      .Field("fog", &EnvironmentComponent::fog)
      .Field("fogColor", &EnvironmentComponent::fogColor)
      .Field("fogStart", &EnvironmentComponent::fogStart)
      .Field("fogEnd", &EnvironmentComponent::fogEnd);
}

RR_REGISTER(EnvironmentComponent)

}  // namespace rr
