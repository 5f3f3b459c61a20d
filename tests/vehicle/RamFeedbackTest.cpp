// A ram reads as a hit: the camera jolts by the speed and the zombie is thrown; a slow touch does
// neither. Armor soaking a crash flashes its bar; a zombie's blow to health does not.
#include <gtest/gtest.h>

#include <string>

#include "combat/TQ_Enemy.h"
#include "combat/TQ_WaveManager.h"
#include "core/TQ_GamePlayManager.h"
#include "effects/StressReceiver.h"
#include "hud/ArmorFlash.h"
#include "hud/PopupStyle.h"
#include "hud/TQ_UIManager.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/TextLabel.h"
#include "support/ShippedLevel.h"
#include "vehicle/RamFeedback.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr::test {
namespace {

// Stress is nothing below 20 km/h, jumps to 0.4 of the full shake there and climbs in a straight
// line to all of it at 60: at 40, half way, it is 0.4 + 0.6 * 0.5 = 0.7. Higher speeds add no
// more.
TEST(RamFeedback, JoltGrowsWithSpeedFromTheRammingSpeedOn) {
  RamFeedback ram;  // authored defaults: 20 km/h on, strongest from 60
  struct Case {
    float kmh, stress;
  } cases[] = {{0, 0}, {19.9f, 0}, {20, 0.4f * ram.shake}, {40, 0.7f * ram.shake}, {60, ram.shake}, {120, ram.shake}};
  for (const Case& c : cases) EXPECT_NEAR(ram.StressAt(c.kmh), c.stress, 1e-4f) << c.kmh;
}

// The shipped level with its vehicle handed over and no wave.
struct LevelRam : ::testing::Test {
  ShippedLevel level;
  // Bound to the level's engine, so it has to be declared after `level`.
  Engine& engine = level.engine();
  Handle<TQ_PlayerManager> car;
  void SetUp() override {
    ASSERT_TRUE(level.Loaded());
    // Done before Start(), so that the only zombie in a test is the one RamAt() places.
    engine.FindFirst<TQ_WaveManager>()->SetEnabled(false);
    // The vehicle is there already because ShippedLevel runs one frame after loading.
    car = level.Vehicle();
    ASSERT_TRUE(car);
    ASSERT_TRUE(level.Start());
  }
  // A walker 8 units ahead, the car rolling at it.
  Handle<TQ_Enemy> RamAt(float kmh) {
    // Starts the run-up but runs no frames; the caller does. The velocity is set once and nothing
    // holds it afterwards.
    Node& c = car->GetNode();
    glm::vec3 at = c.Position() + c.Forward() * 8.0f;
    at.y = 0.0f;
    // Facing the car, as a zombie that has seen it.
    const glm::quat facing = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)) * c.Rotation();
    Node& zombie = engine.Instantiate(*Resources::Template("ZombieWalker"), Pose{at, facing});
    // Turns km/h into units per second: 50 becomes about 13.9, which covers the 8 units in some
    // 0.6 s.
    c.Get<RigidBody>()->SetVelocity(c.Forward() * (kmh / 3.6f));
    return zombie.Get<TQ_Enemy>();
  }
  // The strongest shake among the receivers. It is also 0 when there are none, which is why the
  // ram test first asserts that one exists.
  float Trauma() {
    float most = 0.0f;
    for (StressReceiver* r : engine.FindAll<StressReceiver>()) most = std::max(most, r->Trauma());
    return most;
  }
};

TEST_F(LevelRam, ARamAtSpeedJoltsTheCameraAndThrowsTheZombie) {
  ASSERT_FALSE(engine.FindAll<StressReceiver>().empty()) << "the level's camera rig shakes";
  Handle<TQ_Enemy> zombie = RamAt(50.0f);
  const float full = zombie->hp;
  float thrownUp = 0.0f, trauma = 0.0f;
  // Stops at the first frame in which the zombie has lost health, so the shake and the upward
  // speed are read right after the hit, before they die down.
  for (int i = 0; i < 60 && zombie && zombie->hp >= full; ++i) engine.RunFrame(1.0f / 60.0f);
  ASSERT_TRUE(zombie && zombie->hp < full) << "the car reached the zombie";
  trauma = Trauma();
  thrownUp = zombie->GetNode().Get<RigidBody>()->Velocity().y;
  EXPECT_GT(trauma, 0.1f);
  EXPECT_GT(thrownUp, 0.5f);
}

TEST_F(LevelRam, ASlowTouchIsNoRam) {
  Handle<TQ_Enemy> zombie = RamAt(12.0f);
  const float full = zombie->hp;
  bool touched = false;
  // At 12 km/h, about 3.3 units per second, the car needs roughly 1.6 s to come within 2.8 units;
  // 150 frames give it 2.5 s.
  for (int i = 0; i < 150 && zombie; ++i) {
    engine.RunFrame(1.0f / 60.0f);
    glm::vec3 d = zombie->GetNode().Position() - car->GetNode().Position();
    // Height is left out of the distance. Once set, the flag stays set, even if the two drift
    // apart again.
    touched = touched || glm::length(glm::vec2(d.x, d.z)) < 2.8f;  // within its reach: nose to nose
    // Checked in every frame, since a short jolt could be gone by the end of the loop.
    EXPECT_LT(Trauma(), 1e-4f);
  }
  EXPECT_TRUE(touched);
  EXPECT_FLOAT_EQ(zombie->hp, full);
}

TEST_F(LevelRam, ArmorSoakingACrashFlashesItsBarAndABlowToHealthDoesNot) {
  ArmorFlash* flash = engine.FindFirst<ArmorFlash>();
  ASSERT_NE(flash, nullptr) << "the level HUD carries the armor flash";
  ImageWidget* image = flash->flash.Get();
  ASSERT_NE(image, nullptr);
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(image->color.a, 0.0f);
  car->ChangeHP(-5.0f);
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(image->color.a, 0.0f) << "health blows leave the armor bar alone";
  car->ChangeArmor(-5.0f);
  engine.RunFrame(1.0f / 60.0f);
  // A lower bound only, as the flash may already have begun to fade within this frame.
  EXPECT_GT(image->color.a, 0.7f);
  // Half a second of frames.
  for (int i = 0; i < 30; ++i) engine.RunFrame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(image->color.a, 0.0f) << "gone after fadeSeconds";
}

TEST_F(LevelRam, PointsRiseFromTheVehicleInGoldWithAPlusAndDamageFromTheZombieInRed) {
  // At 0 km/h the car gets no push; the test needs a zombie to damage, not a ram.
  Handle<TQ_Enemy> zombie = RamAt(0.0f);
  engine.RunFrame(1.0f / 60.0f);
  car->ChangeScore(10);
  zombie->Damage(30.0f);
  engine.RunFrame(1.0f / 60.0f);
  std::vector<PopupStyle*> popups = engine.FindAll<PopupStyle>();
  ASSERT_EQ(popups.size(), 2u);
  int points = 0, damage = 0;
  // The two popups can come in either order, so each is sorted by IsPoints() and the counts at the
  // end make sure there is one of each kind.
  for (PopupStyle* popup : popups) {
    TextLabel* label = popup->GetNode().FindInChildren<TextLabel>(true);
    ASSERT_NE(label, nullptr);
    if (popup->IsPoints()) {
      ++points;
      EXPECT_EQ(label->text, "+10");
      // Compared with the popup's own field, so a change of the authored color does not break the
      // test.
      EXPECT_EQ(label->color, popup->pointsColor);
    } else {
      ++damage;
      EXPECT_EQ(label->text, "30");
      EXPECT_EQ(label->color, popup->damageColor);
    }
  }
  EXPECT_EQ(points, 1);
  EXPECT_EQ(damage, 1);
}

}  // namespace
}  // namespace rr::test
