// The first level played through: the vehicle spawns, the count-down hands it over, and a
// scripted driver rams the arena wall again and again until the vehicle is destroyed; the game's
// points end up under "Currency", as the game binary's prefs command reads them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "combat/TQ_WaveManager.h"
#include "core/TQ_API.h"
#include "core/TQ_GamePlayManager.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneSystem.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleManager.h"
#include "support/RunGameBinary.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr::test {
namespace {

TEST(Level1, AScriptedDriveIntoTheWallWearsArmorThenHealthUntilTheGameIsLost) {
  std::string pattern = (std::filesystem::temp_directory_path() / "rr-level1-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dataDir = pattern;
  Resources::SetContentDirectory(std::string(RR_SOURCE_DIR) + "/content");
  Prefs::Open(dataDir);
  Prefs::SetInt("Currency", 7);
  Log::StartCapture();
  constexpr float kFrame = 1.0f / 60.0f;
  {
    Engine engine;
    PhysicsSystem::Install(engine);
    ASSERT_TRUE(Scenes::System().LoadNow("Level1"));
    engine.RunFrame(kFrame);
    ASSERT_TRUE(Log::Contains("Spawned Player"));
    TQ_GamePlayManager* manager = TQ_GamePlayManager::Instance();
    ASSERT_NE(manager, nullptr);
    Handle<TQ_PlayerManager> vehicle = manager->playerVehicle;
    ASSERT_TRUE(vehicle);
    VehicleManager& package = VehicleManager::Instance();

    // Ram the north wall, back off, ram again.
    bool reversing = false;
    Handle<Node> car = &vehicle->GetNode();
    package.SetPlayerInputSource([&]() {
      DrivingInput in;
      Node* n = car.Get();
      if (!n) return in;
      float z = n->Position().z;
      if (!reversing && z > 36.0f && vehicle->speed < 2.0f) reversing = true;
      if (reversing && z < 16.0f) reversing = false;
      (reversing ? in.brake : in.throttle) = 1.0f;
      return in;
    });

    // Only the wall: the level's zombies would strike the vehicle and be run down on the way.
    if (Component* waves = engine.FindFirst<TQ_WaveManager>()) waves->SetEnabled(false);
    manager->StartGame();
    for (int i = 0; i < 170; ++i) engine.RunFrame(kFrame);
    EXPECT_FALSE(Log::Contains("Started Game")) << "the count-down lasts countDown seconds";
    EXPECT_EQ(package.PlayerVehicle(), nullptr);
    for (int i = 0; i < 20; ++i) engine.RunFrame(kFrame);
    ASSERT_TRUE(Log::Contains("Started Game"));
    EXPECT_EQ(package.PlayerVehicle(), vehicle->GetNode().Get<VehicleController>());

    vehicle->currentScore = 25.0f;  // what killed enemies would have paid
    const float startHp = vehicle->hp;
    float armorWhenHealthFirstFell = -1.0f;
    int frames = 0;
    for (; frames < 60 * 600 && !vehicle->died; ++frames) {
      engine.RunFrame(kFrame);
      if (armorWhenHealthFirstFell < 0.0f && vehicle->hp < startHp) armorWhenHealthFirstFell = vehicle->armor;
    }
    ASSERT_TRUE(vehicle->died) << "after " << frames << " frames: hp " << vehicle->hp << ", armor " << vehicle->armor;
    EXPECT_FLOAT_EQ(armorWhenHealthFirstFell, 0.0f) << "the armor goes first";
    EXPECT_EQ(Log::Count("Finished Game With Fail"), 1);
    EXPECT_EQ(package.PlayerVehicle(), nullptr) << "deregistered";
    EXPECT_EQ(TQ_API::GetCurrency(), 32);
    engine.RunFrame(kFrame);
    EXPECT_NE(vehicle->GetNode().Find("VehicleExplosion"), nullptr);
    std::printf("destroyed after %.1f s of driving\n", frames * kFrame);
  }
  Log::StopCapture();
  Prefs::Close();
  EXPECT_EQ(RunGame("prefs get Currency --data-dir " + dataDir.string()), "32\n");
  std::filesystem::remove_all(dataDir);
}

}  // namespace
}  // namespace rr::test
