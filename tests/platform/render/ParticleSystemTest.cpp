/*
 * Runs ParticleSystem through simulated time and checks how many particles live, where they are
 * and how they look. Steady supplies settings with the randomness of lifetime and speed removed,
 * and Advance splits a span of seconds into equal Simulate steps, so counts can be worked out by
 * hand. Particles come either from Play with a rate or bursts, or directly from Emit, which needs
 * no Play. AppendBatch then turns the live particles into drawable ones.
 */
#include "platform/render/ParticleSystem.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace rr {
namespace {

const glm::mat4 kIdentity(1.0f);

// Ranges with equal ends leave no spread. The cap of 10000 is far above what these tests emit, so
// it matters only where a test lowers it.
ParticleSettings Steady(float rate) {
  ParticleSettings s;
  s.rate = rate;
  s.lifetime = {1.0f, 1.0f};
  s.speed = {0.0f, 0.0f};
  s.maxParticles = 10000;
  return s;
}

void Advance(ParticleSystem& p, float seconds, const glm::mat4& world = kIdentity, float dt = 0.01f) {
  // Adding dt repeatedly gathers rounding error. Ending 1e-4 early keeps 0.5 s at 0.01 to 50
  // steps, where a sum just under 0.5 would otherwise run one more.
  for (float t = 0.0f; t < seconds - 1e-4f; t += dt) p.Simulate(dt, world);
}

}  // namespace

TEST(ParticleSystem, RateEmitsThatManyPerSecondAndLifetimeRemovesThem) {
  ParticleSystem p(Steady(50.0f));
  p.Play();
  Advance(p, 0.5f);
  EXPECT_NEAR(static_cast<int>(p.Particles().size()), 25, 1);
  Advance(p, 2.0f);
  EXPECT_NEAR(static_cast<int>(p.Particles().size()), 50, 2) << "a steady state of rate x lifetime";
  p.Stop();
  EXPECT_TRUE(p.IsAlive());
  // 1.1 s outlasts the 1 s lifetime, so even the last particle emitted before Stop is gone.
  Advance(p, 1.1f);
  EXPECT_TRUE(p.Particles().empty());
  EXPECT_FALSE(p.IsAlive());
}

TEST(ParticleSystem, EmissionSwitchPausesRateAndBurstsButNotLiveParticles) {
  ParticleSettings s = Steady(100.0f);
  s.bursts = {{0.2f, 30}};
  s.duration = 1.0f;
  ParticleSystem p(s);
  p.Play();
  p.SetEmission(false);
  Advance(p, 0.5f);
  EXPECT_TRUE(p.Particles().empty());
  EXPECT_TRUE(p.IsPlaying());
  p.SetEmission(true);
  Advance(p, 0.5f);  // rate only: the burst at 0.2 s passed while switched off
  EXPECT_NEAR(static_cast<int>(p.Particles().size()), 50, 1);
  Advance(p, 0.3f);  // crosses 1.2 s: the next cycle's burst fires
  // Emission has been on for 0.8 s, which at 100 per second gives 80, none older than the 1 s
  // lifetime. The burst adds 30.
  EXPECT_NEAR(static_cast<int>(p.Particles().size()), 50 + 30 + 30, 2);
}

TEST(ParticleSystem, BurstsOnceWhenNotLoopingAndThenStops) {
  ParticleSettings s = Steady(0.0f);
  s.looping = false;
  s.duration = 0.5f;
  s.bursts = {{0.0f, 12}, {0.3f, 8}};
  // Five seconds outlast the 2 s run, so all 12 + 8 particles remain and the system is alive
  // though no longer playing.
  s.lifetime = {5.0f, 5.0f};
  ParticleSystem p(s);
  p.Play();
  Advance(p, 2.0f);
  EXPECT_EQ(p.Particles().size(), 20u);
  EXPECT_FALSE(p.IsPlaying());
  EXPECT_TRUE(p.IsAlive());
}

TEST(ParticleSystem, GravitySpeedAndConeShapeMoveParticles) {
  ParticleSettings s = Steady(0.0f);
  s.speed = {4.0f, 4.0f};
  s.coneAngle = 0.0f;
  s.radius = 0.0f;
  s.gravity = 1.0f;
  s.lifetime = {10.0f, 10.0f};
  ParticleSystem p(s);
  p.Play();
  p.Emit(1, kIdentity);
  // Steps of 1 ms keep the integration error within the tolerance around the exact height of about
  // 0.774.
  Advance(p, 0.5f, kIdentity, 0.001f);
  const Particle& q = p.Particles()[0];
  // Straight up at 4 m/s against 9.81 m/s²: y = 4t - g t²/2.
  EXPECT_NEAR(q.position.y, 4.0f * 0.5f - 0.5f * 9.81f * 0.25f, 0.02f);
  EXPECT_NEAR(q.position.x, 0.0f, 1e-4f);

  ParticleSettings sphere = Steady(0.0f);
  sphere.shape = EmitterShape::Sphere;
  sphere.radius = 2.0f;
  ParticleSystem b(sphere);
  b.Emit(200, kIdentity);
  for (const Particle& x : b.Particles()) EXPECT_LE(glm::length(x.position), 2.0f + 1e-4f);
}

TEST(ParticleSystem, WorldSpaceParticlesStayWhereEmittedLocalOnesFollowTheEmitter) {
  ParticleSettings s = Steady(0.0f);
  s.radius = 0.0f;
  s.lifetime = {10.0f, 10.0f};
  glm::mat4 here = glm::translate(kIdentity, glm::vec3(10, 0, 0));
  glm::mat4 there = glm::translate(kIdentity, glm::vec3(0, 0, 50));
  for (ParticleSpace space : {ParticleSpace::World, ParticleSpace::Local}) {
    s.space = space;
    ParticleSystem p(s);
    p.Emit(1, here);
    // The speed is zero, so only the emitter's move from here to there can shift the particle.
    p.Simulate(0.1f, there);
    std::vector<ParticleBatch> out;
    p.AppendBatch(there, out);
    ASSERT_EQ(out.size(), 1u);
    glm::vec3 expected = space == ParticleSpace::World ? glm::vec3(10, 0, 0) : glm::vec3(0, 0, 50);
    EXPECT_NEAR(glm::length(out[0].particles[0].position - expected), 0.0f, 1e-4f);
  }
}

TEST(ParticleSystem, SizeAndColourFollowLife) {
  ParticleSettings s = Steady(0.0f);
  s.sizeOverLife = {1.0f, 3.0f};
  s.colorOverLife = {{0.0f, {1, 1, 1, 1}}, {0.5f, {1, 0, 0, 1}}, {1.0f, {1, 0, 0, 0}}};
  s.size = {2.0f, 2.0f};
  s.lifetime = {1.0f, 1.0f};
  ParticleSystem p(s);
  // Halfway from 1 to 3 is 2. The colour at 0.25 lies midway between the white and red keys, and
  // at 0.75 midway through the fade of alpha.
  EXPECT_FLOAT_EQ(p.SizeAt(0.5f), 2.0f);
  EXPECT_FLOAT_EQ(p.ColorAt(0.25f).g, 0.5f);
  EXPECT_FLOAT_EQ(p.ColorAt(0.75f).a, 0.5f);
  p.Emit(1, kIdentity);
  p.Simulate(0.5f, kIdentity);
  std::vector<ParticleBatch> out;
  p.AppendBatch(kIdentity, out);
  // The starting size 2 is multiplied by the curve's 2 at half life.
  EXPECT_FLOAT_EQ(out[0].particles[0].size, 4.0f);
  EXPECT_NEAR(out[0].particles[0].color.g, 0.0f, 1e-5f);
}

TEST(ParticleSystem, MaxParticlesCapsTheCount) {
  ParticleSettings s = Steady(1000.0f);
  s.maxParticles = 40;
  ParticleSystem p(s);
  p.Play();
  // The rate would give about 500 particles in this time.
  Advance(p, 0.5f);
  EXPECT_EQ(p.Particles().size(), 40u);
}

}  // namespace rr
