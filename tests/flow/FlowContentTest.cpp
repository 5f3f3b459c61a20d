// The shipped scene flow, as content wires it: the boot scene at build index 0 with its bar and
// the soundtrack, the garage at 1 with Continue, the loading screen, the free-drive levels with
// their vehicle, pause menu and a finish gate that names a level of the build, and the wave
// HUD's pause key on its pause button. A free-drive level plays without an error line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "audio/TQ_SoundtrackManager.h"
#include "core/TQ_PlayerVehicles.h"
#include "flow/ContinueGame.h"
#include "flow/FirstScene.h"
#include "flow/FreeDriveLevel.h"
#include "flow/GameFinish.h"
#include "flow/GameLoading.h"
#include "flow/GamePauseMenu.h"
#include "flow/LoadLevel.h"
#include "flow/PauseButtonKey.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/Button.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr::test {
namespace {

// Runs against the content directory of the source tree instead of written test scenes, so a
// failure here usually means a scene file has to change, not the code. No scene is loaded in
// SetUp; each test loads what it looks at.
class FlowContent : public ::testing::Test {
 protected:
  // The content directory is set before anything is loaded, and the in-memory store keeps a test
  // from depending on preferences left by an earlier run. The log capture starts here, so it also
  // covers the loading of the scenes.
  void SetUp() override {
    Resources::SetContentDirectory(std::string(RR_SOURCE_DIR) + "/content");
    Prefs::OpenInMemory();
    Log::StartCapture();
    PhysicsSystem::Install(engine);
  }
  // levelName and IsPaused are static and outlive the engine of this test; without the reset they
  // would carry over into the next one.
  void TearDown() override {
    Log::StopCapture();
    Prefs::Close();
    LoadLevel::levelName.reset();
    GamePauseMenu::IsPaused = false;
  }
  template <class T>
  T* Only() {
    // A count other than one is reported but does not stop the test: with several the first is
    // returned, with none a null pointer, which is why callers that use the result assert on it
    // first.
    auto all = engine.FindAll<T>(true);
    EXPECT_EQ(all.size(), 1u) << "one component of the type in " << Scenes::ActiveName();
    return all.empty() ? nullptr : all[0];
  }
  static bool InBuild(const std::string& scene) {
    const auto& list = Resources::BuildList();
    return std::find(list.begin(), list.end(), scene) != list.end();
  }
  Engine engine;
};

TEST_F(FlowContent, BuildListOpensWithTheBootScreenAndTheGarage) {
  const auto& list = Resources::BuildList();
  // An assertion, because the entries 0 and 1 are indexed right after it.
  ASSERT_GE(list.size(), 3u);
  EXPECT_EQ(list[0], "Boot");
  EXPECT_EQ(list[1], LoadLevel::kMenuScene);
  EXPECT_TRUE(InBuild(LoadLevel::kLoadingScene));
}

TEST_F(FlowContent, BootSceneHasItsBarAndTheSoundtrackWithADefaultClip) {
  ASSERT_TRUE(Scenes::System().LoadNow("Boot"));
  FirstScene* boot = Only<FirstScene>();
  ASSERT_NE(boot, nullptr);
  EXPECT_TRUE(boot->progressImage);
  TQ_SoundtrackManager* music = Only<TQ_SoundtrackManager>();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->defaultClip);
}

TEST_F(FlowContent, GarageHasContinueAndTheLevelOperations) {
  ASSERT_TRUE(Scenes::System().LoadNow(LoadLevel::kMenuScene));
  ContinueGame* continueGame = Only<ContinueGame>();
  ASSERT_NE(continueGame, nullptr);
  EXPECT_TRUE(continueGame->startButton);
  EXPECT_NE(Only<LoadLevel>(), nullptr);
}

TEST_F(FlowContent, LoadingScreenHasItsIconPanelAndATapTarget) {
  ASSERT_TRUE(Scenes::System().LoadNow(LoadLevel::kLoadingScene));
  GameLoading* loading = Only<GameLoading>();
  ASSERT_NE(loading, nullptr);
  // The hint on the panel tells the player to press SPACE, so the shipped scene has to keep this
  // key.
  EXPECT_EQ(loading->_keyCode, KeyCode::Space);
  ASSERT_TRUE(loading->loadingIcon);
  // Has to end the test when unset, since the panel is dereferenced in the next check.
  ASSERT_TRUE(loading->loadingInfo);
  EXPECT_NE(loading->loadingInfo->Get<Button>(), nullptr) << "a tap on the panel releases the level";
}

TEST_F(FlowContent, FreeDriveLevelsHaveTheirVehiclePauseMenuAndAGateToALevelOfTheBuild) {
  for (const char* scene : {"FreeDriveHighway", "FreeDriveFarm"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(Scenes::System().LoadNow(scene));
    // Half a second of play, so that the level's components have started before they are looked up
    // and errors from their first updates reach the log.
    for (int i = 0; i < 30; ++i) engine.RunFrame(1.0f / 60.0f);
    FreeDriveLevel* level = Only<FreeDriveLevel>();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->Vehicle(), nullptr);
    EXPECT_TRUE(level->camera);
    int tagged = 0;
    // Each comparison adds 0 or 1, so the sum is the number of tagged colliders. One is enough for
    // the gate, which looks at the collider that touches it.
    for (Collider* c : level->Vehicle()->FindAllInChildren<Collider>(true)) tagged += c->GetNode().Tag() == GameFinish::kPlayerTag;
    EXPECT_GT(tagged, 0) << "the gate knows the vehicle by its colliders' tag";
    GamePauseMenu* pause = Only<GamePauseMenu>();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->pauseMenuUi);
    EXPECT_NE(Only<LoadLevel>(), nullptr);
    GameFinish* gate = Only<GameFinish>();
    ASSERT_NE(gate, nullptr);
    // A name outside the build list would leave the player on the loading screen with an error and
    // a way back to the garage only.
    EXPECT_TRUE(InBuild(gate->level)) << gate->level;
    BoxCollider* trigger = gate->GetNode().Get<BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    // The gate acts on TriggerEnter, so its box has to be a trigger and not a solid obstacle.
    EXPECT_TRUE(trigger->isTrigger);
  }
  // The capture holds both levels, their loading and their 30 frames each. Warnings are allowed,
  // errors are not.
  for (const LogLine& line : Log::Captured()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(FlowContent, EveryVehicleOfTheGarageIsKnownToTheFinishGate) {
  TQ_PlayerVehicles* vehicles = TQ_PlayerVehicles::Instance();
  ASSERT_NE(vehicles, nullptr);
  for (auto& v : vehicles->playerVehicles) {
    ASSERT_TRUE(v.vehicle);
    int tagged = 0;
    // The same tag rule as for the free-drive levels, checked here on the garage's vehicle list
    // without loading a scene. A vehicle added to that list without the tag would drive through
    // the gate with no effect.
    for (Collider* c : v.vehicle->GetNode().FindAllInChildren<Collider>(true))
      tagged += c->GetNode().Tag() == GameFinish::kPlayerTag;
    EXPECT_GT(tagged, 0) << v.vehicle->GetNode().Name() << ": tag its body collider's node \"Player\"";
  }
}

TEST_F(FlowContent, WaveHudPauseKeyPressesItsPauseButton) {
  Node* hud = Resources::Template("LevelHud");
  ASSERT_NE(hud, nullptr);
  PauseButtonKey* key = hud->Get<PauseButtonKey>();
  ASSERT_NE(key, nullptr);
  ASSERT_TRUE(key->button);
  // The exact path is compared because a reference to some other button would also count as set,
  // and the key would then press that one. The path begins with the template's own root, as no
  // scene is loaded.
  EXPECT_EQ(key->button->GetNode().Path(), "LevelHud/GamePlay/Pause");
  EXPECT_TRUE(key->pausedPanel);
}

}  // namespace
}  // namespace rr::test
