/*
 * Adds a random per-light offset to game time, samples Perlin noise there, and writes the result
 * to the light's intensity and the node's local position until Extinguish clears m_Burning.
 */
#include "combat/TQ_FireLight.h"

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/LightComponent.h"

namespace rr {

void TQ_FireLight::Describe(TypeBuilder<TQ_FireLight>& t) {
  t.Field("m_Rnd", &TQ_FireLight::m_Rnd)
      .Field("m_Burning", &TQ_FireLight::m_Burning)
      .Field("m_Light", &TQ_FireLight::m_Light)
      .Operation("Extinguish", &TQ_FireLight::Extinguish);
}
RR_REGISTER(TQ_FireLight)

void TQ_FireLight::FirstFrame() {
  // Lights that shared an offset would read the same noise and flicker in step.
  m_Rnd = 100.0f * Random::Value();
  m_Light = GetNode().Get<LightComponent>();
  if (!m_Light)
    Log::Error("TQ_FireLight on '" + GetNode().Path() + "' needs a LightComponent on the same node; add one to the template.");
}

void TQ_FireLight::EveryFrame() {
  if (!m_Burning) return;
  const float t = static_cast<float>(Time::Now());
  const float r = m_Rnd;
  if (LightComponent* light = m_Light.Get()) light->intensity = 2.0f * PerlinNoise(r + t, r + 1.0f + t);
  // Each axis reads its own pair of noise coordinates, two apart, at twice the time rate of the
  // intensity; subtracting 0.5 makes a sample of 0.5 mean no offset.
  const glm::vec3 wander(PerlinNoise(r + 0.0f + 2.0f * t, r + 1.0f + 2.0f * t) - 0.5f,
                         PerlinNoise(r + 2.0f + 2.0f * t, r + 3.0f + 2.0f * t) - 0.5f,
                         PerlinNoise(r + 4.0f + 2.0f * t, r + 5.0f + 2.0f * t) - 0.5f);
  GetNode().SetLocalPosition(glm::vec3(0.0f, 1.0f, 0.0f) + wander);
}

void TQ_FireLight::Extinguish() {
  m_Burning = false;
  if (!m_Light) m_Light = GetNode().Get<LightComponent>();  // put out before its first frame
  if (LightComponent* light = m_Light.Get()) light->SetOn(false);
}

}  // namespace rr
