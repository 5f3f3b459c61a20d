/*
 * Plays whole levels through TQ_GamePlayManager and checks the events, log lines, stored progress
 * and scene changes that result. The fixture writes a small set of scenes and connects a handler
 * to each of the manager's events; the handlers append to one journal, so a single comparison
 * proves both content and order. Tests call StartLevel() first, which loads the scene and runs the
 * frame that spawns the vehicle, then drive the manager and step the engine by fixed frames.
 * Preferences and asset files that affect spawning must be written before StartLevel().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameContentFixture.h"
#include "core/TQ_API.h"
#include "core/TQ_GamePlayManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/engine/Time.h"
#include "platform/scene/SceneSystem.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleManager.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr::test {
namespace {

// Adds three scenes and an event journal to the base content. The handlers capture this fixture,
// so the connections must never outlive the journal they write to.
class GamePlay : public GameContentFixture {
 protected:
  void SetUp() override {
    // The base goes first: it writes the Car template and the three-wave list that the scenes here
    // rely on.
    GameContentFixture::SetUp();
    content.Write("build.json", R"({"format":1,"scenes":["Boot","Garage","Level"]})");
    content.Write("scenes/Boot.json", R"({"format":1,"nodes":[]})");
    content.Write("scenes/Garage.json", R"({"format":1,"nodes":[]})");
    content.Write("scenes/Level.json", R"({"format":1,"nodes":[
        {"name":"Manager","components":[{"type":"TQ_GamePlayManager","spawnPoint":"Spawn","countDown":2}]},
        {"name":"Spawn","position":[4,1,-3],"rotation":[0,90,0]}]})");
    // Every event writes one journal line, as the HUD, camera and wave manager would hear it.
    connections.emplace_back(TQ_GamePlayManager::OnPlayerSpawned, [this](TQ_PlayerManager* p) {
      // A null vehicle is journalled as "nobody", so a failed spawn shows up as a mismatch instead
      // of a crash.
      journal.push_back(std::string("spawned ") + (p ? p->GetNode().Name() : "nobody"));
    });
    connections.emplace_back(TQ_GamePlayManager::OnCountDownStarted, [this] { journal.push_back("count-down"); });
    connections.emplace_back(TQ_GamePlayManager::OnGameStarted, [this] { journal.push_back("started"); });
    connections.emplace_back(TQ_GamePlayManager::OnGameFinished, [this](bool success, int player, int wave) {
      // The balance is read inside the handler, so the line proves that the coins were already
      // paid when the event was raised.
      journal.push_back("finished " + std::to_string(success) + " " + std::to_string(player) + " " + std::to_string(wave) +
                        " coins " + std::to_string(TQ_API::GetCurrency()));
    });
    connections.emplace_back(TQ_GamePlayManager::OnGamePaused,
                             [this](bool state) { journal.push_back(std::string("paused ") + (state ? "1" : "0")); });
  }
  void TearDown() override {
    // Disconnect before the rest is taken down, so that no event raised meanwhile reaches the
    // journal. The listener's pause state is static and would otherwise carry over into the next
    // test when one ends paused.
    connections.clear();
    AudioListener::Reset();
    GameContentFixture::TearDown();
  }

  // Loads the level and runs its first frame (the vehicle spawns).
  TQ_GamePlayManager& StartLevel() {
    // EXPECT rather than ASSERT, because the fatal macros only compile in functions returning
    // void. The returned reference is valid until the next scene load destroys the manager.
    EXPECT_TRUE(Scenes::System().LoadNow("Level"));
    engine.RunFrame(kFrame);
    TQ_GamePlayManager* m = TQ_GamePlayManager::Instance();
    EXPECT_NE(m, nullptr);
    return *m;
  }
  void RunSeconds(float seconds) {
    // Adding 0.5 rounds to the nearest whole frame, so float error cannot drop one: 0.9 s gives 54
    // frames and 2.1 s gives 126.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) engine.RunFrame(kFrame);
  }
  static constexpr float kFrame = 1.0f / 60.0f;

  std::vector<std::string> journal;
  // Lets connections to events with different argument lists share one vector. The
  // shared_ptr<void> hides the type but keeps the deleter of the concrete ScopedConnection, so
  // clearing the vector still disconnects properly.
  struct AnyConnection {
    template <class... A, class F>
    AnyConnection(Event<A...>& e, F f) : holder(std::make_shared<ScopedConnection<A...>>(e, std::function<void(A...)>(f))) {}
    std::shared_ptr<void> holder;
  };
  // Declared after the journal, so it is destroyed before it.
  std::vector<AnyConnection> connections;
};

using J = std::vector<std::string>;

// The count-down is 2 s: 1.0 s runs before the pause, the 5 s while paused add nothing, 0.9 s more
// makes 1.9 s and the last 0.2 s crosses the limit.
TEST_F(GamePlay, AWholeGameRaisesTheEventsInOrderAndAPauseHoldsTheCountDown) {
  TQ_GamePlayManager& manager = StartLevel();
  EXPECT_EQ(journal, (J{"spawned Car"}));
  ASSERT_TRUE(manager.playerVehicle);
  Node& car = manager.playerVehicle->GetNode();
  EXPECT_NEAR(car.Position().x, 4.0f, 1e-4f);
  EXPECT_NEAR(car.Position().z, -3.0f, 1e-4f);
  EXPECT_NEAR(car.EulerAngles().y, 90.0f, 1e-3f);
  EXPECT_TRUE(car.HasTag("Player"));
  VehicleController* controller = car.Get<VehicleController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_FALSE(controller->Controllable());
  EXPECT_FALSE(controller->EngineRunning());
  EXPECT_FALSE(controller->LowBeam()) << "a day level";
  EXPECT_EQ(VehicleManager::Instance().PlayerVehicle(), nullptr) << "not the player's before the count-down";
  EXPECT_EQ(car.Find("Wheel")->Layer(), 4) << "wheels go on the wheel-collider layer";

  manager.StartGame();
  EXPECT_EQ(journal.back(), "count-down");
  RunSeconds(1.0f);
  manager.PauseGame(true);
  RunSeconds(5.0f);
  EXPECT_EQ(journal.back(), "paused 1") << "the count-down is held while paused";
  // The same argument again resumes the game, since each call flips the state.
  manager.PauseGame(true);
  RunSeconds(0.9f);
  EXPECT_EQ(journal.back(), "paused 0");
  EXPECT_EQ(VehicleManager::Instance().PlayerVehicle(), nullptr);
  RunSeconds(0.2f);
  EXPECT_EQ(journal.back(), "started");
  EXPECT_EQ(VehicleManager::Instance().PlayerVehicle(), controller);
  EXPECT_TRUE(controller->Controllable());
  EXPECT_TRUE(controller->EngineRunning());

  // The score is truncated to 12. With the 5 coins added next and the bonus of 100 for wave 0, the
  // balance ends at 5 + 12 + 100 = 117.
  manager.playerVehicle->currentScore = 12.9f;
  TQ_API::AddCurrency(5);
  manager.FinishGame(true);
  EXPECT_EQ(journal, (J{"spawned Car", "count-down", "paused 1", "paused 0", "started", "finished 1 12 100 coins 117"}));
  EXPECT_EQ(TQ_API::GetCurrency(), 117);
  EXPECT_EQ(TQ_API::GetLatestWave(), 1) << "the next wave is open and current";
  EXPECT_EQ(VehicleManager::Instance().PlayerVehicle(), nullptr) << "deregistered at the finish";

  std::vector<std::string> lines;
  for (auto& l : Log::Captured())
    if (l.level == LogLevel::Info) lines.push_back(l.text);
  // Both pause lines say True although the second call resumed: the log shows the argument, while
  // the journal shows the resulting state.
  EXPECT_EQ(lines, (J{"Loaded scene Level", "Spawned Player", "Started Count Down", "Paused Game True", "Paused Game True", "Started Game",
                      "Finished Game With Success", "Next wave is: 1"}));
}

TEST_F(GamePlay, ANightLevelSwitchesTheLowBeamsOnAndTheStoredVehicleIsSpawned) {
  content.Write("templates/Van.json", R"({"format":1,"node":{"name":"Van","components":[
      {"type":"RigidBody","useGravity":false},{"type":"VehicleController","lowBeamHeadlights":["Lamp"]},
      {"type":"TQ_PlayerManager"}],"children":[{"name":"Lamp","active":false},
      {"name":"Wheel","components":[{"type":"WheelCollider"}]}]}})");
  content.Write("assets/TQ_PlayerVehicles.json", R"({"format":1,"type":"TQ_PlayerVehicles","playerVehicles":[
      {"vehicle":"template:Car"},{"vehicle":"template:Van"}]})");
  content.Write("scenes/Level.json", R"({"format":1,"nodes":[
      {"name":"Manager","components":[{"type":"TQ_GamePlayManager","spawnPoint":"Spawn","isNight":true}]},
      {"name":"Spawn"}]})");
  // Set before the level starts, because the spawn in the first frame reads it; index 1 picks the
  // Van.
  Prefs::SetInt("SelectedPlayerVehicleIndex", 1);
  TQ_GamePlayManager& manager = StartLevel();
  EXPECT_EQ(journal, (J{"spawned Van"}));
  Node& van = manager.playerVehicle->GetNode();
  EXPECT_TRUE(van.Get<VehicleController>()->LowBeam());
  EXPECT_TRUE(van.Find("Lamp")->ActiveSelf());
}

TEST_F(GamePlay, AVehicleIndexOutsideTheListSpawnsTheFirstVehicleAndKeepsTheStoredValue) {
  // With one vehicle listed only index 0 is valid, so 3 and -1 test both sides of the range.
  for (int stored : {3, -1}) {
    // Each pass needs its own capture, as the error count below is per stored value.
    Log::StartCapture();
    Prefs::SetInt("SelectedPlayerVehicleIndex", stored);
    journal.clear();
    TQ_GamePlayManager& manager = StartLevel();
    ASSERT_TRUE(manager.playerVehicle) << stored;
    EXPECT_EQ(journal, (J{"spawned Car"})) << "the HUD learns the vehicle and shows its entrance";
    EXPECT_EQ(Prefs::GetInt("SelectedPlayerVehicleIndex"), stored);
    int errors = 0;
    for (auto& l : Log::Captured()) errors += l.level == LogLevel::Error;
    EXPECT_EQ(errors, 1) << stored;
    EXPECT_TRUE(Log::Contains("\"SelectedPlayerVehicleIndex\" is " + std::to_string(stored) +
                              " but 1 vehicles are listed; spawning the first one."));
  }
}

TEST_F(GamePlay, AHugeScoreBecomesCoinsTruncatedAndHeldToTheIntegerRange) {
  TQ_GamePlayManager& manager = StartLevel();
  Prefs::SetInt("Currency", 100);
  // Far above the int range, so the points are held at 2147483647; adding them to the 100 coins
  // already stored must also stop there instead of wrapping.
  manager.playerVehicle->currentScore = 1e12f;
  manager.FinishGame(false);
  EXPECT_EQ(journal.back(), "finished 0 2147483647 0 coins 2147483647");
}

TEST_F(GamePlay, AFailurePaysOnlyTheVehiclesPointsAndClearsNothing) {
  TQ_GamePlayManager& manager = StartLevel();
  manager.playerVehicle->currentScore = 40.0f;
  manager.FinishGame(false);
  // The wave part is 0 although wave 0 carries a bonus of 100, so only the 40 points are paid.
  EXPECT_EQ(journal.back(), "finished 0 40 0 coins 40");
  EXPECT_FALSE(Prefs::HasKey("NextWaveIndex"));
  EXPECT_EQ(TQ_API::GetLatestWave(), 0);
  EXPECT_TRUE(Log::Contains("Finished Game With Fail"));
  EXPECT_TRUE(Log::Contains("Next wave is: 0"));
}

TEST_F(GamePlay, NextGameLoadsTheCurrentWavesSceneOnlyBeforeTheLastWave) {
  struct Case {
    int wavePlayed;
    bool loads;
    const char* nextLine;
  };
  // Three waves: after wave 0 the current wave is 1 (loads); after wave 1 it is 2, the last
  // (nothing); after the last wave it stays 2 (nothing).
  const Case cases[] = {{0, true, "Next wave is: 1"}, {1, false, "Next wave is: 2"}, {2, false, "Next wave is: 2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wavePlayed);
    // The frontier has to be stored before SetWave, which limits the selection to it; in the other
    // order wave 2 could not be selected.
    Prefs::SetInt("NextWaveIndex", c.wavePlayed);
    TQ_API::SetWave(c.wavePlayed);
    TQ_GamePlayManager& manager = StartLevel();
    // Starts a new capture so that "Loading Next Game" from the first case cannot satisfy the
    // later ones, which expect no load.
    Log::StartCapture();
    manager.FinishGame(true);
    EXPECT_TRUE(Log::Contains(c.nextLine));
    // The handle empties when the old scene is destroyed, which tells a real reload from a scene
    // left in place.
    Handle<TQ_GamePlayManager> before = &manager;
    manager.NextGame();
    EXPECT_EQ(Log::Contains("Loading Next Game"), c.loads);
    engine.RunFrame(kFrame);
    EXPECT_EQ(!before, c.loads) << "a load replaces the scene at the next frame";
  }
}

TEST_F(GamePlay, RestartReloadsTheLevelAndQuitLoadsTheGarage) {
  TQ_GamePlayManager& first = StartLevel();
  Handle<TQ_GamePlayManager> old = &first;
  first.RestartGame();
  EXPECT_TRUE(Log::Contains("Restarting Game"));
  // Scene changes are only requested by the call and happen in the next frame; from here on the
  // reference first is dangling and only the handle may be tested.
  engine.RunFrame(kFrame);
  EXPECT_FALSE(old);
  EXPECT_EQ(Scenes::ActiveName(), "Level");
  TQ_GamePlayManager* second = TQ_GamePlayManager::Instance();
  ASSERT_NE(second, nullptr) << "Instance finds the new scene's manager";
  engine.RunFrame(kFrame);
  // One spawn from StartLevel() and one from the reloaded level.
  EXPECT_EQ(Log::Count("Spawned Player"), 2);
  second->QuitGame();
  EXPECT_TRUE(Log::Contains("Quitting Game"));
  engine.RunFrame(kFrame);
  EXPECT_EQ(Scenes::ActiveName(), "Garage");
  // The Garage scene has no nodes, so there is no manager to find, and the old one must not be
  // returned.
  EXPECT_EQ(TQ_GamePlayManager::Instance(), nullptr);
}

TEST_F(GamePlay, PauseTogglesWhateverItsArgumentAndANewLevelRunsAgain) {
  content.Write("assets/TQ_Settings.json", R"({"format":1,"type":"TQ_Settings","timeScale":0.75})");
  TQ_GamePlayManager& manager = StartLevel();
  EXPECT_FLOAT_EQ(Time::Scale(), 0.75f);
  // Passing false to a running game still pauses it; resuming must bring back the configured 0.75,
  // not 1.
  manager.PauseGame(false);
  EXPECT_FLOAT_EQ(Time::Scale(), 0.0f);
  EXPECT_TRUE(AudioListener::Paused());
  EXPECT_TRUE(Log::Contains("Paused Game False"));
  EXPECT_EQ(journal.back(), "paused 1");
  manager.PauseGame(false);
  EXPECT_FLOAT_EQ(Time::Scale(), 0.75f);
  EXPECT_FALSE(AudioListener::Paused());
  EXPECT_EQ(journal.back(), "paused 0");

  manager.PauseGame(true);  // leave the level while paused
  manager.RestartGame();
  // The requested load still goes through while the time scale is 0.
  engine.RunFrame(kFrame);
  EXPECT_FLOAT_EQ(Time::Scale(), 0.75f) << "the new level's manager resets the time scale";
  EXPECT_FALSE(AudioListener::Paused());
}

// Raises all five events with nobody connected; 2.1 s is just enough to pass the 2 s count-down,
// so the start event is included.
TEST_F(GamePlay, EventsWithNoHandlersDoNothing) {
  connections.clear();
  TQ_GamePlayManager& manager = StartLevel();
  manager.StartGame();
  RunSeconds(2.1f);
  manager.PauseGame(true);
  manager.FinishGame(false);
  EXPECT_TRUE(Log::Contains("Started Game"));
}

}  // namespace
}  // namespace rr::test
