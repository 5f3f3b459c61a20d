// The last zombie of a wave keeping to the middle of the level, inside the turning circle of a big
// vehicle going round it. In a campaign run (wave 28, Fairground, the War Rig with its plow) the
// autopilot circled one Runner there for eight minutes: the Runner follows the vehicle round and so
// stays in the middle, and every short run out for room ended with it still inside the turning
// circle. Nothing keeps a player from it (open ground next to the spawn point, no stun, no prop):
// here the shipped level, its roster cut to that one Runner, the vehicle and the Runner put where
// the run had them, moving as they were; the wave must be won by the autopilot and by a player's
// plain line (turn in at it, slowing down for the turn, and run it down).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "combat/TQ_Enemy.h"
#include "core/TQ_API.h"
#include "core/TQ_GamePlayManager.h"
#include "core/TQ_Waves.h"
#include "demo/AutoStart.h"
#include "demo/Autopilot.h"
#include "demo/AutopilotBrain.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneSystem.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleManager.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWave = 27;          // wave 28, on the Fairground
constexpr int kWarRig = 4;         // the last vehicle of the list
constexpr float kWithin = 60.0f;   // game seconds a player needs at most; the fault ran for 480

// Where the campaign run had the two while the autopilot went round (every one circled for good).
struct Moment {
  glm::vec3 vehicle, vehicleForward;
  float kmh;
  glm::vec3 runner, runnerForward;
};
const Moment kMoments[] = {
    {{13.267f, -0.066f, -16.260f}, {0.9322f, 0, 0.3620f}, 50, {0.130f, 0, -6.701f}, {0.8021f, 0, -0.5972f}},
    {{17.101f, -0.065f, -7.261f}, {0.6877f, 0, 0.7260f}, 50, {1.340f, 0, -6.043f}, {0.9967f, 0, -0.0814f}},
    {{15.445f, -0.065f, 1.895f}, {0.3056f, 0, 0.9522f}, 52, {1.949f, 0, -5.024f}, {0.8883f, 0, 0.4592f}},
};

glm::quat Facing(glm::vec3 f) { return glm::angleAxis(std::atan2(f.x, f.z), glm::vec3(0, 1, 0)); }

// Who drives: the autopilot, or a player's input from what the player sees.
using Player = std::function<DrivingInput(const Node& vehicle, const Node& runner)>;  // empty: the autopilot

// Plays the moment in the level to the end of the wave; the game seconds it took, or -1 when it
// was lost or still running after kWithin.
float PlayLevel(Engine& engine, const Moment& at, const Player& player) {
  TQ_Waves* waves = TQ_Waves::Instance();
  if (!waves || static_cast<int>(waves->wave.size()) <= kWave) {
    ADD_FAILURE() << "no wave " << kWave + 1 << " in TQ_Waves";
    return -1.0f;
  }
  const std::vector<TQ_WaveUnit> roster = waves->wave[kWave].waveUnit;
  for (TQ_WaveUnit& unit : waves->wave[kWave].waveUnit) unit.amount = unit.name == "Runner" ? 1 : 0;
  Prefs::SetInt(TQ_API::kNextWaveKey, kWave);
  Prefs::SetInt(TQ_API::kSelectedWaveKey, kWave);
  Prefs::SetInt(TQ_API::kSelectedVehicleKey, kWarRig);
  Prefs::SetInt("WarRig_Plow", 1);  // owned, as in the run
  EXPECT_TRUE(Scenes::System().LoadNow(waves->wave[kWave].sceneName));
  float result = -1.0f;
  Node* vehicle = nullptr;
  Node* runner = nullptr;
  int started = -1;
  for (int frame = 0; frame < 60 * 30 + static_cast<int>(kWithin * 60.0f); ++frame) {
    if (player && vehicle && runner)
      if (VehicleManager* manager = VehicleManager::Find()) {
        const DrivingInput in = player(*vehicle, *runner);
        manager->SetPlayerInputSource([in] { return in; });
      }
    engine.RunFrame(kFrame);
    if (started < 0 && Log::Contains("Started Game")) {
      started = frame;
      std::vector<TQ_Enemy*> enemies = engine.FindAll<TQ_Enemy>();
      TQ_PlayerManager* driven = TQ_GamePlayManager::Instance()->playerVehicle.Get();
      EXPECT_EQ(enemies.size(), 1u);
      if (enemies.size() != 1 || !driven) break;
      EXPECT_EQ(driven->GetNode().Name(), "WarRig");
      runner = &enemies[0]->GetNode();
      runner->SetPosition(at.runner);
      runner->SetRotation(Facing(at.runnerForward));
      vehicle = &driven->GetNode();
      vehicle->SetPosition(at.vehicle);
      vehicle->SetRotation(Facing(at.vehicleForward));
      vehicle->Get<RigidBody>()->SetVelocity(glm::normalize(at.vehicleForward) * (at.kmh / 3.6f));
    }
    if (Log::Contains("Finished Game With Success")) {
      result = (frame - started) * kFrame;
      break;
    }
    if (Log::Contains("Finished Game With Fail") || (started >= 0 && (frame - started) * kFrame > kWithin)) break;
  }
  waves->wave[kWave].waveUnit = roster;
  return result;
}

float Play(const Moment& at, const Player& player) {
  Prefs::OpenInMemory();
  Log::StartCapture();
  float result = -1.0f;
  {
    Engine engine;
    PhysicsSystem::Install(engine);
    if (player) AutoStart::Install(engine);
    else Autopilot::Install(engine);
    result = PlayLevel(engine, at, player);
  }
  Log::StopCapture();
  Prefs::Close();
  return result;
}

class AutopilotLastZombie : public ::testing::Test {
 protected:
  void SetUp() override { Resources::SetContentDirectory(std::string(RR_SOURCE_DIR) + "/content"); }
};

TEST_F(AutopilotLastZombie, RunsDownTheOneThatKeepsToTheMiddleOfItsCircle) {
  for (size_t i = 0; i < std::size(kMoments); ++i) EXPECT_GE(Play(kMoments[i], nullptr), 0.0f) << "moment " << i;
}

TEST_F(AutopilotLastZombie, APlayerReachesItToo) {
  // Steers at it, slowing to a crawl while it is far off the nose (the wheels turn further then).
  Player player = [](const Node& vehicle, const Node& runner) {
    DrivingInput in;
    in.throttle = 1.0f;
    const float heading = HeadingTo(vehicle.Forward(), runner.Position() - vehicle.Position());
    in.steer = std::clamp(heading / 25.0f, -1.0f, 1.0f);
    const float kmh = glm::length(vehicle.Get<RigidBody>()->Velocity()) * 3.6f;
    if (std::abs(heading) > 45.0f) {
      in.throttle = kmh < 15.0f ? 0.5f : 0.0f;
      in.brake = kmh > 25.0f ? 1.0f : 0.0f;
    }
    return in;
  };
  for (size_t i = 0; i < std::size(kMoments); ++i) EXPECT_GE(Play(kMoments[i], player), 0.0f) << "moment " << i;
}

}  // namespace
}  // namespace rr::test
