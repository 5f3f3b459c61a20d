/*
 * Runs a particle system on plain memory: Play resets the cycle clock, Simulate advances it, and
 * AppendBatch turns the live particles into world-space instances. A step first ages, moves and
 * removes the existing particles and only then emits, so new ones start unmoved at age zero. Rate,
 * bursts and direct Emit calls all end in Spawn, which applies the particle limit. The random
 * draws share one generator state, so changing their number or order changes the effect a given
 * seed produces.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

namespace rr {
namespace {

constexpr float kGravity = 9.81f;

}  // namespace

// A zero seed is replaced because the shift-and-xor generator would stay at zero for good.
ParticleSystem::ParticleSystem(ParticleSettings settings, std::uint32_t seed)
    : settings_(std::move(settings)), rng_(seed == 0 ? 0x9e3779b9u : seed) {}

// Steps the 32-bit state by three xor-shifts and scales its low 24 bits, which a float holds
// exactly, so both 0 and 1 can come out.
float ParticleSystem::Random01() {
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ & 0xffffffu) / static_cast<float>(0xffffff);
}

float ParticleSystem::RandomRange(glm::vec2 range) { return range.x + (range.y - range.x) * Random01(); }

void ParticleSystem::Play() {
  playing_ = true;
  time_ = 0.0f;
  rateCarry_ = 0.0f;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Spawn(const glm::mat4& emitterWorld) {
  // At the limit the request is dropped, not queued, and no random numbers are drawn.
  if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
  Particle p;
  glm::vec3 origin(0.0f);
  glm::vec3 dir(0.0f, 1.0f, 0.0f);
  if (settings_.shape == EmitterShape::Cone) {
    float a = Random01() * 6.2831853f;
    // The square root spreads points evenly over the disc's area; a plain random radius would
    // crowd them at the centre.
    float r = std::sqrt(Random01()) * settings_.radius;
    origin = glm::vec3(std::cos(a) * r, 0.0f, std::sin(a) * r);
    // Uniform over the cap of directions within the half angle.
    float cosMax = std::cos(glm::radians(std::clamp(settings_.coneAngle, 0.0f, 180.0f)));
    // Drawing the cosine evenly gives equal areas of the cap equal chances. A half angle of 90
    // degrees gives cosMax 0, so cosT runs from 0 to 1, the upper hemisphere.
    float cosT = 1.0f - Random01() * (1.0f - cosMax);
    float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    float b = Random01() * 6.2831853f;
    dir = glm::vec3(std::cos(b) * sinT, cosT, std::sin(b) * sinT);
  } else {
    float z = Random01() * 2.0f - 1.0f;
    float a = Random01() * 6.2831853f;
    float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    dir = glm::vec3(std::cos(a) * s, z, std::sin(a) * s);
    // The cube root does for the ball's volume what the square root does for the disc. Position
    // and direction share one vector, so particles fly straight out from the centre.
    origin = dir * (std::cbrt(Random01()) * settings_.radius);
  }
  p.velocity = dir * RandomRange(settings_.speed);
  p.position = origin;
  if (settings_.space == ParticleSpace::World) {
    p.position = glm::vec3(emitterWorld * glm::vec4(origin, 1.0f));
    // With w at 0 the velocity takes the emitter's rotation and scale but not its translation.
    p.velocity = glm::vec3(emitterWorld * glm::vec4(p.velocity, 0.0f));
  }
  // The lower bound keeps the division by lifetime in AppendBatch away from zero.
  p.lifetime = std::max(1e-3f, RandomRange(settings_.lifetime));
  p.size = RandomRange(settings_.size);
  p.color = glm::mix(settings_.startColor, settings_.startColorAlt, Random01());
  p.rotation = Random01() * 6.2831853f;
  p.spin = settings_.spin * (Random01() < 0.5f ? -1.0f : 1.0f);
  particles_.push_back(p);
}

void ParticleSystem::Emit(int count, const glm::mat4& emitterWorld) {
  for (int i = 0; i < count; ++i) Spawn(emitterWorld);
}

void ParticleSystem::Simulate(float dt, const glm::mat4& emitterWorld) {
  if (dt <= 0.0f) return;
  // Age and move what lives.
  glm::vec3 gravity(0.0f, -kGravity * settings_.gravity, 0.0f);
  if (settings_.space == ParticleSpace::Local) {
    // Local particles are turned by the emitter when drawn, so world-down gravity is first brought
    // into its frame; otherwise a tilted emitter would make them fall sideways.
    glm::mat3 toLocal = glm::inverse(glm::mat3(emitterWorld));
    gravity = toLocal * gravity;
  }
  // Drag 2 with a step of 0.1 keeps 0.8 of the velocity. The floor at zero stops a long step from
  // reversing it.
  float keep = std::max(0.0f, 1.0f - settings_.drag * dt);
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!playing_) return;
  float start = time_;
  float end = time_ + dt;
  float duration = std::max(1e-3f, settings_.duration);
  if (emission_) {
    for (const ParticleBurst& b : settings_.bursts) {
      // Bursts of every cycle the step crosses.
      for (float cycle = std::floor(start / duration) * duration; cycle < end; cycle += duration) {
        float at = cycle + b.time;
        // The window includes its start but not its end, so a burst on a boundary fires once. With
        // duration 5 and a burst at 0, a step from 4.9 to 5.1 fires it at 5; the clock then wraps
        // to 0.1, past it.
        if (at >= start && at < end && (settings_.looping || at < duration)) Emit(b.count, emitterWorld);
        if (!settings_.looping) break;
      }
    }
    float emitEnd = settings_.looping ? end : std::min(end, duration);
    float span = std::max(0.0f, emitEnd - start);
    // Fractions carry over between steps, so low rates still emit: at rate 10 and steps of 0.016
    // the carry reaches 1.12 on the seventh step, which emits one particle and keeps 0.12.
    rateCarry_ += settings_.rate * span;
    int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    Emit(n, emitterWorld);
  }
  // The clock also runs while emission is off, so bursts falling in that time are skipped, not
  // saved up.
  time_ = end;
  if (settings_.looping) {
    time_ = std::fmod(time_, duration);
  } else if (time_ >= duration) {
    playing_ = false;
  }
}

float ParticleSystem::SizeAt(float t) const {
  return settings_.sizeOverLife.x + (settings_.sizeOverLife.y - settings_.sizeOverLife.x) * std::clamp(t, 0.0f, 1.0f);
}

glm::vec4 ParticleSystem::ColorAt(float t) const {
  const auto& keys = settings_.colorOverLife;
  if (keys.empty()) return glm::vec4(1.0f);
  if (t <= keys.front().t) return keys.front().color;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].t) {
      float span = std::max(1e-6f, keys[i].t - keys[i - 1].t);
      return glm::mix(keys[i - 1].color, keys[i].color, (t - keys[i - 1].t) / span);
    }
  }
  return keys.back().color;
}

void ParticleSystem::AppendBatch(const glm::mat4& emitterWorld, std::vector<ParticleBatch>& out) const {
  if (particles_.empty()) return;
  ParticleBatch batch;
  batch.look = settings_.look;
  batch.blend = settings_.blend;
  batch.lit = settings_.lit;
  batch.particles.reserve(particles_.size());
  bool local = settings_.space == ParticleSpace::Local;
  for (const Particle& p : particles_) {
    float life = p.age / p.lifetime;
    ParticleInstance inst;
    inst.position = local ? glm::vec3(emitterWorld * glm::vec4(p.position, 1.0f)) : p.position;
    inst.size = p.size * SizeAt(life);
    inst.color = p.color * ColorAt(life);
    inst.rotation = p.rotation;
    batch.particles.push_back(inst);
  }
  out.push_back(std::move(batch));
}

}  // namespace rr
