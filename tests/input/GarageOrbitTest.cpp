// The shipped garage's camera circles the shown vehicle slowly, always looking at it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "input/Orbit.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/CameraComponent.h"
#include "platform/scene/SceneSystem.h"

namespace rr {
namespace {

TEST(GarageOrbit, TheCameraCirclesTheVehicleAndLooksAtIt) {
  Engine engine;
  Prefs::OpenInMemory();
  PhysicsSystem::Install(engine, std::string(RR_SOURCE_DIR) + "/content");
  ASSERT_TRUE(Scenes::System().LoadNow("MainMenu"));
  engine.RunFrame(1.0f / 60.0f);
  CameraComponent* camera = CameraComponent::Main();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(camera->GetNode().Get<Orbit>(), nullptr);
  const Node& target = *camera->GetNode().Get<Orbit>()->centerPoint.Get();
  // The bearing is measured in the horizontal plane, so the camera's height relative to the
  // vehicle has no effect on it.
  auto angle = [&] {
    const glm::vec3 d = camera->GetNode().Position() - target.Position();
    return std::atan2(d.z, d.x);
  };
  const float start = angle();
  for (int i = 0; i < 600; ++i) engine.RunFrame(1.0f / 60.0f);  // ten seconds
  // atan2 jumps between pi and -pi, so the raw difference can be off by a full turn; remainder
  // brings it back into the range -pi to pi. Going from 3.0 to -2.5, the raw -5.5 becomes about
  // 0.78.
  const float turned = std::remainder(angle() - start, 6.2831853f);
  EXPECT_GT(turned, 0.5f) << "it turns";
  EXPECT_LT(turned, 1.5f) << "slowly";
  const glm::vec3 toTarget = glm::normalize(target.Position() - camera->GetNode().Position());
  // A cosine within 1e-4 of one leaves the view about 0.8 degrees off the vehicle at most.
  EXPECT_NEAR(glm::dot(camera->GetNode().Forward(), toTarget), 1.0f, 1e-4f);
  Prefs::Close();
}

}  // namespace
}  // namespace rr
