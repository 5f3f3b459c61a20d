/*
 * Connects a node's authored fields to the simulation it owns. The component inherits the settings
 * while the inner system holds its own copy, so the fields are copied across before a step or a
 * direct emission. Enabled prepares and may start the system, EveryFrame steps it at the node's
 * current world matrix, and Play and Stop reach into the systems below the node.
 */
#include "platform/render/ParticleSystemComponent.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace rr {

void ParticleSystemComponent::Describe(TypeBuilder<ParticleSystemComponent>& t) {
  using C = ParticleSystemComponent;
  using S = ParticleSettings;
  t.Field("duration", &S::duration)
      .Field("looping", &S::looping)
      .Field("lifetime", &S::lifetime)
      .Field("speed", &S::speed)
      .Field("size", &S::size)
      .Field("startColor", &S::startColor)
      .Field("startColorAlt", &S::startColorAlt)
      .Field("gravity", &S::gravity)
      .Field("drag", &S::drag)
      .Field("spin", &S::spin)
      .Field("space", &S::space)
      .Field("rate", &S::rate)
      .Field("bursts", &S::bursts)
      .Field("shape", &S::shape)
      .Field("coneAngle", &S::coneAngle)
      .Field("radius", &S::radius)
      .Field("sizeOverLife", &S::sizeOverLife)
      .Field("colorOverLife", &S::colorOverLife)
      .Field("maxParticles", &S::maxParticles)
      .Field("look", &S::look)
      .Field("blend", &S::blend)
      .Field("lit", &S::lit)
      .Field("playOnEnable", &C::playOnEnable)
      .Field("emission", &C::emission)
      .Operation("Play", &C::PlayOperation)
      .Operation("Stop", &C::StopOperation)
      .Operation("SetEmission", &C::SetEmission)
      .Operation("Emit", &C::Emit);
}

RR_REGISTER(ParticleSystemComponent)

void ParticleSystemComponent::Created() {
  // The range starts at 1, and a separate draw for each component keeps systems with equal
  // settings from moving in lockstep.
  system = ParticleSystem(Authored(), static_cast<std::uint32_t>(Random::Range(1, 1 << 30)));
}

void ParticleSystemComponent::Enabled() {
  system.Settings() = Authored();
  system.SetEmission(emission);
  // A system that is still playing is left alone, since Play would set its cycle back to zero.
  if (playOnEnable && !system.IsPlaying()) system.Play();
}

void ParticleSystemComponent::EveryFrame() {
  system.SetEmission(emission);
  // Particles are for the eye alone (nothing in the game reads them): a run nobody watches moves none.
  if (Engine::Current().Unseen()) return;
  // Stopped with nothing alive, a step moves nothing: neither the settings (a crowd's idle blood
  // holds lists) nor the emitter's place are worth bringing over.
  if (!system.IsAlive()) return;
  system.Settings() = Authored();  // content and code may change settings at any time
  system.Simulate(Time::Delta(), GetNode().LocalToWorld());
}

void ParticleSystemComponent::Play(bool withChildren) {
  std::vector<ParticleSystemComponent*> list =
      withChildren ? GetNode().FindAllInChildren<ParticleSystemComponent>(true) : std::vector{this};
  // Calls the inner system directly; going through the component's Play would walk the subtree
  // again from every descendant.
  for (ParticleSystemComponent* p : list) p->system.Play();
}

void ParticleSystemComponent::Stop(bool withChildren, bool clear) {
  std::vector<ParticleSystemComponent*> list =
      withChildren ? GetNode().FindAllInChildren<ParticleSystemComponent>(true) : std::vector{this};
  for (ParticleSystemComponent* p : list) p->system.Stop(clear);
}

void ParticleSystemComponent::SetEmission(bool on) {
  // Both copies are set: EveryFrame overwrites the system's switch from the field, and the direct
  // call makes the change count before the next frame.
  emission = on;
  system.SetEmission(on);
}

void ParticleSystemComponent::Emit(int count) {
  if (Engine::Current().Unseen()) return;
  // An idle system skips the copy in EveryFrame, so its settings may be out of date when a one-off
  // emission arrives.
  system.Settings() = Authored();
  system.Emit(count, GetNode().LocalToWorld());
}

}  // namespace rr
