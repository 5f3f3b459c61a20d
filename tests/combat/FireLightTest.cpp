/*
 * Tests a flame light that varies its intensity and moves its own node about a little. The fixture
 * builds a barrel with a flame node below it that carries both the light and the flicker
 * component, and the tests run frames at 60 a second and read the intensity and the local
 * position. Pausing and extinguishing must both freeze the two values.
 */
#include <gtest/gtest.h>

#include "combat/TQ_FireLight.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/render/LightComponent.h"

namespace rr::test {
namespace {

struct FireLight : ::testing::Test {
  Engine engine;
  Node* torch = nullptr;
  LightComponent* light = nullptr;
  TQ_FireLight* fire = nullptr;

  FireLight() {
    engine.OpenScene("Fire");
    Node& barrel = engine.CreateNode("Barrel");
    // Away from the origin, so a flame that wandered in world space instead of around its parent
    // would fail the range checks.
    barrel.SetPosition({10.0f, 0.0f, 5.0f});
    torch = &engine.CreateNode("Flame", &barrel);
    light = &torch->Add<LightComponent>();
    fire = &torch->Add<TQ_FireLight>();
  }
  // The time scale is global and outlives the engine, so a test that paused the game must not
  // leave the next one paused.
  ~FireLight() override { Time::SetScale(1.0f); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60.0f);
  }
};

TEST_F(FireLight, FlickersAndWandersWithinItsRange) {
  Frames(1);
  EXPECT_GE(fire->m_Rnd, 0.0f);
  EXPECT_LE(fire->m_Rnd, 100.0f);
  EXPECT_EQ(fire->m_Light.Get(), light);
  // Start outside the expected ranges, so the first sample replaces them.
  float lowest = 10.0f, highest = -10.0f;
  glm::vec3 smallest(10.0f), largest(-10.0f);
  // Ten seconds of frames, enough to see the spread as well as the limits.
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    lowest = std::min(lowest, light->intensity);
    highest = std::max(highest, light->intensity);
    smallest = glm::min(smallest, torch->LocalPosition());
    largest = glm::max(largest, torch->LocalPosition());
  }
  EXPECT_GE(lowest, 0.0f);
  EXPECT_LE(highest, 2.0f);
  EXPECT_GT(highest - lowest, 0.3f) << "it flickers";
  for (int axis = 0; axis < 3; ++axis) {
    // The flame wanders around local (0, 1, 0), so y stays within 0.5 to 1.5 and the other axes
    // within -0.5 to 0.5.
    const float centre = axis == 1 ? 1.0f : 0.0f;
    EXPECT_GE(smallest[axis], centre - 0.5f) << "axis " << axis;
    EXPECT_LE(largest[axis], centre + 0.5f) << "axis " << axis;
    EXPECT_GT(largest[axis] - smallest[axis], 0.1f) << "it wanders along axis " << axis;
  }
}

TEST_F(FireLight, APausedGameHoldsTheFlame) {
  Frames(10);
  const float intensity = light->intensity;
  const glm::vec3 at = torch->LocalPosition();
  Time::SetScale(0.0f);
  Frames(30);
  EXPECT_EQ(light->intensity, intensity);
  EXPECT_EQ(torch->LocalPosition(), at);
}

TEST_F(FireLight, ExtinguishStopsItWhereItIsAndSwitchesTheLightOff) {
  Frames(10);
  torch->SendMessage("Extinguish");
  const float intensity = light->intensity;
  const glm::vec3 at = torch->LocalPosition();
  Frames(30);
  EXPECT_FALSE(fire->m_Burning);
  EXPECT_FALSE(light->IsOn());
  EXPECT_EQ(light->intensity, intensity);
  EXPECT_EQ(torch->LocalPosition(), at);
}

TEST_F(FireLight, WithoutALightStillWandersAndSaysHowToFixTheTemplate) {
  Log::StartCapture();
  Node& bare = engine.CreateNode("Bare");
  auto& f = bare.Add<TQ_FireLight>();
  Frames(5);
  EXPECT_TRUE(Log::Contains("TQ_FireLight on 'Bare' needs a LightComponent on the same node; add one to the template."));
  EXPECT_NEAR(bare.LocalPosition().y, 1.0f, 0.5f);
  f.Extinguish();  // no light to switch off: no crash
  Log::StopCapture();
}

}  // namespace
}  // namespace rr::test
