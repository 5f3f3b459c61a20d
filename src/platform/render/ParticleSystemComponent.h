#pragma once
// A particle system on a node, simulated every frame in game time. Authored fields mirror
// ParticleSettings (duration, looping, lifetime, speed, size, startColor, startColorAlt, gravity,
// drag, spin, space, rate, bursts [[time, count], ...], shape, coneAngle, radius, sizeOverLife,
// colorOverLife [[t, r, g, b, a], ...], maxParticles, look, blend, lit) plus playOnEnable and
// emission. Play and Stop act on the systems of descendant nodes too, unless asked not to.
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/render/RenderFieldTraits.h"

namespace rr {

/// A particle system; its authored settings are its own fields (the ParticleSettings base).
class ParticleSystemComponent : public Component, public ParticleSettings {
  RR_TYPE(ParticleSystemComponent)

 public:
  bool playOnEnable = true;    ///< starts playing whenever enabled
  bool emission = true;        ///< the emission switch

  /// Plays this system and (withChildren) those below its node.
  void Play(bool withChildren = true);
  /// Stops emitting here and (withChildren) below; clear removes live particles at once.
  void Stop(bool withChildren = true, bool clear = false);
  /// Sets the emission switch.
  void SetEmission(bool on);
  /// Emits count particles now.
  void Emit(int count);
  /// True while playing.
  bool IsPlaying() const { return system.IsPlaying(); }
  /// True while playing or particles live.
  bool IsAlive() const { return system.IsAlive(); }
  /// Appends the live particles for the renderer.
  void AppendBatch(std::vector<ParticleBatch>& out) const { system.AppendBatch(GetNode().LocalToWorld(), out); }
  /// The simulation.
  const ParticleSystem& System() const { return system; }

  void Created() override;
  void Enabled() override;
  void EveryFrame() override;

 private:
  void PlayOperation() { Play(true); }
  void StopOperation() { Stop(true, false); }
  const ParticleSettings& Authored() const { return *this; }
  ParticleSystem system;
};

}  // namespace rr
