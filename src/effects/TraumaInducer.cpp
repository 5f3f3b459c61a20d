/*
 * Delivers one burst of stress to the receivers around its node. FirstFrame starts the Induce
 * routine, which waits, starts the particles and then asks StressAt for each receiver's share.
 */
#include "effects/TraumaInducer.h"

#include <algorithm>

#include "effects/StressReceiver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/render/ParticleSystemComponent.h"

namespace rr {

void TraumaInducer::Describe(TypeBuilder<TraumaInducer>& t) {
  t.Field("Delay", &TraumaInducer::Delay)
      .Field("MaximumStress", &TraumaInducer::MaximumStress)
      .Field("Range", &TraumaInducer::Range);
}
RR_REGISTER(TraumaInducer)

float TraumaInducer::StressAt(float distance) const {
  // Negative marks out of range, because 0 is a valid result exactly at Range.
  if (distance > Range) return -1.0f;
  // A Range of 0 would divide by zero; only distance 0 gets this far then, and it receives full
  // stress.
  const float x = Range > 0.0f ? std::clamp(distance / Range, 0.0f, 1.0f) : 0.0f;
  // Falls off with the square of the distance: with the defaults, 22.5 of 45 units gives (1 -
  // 0.25) * 0.6 = 0.45.
  return (1.0f - x * x) * MaximumStress;
}

void TraumaInducer::FirstFrame() { StartRoutine(Induce()); }

Routine TraumaInducer::Induce() {
  co_await WaitSeconds(Delay);
  PlayParticles();
  // Read after the delay, so a node that has moved meanwhile spreads stress from where it is now.
  const glm::vec3 origin = GetNode().Position();
  // Every active node that carries a receiver, whether or not the receiver itself is switched on.
  for (StressReceiver* receiver : Engine::Current().FindAll<StressReceiver>(true)) {
    Node& target = receiver->GetNode();
    if (!target.ActiveInHierarchy()) continue;
    const float stress = StressAt(glm::distance(origin, target.Position()));
    if (stress < 0.0f) continue;
    receiver->InduceStress(stress);
  }
}

void TraumaInducer::PlayParticles() {
  for (ParticleSystemComponent* particles : GetNode().FindAllInChildren<ParticleSystemComponent>())
    particles->Play(false);
}

}  // namespace rr
