#pragma once
// CPU particle simulation: emission by rate and bursts from a cone or sphere, lifetime, start
// speed, size and colour, gravity, drag, size and colour over life, in world or emitter space.
// GL-free and deterministic for a seed, so effects can be tested headless; the renderer draws the
// result as camera-facing quads or small cubes in one instanced call per system.
//
// The emitter's own frame: the cone opens around its +y axis (up), so fire, smoke, dust and
// blood spurts need no rotation; turn the node to aim a spray elsewhere.
#include "platform/render/RenderFrame.h"

#include <cstdint>
#include <vector>

namespace rr {

/// Where particles live once emitted.
enum class ParticleSpace {
  Local,  ///< they move with the emitter (flames on a torch)
  World,  ///< they stay where they were emitted (smoke trails, blood)
};

/// The volume particles start in.
enum class EmitterShape {
  Cone,    ///< from a disc of `radius`, directions within `coneAngle` of +y
  Sphere,  ///< from inside a ball of `radius`, outward in every direction
};

/// A burst: count particles at a time after the start of each cycle.
struct ParticleBurst {
  float time = 0.0f;  ///< seconds into the cycle
  int count = 10;     ///< particles emitted at once
};

/// A colour at a fraction of a particle's life.
struct ColorKey {
  float t = 0.0f;              ///< 0 at birth, 1 at death
  glm::vec4 color{1.0f};       ///< multiplies the start colour
};

/// Authored settings of one particle system.
struct ParticleSettings {
  float duration = 5.0f;          ///< seconds of one emission cycle
  bool looping = true;            ///< cycles repeat; otherwise emission ends after one
  glm::vec2 lifetime{1.0f, 1.0f}; ///< seconds, random between the two
  glm::vec2 speed{5.0f, 5.0f};    ///< start speed, random between the two
  glm::vec2 size{1.0f, 1.0f};     ///< start size, random between the two
  glm::vec4 startColor{1.0f};     ///< colour at birth ...
  glm::vec4 startColorAlt{1.0f};  ///< ... random between this and startColor
  float gravity = 0.0f;           ///< multiple of 9.81 m/s² downward in the world (negative rises)
  float drag = 0.0f;              ///< fraction of speed lost per second
  float spin = 0.0f;              ///< radians per second, random sign
  ParticleSpace space = ParticleSpace::Local;  ///< where particles live
  float rate = 10.0f;             ///< particles per second while emitting
  std::vector<ParticleBurst> bursts;  ///< bursts in each cycle
  EmitterShape shape = EmitterShape::Cone;  ///< emission volume
  float coneAngle = 25.0f;        ///< cone: half angle in degrees
  float radius = 0.1f;            ///< cone disc or sphere radius
  glm::vec2 sizeOverLife{1.0f, 1.0f};  ///< size multiplier at birth and at death
  std::vector<ColorKey> colorOverLife; ///< keys in order of t; empty keeps the start colour
  int maxParticles = 500;         ///< alive at once at the most
  ParticleLook look = ParticleLook::Billboard;  ///< quads or cubes
  ParticleBlend blend = ParticleBlend::Alpha;   ///< alpha or additive
  bool lit = false;               ///< shaded by the sun and lights
};

/// One live particle.
struct Particle {
  glm::vec3 position{0.0f};   ///< in the system's space (world, or emitter frame)
  glm::vec3 velocity{0.0f};   ///< same space, units per second
  float age = 0.0f;           ///< seconds since birth
  float lifetime = 1.0f;      ///< seconds it lives
  float size = 1.0f;          ///< start size
  glm::vec4 color{1.0f};      ///< start colour
  float rotation = 0.0f;      ///< radians
  float spin = 0.0f;          ///< radians per second
};

/// A particle system's state.
class ParticleSystem {
 public:
  /// A stopped system with the given settings and random seed.
  explicit ParticleSystem(ParticleSettings settings = {}, std::uint32_t seed = 1);

  /// The settings; changes apply to particles emitted from now on.
  ParticleSettings& Settings() { return settings_; }
  /// The settings.
  const ParticleSettings& Settings() const { return settings_; }

  /// Starts (or restarts) the emission cycle; live particles stay.
  void Play();
  /// Stops emitting; live particles finish their lives, or vanish at once with clear.
  void Stop(bool clear = false);
  /// True between Play and Stop (or the end of a cycle that does not loop).
  bool IsPlaying() const { return playing_; }
  /// True while playing or while particles live.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  /// The emission switch: off pauses rate and bursts without stopping the cycle.
  void SetEmission(bool on) { emission_ = on; }
  /// The emission switch.
  bool Emission() const { return emission_; }

  /// Emits count particles at once, whatever the switch says.
  void Emit(int count, const glm::mat4& emitterWorld);
  /// Advances by dt seconds with the emitter at the given world matrix.
  void Simulate(float dt, const glm::mat4& emitterWorld);
  /// Live particles.
  const std::vector<Particle>& Particles() const { return particles_; }
  /// Seconds into the current cycle.
  float CycleTime() const { return time_; }

  /// Appends the particles, in world space, as a batch ready for the renderer.
  void AppendBatch(const glm::mat4& emitterWorld, std::vector<ParticleBatch>& out) const;
  /// Size multiplier at a fraction of life.
  float SizeAt(float lifeFraction) const;
  /// Colour multiplier at a fraction of life (interpolated between keys).
  glm::vec4 ColorAt(float lifeFraction) const;

 private:
  float Random01();
  float RandomRange(glm::vec2 range);
  void Spawn(const glm::mat4& emitterWorld);

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  std::uint32_t rng_;
  bool playing_ = false;
  bool emission_ = true;
  float time_ = 0.0f;
  float rateCarry_ = 0.0f;
};

}  // namespace rr
