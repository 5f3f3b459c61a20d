#include <gtest/gtest.h>

#include "flow/GamePauseMenu.h"
#include "garage/TQ_MainMenuManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Node.h"
#include "platform/vehicles/VehicleController.h"
#include "support/ShippedLevel.h"

namespace rr::test {
namespace {

// The vehicles whose engine sound plays, by name.
std::vector<std::string> RunningEngines(Engine& engine) {
  std::vector<std::string> out;
  for (VehicleController* v : engine.FindAll<VehicleController>(true))
    if (AudioSourceComponent* s = v->engineSound.Get(); s && s->IsPlaying()) out.push_back(v->GetNode().Name());
  return out;
}

// The showroom's vehicles stand with their engines off, as they were spawned: browsing them
// shows each again without starting its engine.
TEST(EngineSound, TheShowroomsVehiclesAreSilent) {
  AudioSystem::Init(true);
  ShippedLevel garage("MainMenu");
  ASSERT_TRUE(garage.Loaded());
  garage.Frames(5);
  TQ_MainMenuManager* menu = garage.engine().FindFirst<TQ_MainMenuManager>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(RunningEngines(garage.engine()), std::vector<std::string>{}) << "the first vehicle shown";
  for (int i = 0; i < 6; ++i) {
    menu->SelectNext();
    garage.Frames(2);
    EXPECT_EQ(RunningEngines(garage.engine()), std::vector<std::string>{}) << "after " << i + 1 << " x next";
  }
}

// In a level the engine sounds from the count-down's end, under the effects level, and falls
// silent when the vehicle is wrecked.
TEST(EngineSound, TheEngineRunsFromTheStartUnderTheEffectsLevel) {
  AudioSystem::Init(true);
  ShippedLevel level("Highway");
  ASSERT_TRUE(level.Loaded());
  level.Frames(5);
  EXPECT_EQ(RunningEngines(level.engine()), std::vector<std::string>{}) << "on the entrance panel";
  ASSERT_TRUE(level.Start());
  level.Frames(2);
  ASSERT_EQ(RunningEngines(level.engine()).size(), 1u);
  TQ_PlayerManager* vehicle = level.Vehicle();
  ASSERT_NE(vehicle, nullptr);
  AudioSourceComponent* engine = vehicle->GetNode().Get<VehicleController>()->engineSound.Get();
  EXPECT_EQ(engine->Group(), MixerGroup::Effects) << "the effects slider governs the engine";
  vehicle->ChangeHP(-vehicle->hp - 1.0f);  // wrecked
  ASSERT_TRUE(Log::Contains("Finished Game With Fail"));
  level.Frames(2);
  EXPECT_EQ(RunningEngines(level.engine()), std::vector<std::string>{}) << "a wreck's engine is dead behind the result panel";
}

// Free drive's pause menu stops game time and leaves the sound alone (the music plays on), but
// the frozen vehicle's engine does not hum on: its sound holds and picks up again on RESUME.
TEST(EngineSound, AFreeDrivePauseHoldsTheEngineAndResumeRunsItOn) {
  AudioSystem::Init(true);
  ShippedLevel level("FreeDriveHighway");
  ASSERT_TRUE(level.Loaded());
  level.Frames(5);
  ASSERT_EQ(RunningEngines(level.engine()).size(), 1u) << "free drive starts drivable";
  GamePauseMenu* menu = level.engine().FindFirst<GamePauseMenu>();
  ASSERT_NE(menu, nullptr);
  VehicleController* vehicle = level.engine().FindAll<VehicleController>(true)[0];
  AudioSourceComponent* engine = vehicle->engineSound.Get();
  menu->Pause();
  level.Frames(30);
  EXPECT_EQ(RunningEngines(level.engine()), std::vector<std::string>{}) << "the paused level is silent";
  EXPECT_TRUE(engine->IsSounding()) << "held, not stopped";
  EXPECT_FALSE(AudioListener::Paused()) << "the pause menu pauses no other sound";
  menu->ResumeGame();
  level.Frames(2);
  EXPECT_EQ(RunningEngines(level.engine()).size(), 1u);
  EXPECT_TRUE(vehicle->EngineRunning());
  GamePauseMenu::IsPaused = false;
}

}  // namespace
}  // namespace rr::test
