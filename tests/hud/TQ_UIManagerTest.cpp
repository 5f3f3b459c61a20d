/*
 * Drives the level HUD through a small scene written as JSON, with a real gameplay manager and
 * wave manager beside it. Load brings the scene up and fetches the three components. Tests then
 * press the HUD's methods, raise the managers' static events or change the vehicle, and read the
 * outcome back from panels, labels and sliders by node path. Spawned and Kill stand in for the
 * fighting: one fills the wave manager's counts, the other pays the vehicle and reports the death.
 * Prefs that choose the wave have to be set before Load.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demo/AutoStart.h"
#include "../core/GameContentFixture.h"
#include "combat/TQ_Enemy.h"
#include "combat/TQ_WaveManager.h"
#include "core/TQ_GamePlayManager.h"
#include "hud/TQ_UIManager.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr::test {
namespace {

// A level with a gameplay manager, a wave manager and a HUD whose panels hold bare widgets.
constexpr const char* kLevel = R"({"format":1,"nodes":[
  {"name":"Manager","components":[{"type":"TQ_GamePlayManager","spawnPoint":"Spawn","countDown":1}]},
  {"name":"Spawn"},
  {"name":"Waves","components":[{"type":"TQ_WaveManager"}]},
  {"name":"Hud","components":[{"type":"TQ_UIManager",
     "entrance":"Hud/Entrance","gamePlay":"Hud/GamePlay","gameOver":"Hud/GameOver","waveOver":"Hud/WaveOver",
     "options":"Hud/Options","countDown":"Hud/CountDown",
     "waveTexts":["Hud/Entrance/Wave","Hud/GamePlay/Wave"],
     "killedZombiesTexts":["Hud/GameOver/Killed","Hud/WaveOver/Killed"],
     "earnedCoinsTexts":["Hud/GameOver/Earned","Hud/WaveOver/Earned"],
     "earnedWaveCoinsTexts":["Hud/GameOver/Bonus","Hud/WaveOver/Bonus"],
     "currentCoinsTexts":["Hud/GamePlay/Coins"],
     "enemySliders":["Hud/GamePlay/E0","Hud/GamePlay/E1","Hud/GamePlay/E2"],
     "hpSlider":"Hud/GamePlay/Hp","armorSlider":"Hud/GamePlay/Armor"}],
   "children":[
     {"name":"Entrance","children":[{"name":"Wave","components":[{"type":"TextLabel"}]}]},
     {"name":"GamePlay","active":false,"children":[
       {"name":"Wave","components":[{"type":"TextLabel"}]},
       {"name":"Coins","components":[{"type":"TextLabel","text":"0"}]},
       {"name":"Hp","components":[{"type":"Slider"}]},
       {"name":"Armor","components":[{"type":"Slider"}]},
       {"name":"E0","components":[{"type":"Slider"}],"children":[{"name":"Label","components":[{"type":"TextLabel"}]}]},
       {"name":"E1","components":[{"type":"Slider"}],"children":[{"name":"Label","components":[{"type":"TextLabel"}]}]},
       {"name":"E2","components":[{"type":"Slider"}],"children":[{"name":"Label","components":[{"type":"TextLabel"}]}]}]},
     {"name":"GameOver","active":false,"children":[
       {"name":"Killed","components":[{"type":"TextLabel"}]},{"name":"Earned","components":[{"type":"TextLabel"}]},
       {"name":"Bonus","components":[{"type":"TextLabel"}]}]},
     {"name":"WaveOver","active":false,"children":[
       {"name":"Killed","components":[{"type":"TextLabel"}]},{"name":"Earned","components":[{"type":"TextLabel"}]},
       {"name":"Bonus","components":[{"type":"TextLabel"}]}]},
     {"name":"Options","active":false},
     {"name":"CountDown","active":false}]}]})";

// Keeps raw pointers to the scene's components, which hold only until the scene is loaded again.
// The nodes made by Kill are owned here, so the enemies passed to the wave manager stay alive for
// the whole test.
struct Hud : GameContentFixture {
  TQ_UIManager* hud = nullptr;
  TQ_WaveManager* waves = nullptr;
  TQ_GamePlayManager* manager = nullptr;
  std::vector<std::shared_ptr<Node>> enemies;  // kept out of the scene: only their names and points count

  // Only writes the content files. Loading is left to each test, which can set its prefs first.
  void SetUp() override {
    GameContentFixture::SetUp();
    WriteWaves(6);
    content.Write("build.json", R"({"format":1,"scenes":["Level"]})");
    content.Write("scenes/Level.json", kLevel);
  }
  void Load() {
    ASSERT_TRUE(Scenes::System().LoadNow("Level"));
    // The vehicle spawns during this frame, and the assertion on playerVehicle below depends on
    // it.
    engine.RunFrame(1.0f / 60.0f);
    hud = engine.FindFirst<TQ_UIManager>();
    waves = TQ_WaveManager::Instance();
    manager = TQ_GamePlayManager::Instance();
    ASSERT_TRUE(hud && waves && manager && manager->playerVehicle);
  }
  // The path must name a node of the level above, since the result is dereferenced at once.
  Node& N(const std::string& path) { return *engine.ActiveScene()->Find(path); }
  std::string Text(const std::string& path) { return N(path).Get<TextLabel>()->text; }
  Slider& S(const std::string& path) { return *N(path).Get<Slider>(); }
  bool Shown(const std::string& path) { return N(path).ActiveSelf(); }
  // Lists the shown panels in this fixed order, whatever order they were opened in. Adding 4 skips
  // the "Hud/" prefix. The count-down display is not among them, so tests check it separately.
  std::vector<std::string> Panels() {
    std::vector<std::string> out;
    for (const char* p : {"Hud/Entrance", "Hud/GamePlay", "Hud/GameOver", "Hud/WaveOver", "Hud/Options"})
      if (Shown(p)) out.push_back(p + 4);
    return out;
  }
  // A wave of the given names and amounts, as the wave manager's spawn leaves it.
  void Spawned(std::vector<std::pair<std::string, int>> counts) {
    waves->data.clear();
    for (auto& [name, amount] : counts) {
      waves->data.push_back({name, amount});
      waves->totalEnemies += amount;
    }
    // Raised last, because the HUD builds its counters from the wave manager's data when this
    // event arrives.
    TQ_WaveManager::OnEnemySpawned.Raise(nullptr);
  }
  // An enemy of that name dies: it pays the vehicle, then reports to the wave manager.
  void Kill(const std::string& name, int points) {
    auto node = Node::Make(name);
    TQ_Enemy& e = node->Add<TQ_Enemy>();
    e.enemyName = name;
    e.points = points;
    enemies.push_back(node);
    // The score has to change before the death is reported: the last kill ends the game at once,
    // and the finish figures must already include its points.
    manager->playerVehicle->ChangeScore(points);
    waves->EnemyKiled(&e);
  }
};

// The stored index counts from zero and the label from one, so index 4 reads Wave 5.
TEST_F(Hud, OpensTheEntranceAndShowsTheCurrentWave) {
  Prefs::SetInt("NextWaveIndex", 4);
  Prefs::SetInt("SelectedWaveIndex", 4);
  Load();
  EXPECT_EQ(Panels(), std::vector<std::string>{"Entrance"});
  EXPECT_EQ(Text("Hud/Entrance/Wave"), "Wave 5");
  EXPECT_EQ(Text("Hud/GamePlay/Wave"), "Wave 5");
}

TEST_F(Hud, BarsTakeTheirFullLengthAtSpawnAndFollowTheVehicle) {
  Load();
  EXPECT_EQ(S("Hud/GamePlay/Hp").MaxValue(), 100.0f);
  EXPECT_EQ(S("Hud/GamePlay/Armor").MaxValue(), 10.0f);
  Node& other = engine.CreateNode("Other");
  auto& spawned = other.Add<TQ_PlayerManager>();
  // The full lengths drop the fraction, 50.7 to 50 and 9.99 to 9, while the current values below
  // keep theirs, as 3.5 shows.
  spawned.hp = 50.7f;
  spawned.armor = 9.99f;
  // Raising the event by hand makes the HUD follow this vehicle in place of the one the level
  // spawned.
  TQ_GamePlayManager::OnPlayerSpawned.Raise(&spawned);
  EXPECT_EQ(S("Hud/GamePlay/Hp").MaxValue(), 50.0f);
  EXPECT_EQ(S("Hud/GamePlay/Armor").MaxValue(), 9.0f);
  EXPECT_EQ(hud->PlayerVehicle(), &spawned);
  spawned.hp = 20.0f;
  spawned.armor = 3.5f;
  // The bars read the vehicle once a frame, so the new values only show after this one.
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(S("Hud/GamePlay/Hp").Value(), 20.0f);
  EXPECT_EQ(S("Hud/GamePlay/Armor").Value(), 3.5f);
}

TEST_F(Hud, StartShowsTheGamePanelAndTheCountDown) {
  Load();
  hud->StartGame();
  EXPECT_EQ(Panels(), std::vector<std::string>{"GamePlay"});
  EXPECT_TRUE(Shown("Hud/CountDown"));
  EXPECT_EQ(Log::Count("Started Count Down"), 1);
  // Pressed again while the game panel shows: no panel changes, the count-down starts again.
  hud->PauseGame();
  hud->StartGame();
  EXPECT_EQ(Panels(), (std::vector<std::string>{"GamePlay", "Options"}));
  EXPECT_EQ(Log::Count("Started Count Down"), 2);
}

TEST_F(Hud, TheCountDownOnlyShowsItsDisplayAndAutostartPressesStartLikeAPlayer) {
  Load();
  manager->StartGame();
  EXPECT_EQ(Panels(), std::vector<std::string>{"Entrance"}) << "panels change with the buttons, not the event";
  EXPECT_TRUE(Shown("Hud/CountDown"));

  // A fresh load undoes the count-down begun above, so what follows comes from the autostart
  // alone.
  ASSERT_TRUE(Scenes::System().LoadNow("Level"));
  AutoStart::Install(engine);
  engine.RunFrame(1.0f / 60.0f);  // the vehicle spawns
  engine.RunFrame(1.0f / 60.0f);  // START is pressed
  // Looked up again because the reload replaced the HUD that Load had found.
  hud = engine.FindFirst<TQ_UIManager>();
  EXPECT_EQ(Panels(), std::vector<std::string>{"GamePlay"});
  EXPECT_TRUE(Shown("Hud/CountDown"));
  EXPECT_TRUE(Log::Contains("Started Count Down"));
}

// Sliders are handed out in the order of the wave's names, and the third stays hidden because
// there are only two names.
TEST_F(Hud, CountersShowEachNameAndFallWithEachKill) {
  Load();
  hud->StartGame();
  Spawned({{"Walker", 3}, {"Brute", 1}});
  EXPECT_TRUE(Shown("Hud/GamePlay/E0"));
  EXPECT_TRUE(Shown("Hud/GamePlay/E1"));
  EXPECT_FALSE(Shown("Hud/GamePlay/E2"));
  EXPECT_EQ(Text("Hud/GamePlay/E0/Label"), "Walker: 3");
  EXPECT_EQ(Text("Hud/GamePlay/E1/Label"), "Brute: 1");
  EXPECT_EQ(S("Hud/GamePlay/E0").MaxValue(), 3.0f);
  EXPECT_EQ(S("Hud/GamePlay/E0").Value(), 3.0f);
  // A kill lowers only the counter with the enemy's own name, and the coins label shows the
  // running score, 10 and then 10 + 25.
  Kill("Walker", 10);
  EXPECT_EQ(Text("Hud/GamePlay/E0/Label"), "Walker: 2");
  EXPECT_EQ(S("Hud/GamePlay/E0").Value(), 2.0f);
  EXPECT_EQ(Text("Hud/GamePlay/E1/Label"), "Brute: 1");
  EXPECT_EQ(Text("Hud/GamePlay/Coins"), "10");
  // A counter that reaches zero keeps its text. Two walkers are still alive, so the game goes on.
  Kill("Brute", 25);
  EXPECT_EQ(Text("Hud/GamePlay/E1/Label"), "Brute: 0");
  EXPECT_EQ(Text("Hud/GamePlay/Coins"), "35");
}

TEST_F(Hud, ASuccessShowsTheWaveOverPanelWithTheFinishFigures) {
  Prefs::SetInt("NextWaveIndex", 1);
  Prefs::SetInt("SelectedWaveIndex", 1);
  Load();
  hud->StartGame();
  Spawned({{"Walker", 2}});
  Kill("Walker", 10);
  // The second of two kills clears the wave, which ends the game without another frame being run.
  // Earned is 10 + 15, with the bonus kept apart.
  Kill("Walker", 15);
  EXPECT_EQ(Panels(), std::vector<std::string>{"WaveOver"});
  EXPECT_EQ(Text("Hud/WaveOver/Killed"), "2");
  EXPECT_EQ(Text("Hud/WaveOver/Earned"), "25");
  EXPECT_EQ(Text("Hud/WaveOver/Bonus"), "200");  // wave 1's bonus
  EXPECT_EQ(Text("Hud/GameOver/Bonus"), "200");  // every label of the list is written
}

// Three of the four walkers are left when the vehicle dies, so the game ends as a loss. The kill
// and its points still count.
TEST_F(Hud, AFailureShowsTheGameOverPanelWithNoBonus) {
  Load();
  hud->StartGame();
  Spawned({{"Walker", 4}});
  Kill("Walker", 10);
  // Far more than the vehicle's 100 health, so one call wrecks it.
  manager->playerVehicle->ChangeHP(-1000.0f);
  EXPECT_EQ(Panels(), std::vector<std::string>{"GameOver"});
  EXPECT_EQ(Text("Hud/GameOver/Killed"), "1");
  EXPECT_EQ(Text("Hud/GameOver/Earned"), "10");
  EXPECT_EQ(Text("Hud/GameOver/Bonus"), "0");
}

// The options panel and the time scale must change together: 0 stops game time while the panel is
// shown, and 1 brings it back.
TEST_F(Hud, PausingTwiceShowsAndHidesTheOptionsAndTogglesThePauseTwice) {
  Load();
  hud->StartGame();
  hud->PauseGame();
  EXPECT_TRUE(Shown("Hud/Options"));
  EXPECT_TRUE(Shown("Hud/GamePlay"));
  EXPECT_EQ(Time::Scale(), 0.0f);
  hud->PauseGame();
  EXPECT_FALSE(Shown("Hud/Options"));
  EXPECT_EQ(Time::Scale(), 1.0f);
  EXPECT_EQ(Log::Count("Paused Game True"), 1);
  EXPECT_EQ(Log::Count("Paused Game False"), 1);
}

// Opening a panel hides the others, but only if the asked one was hidden. The entrance is already
// up, so the options stay over it, while opening the game over panel clears both.
TEST_F(Hud, OpenMenuLeavesAShownPanelAlone) {
  Load();
  hud->PauseGame();  // the options panel over the entrance
  hud->OpenMenu(&N("Hud/Entrance"));
  EXPECT_EQ(Panels(), (std::vector<std::string>{"Entrance", "Options"}));
  hud->OpenMenu(&N("Hud/GameOver"));
  EXPECT_EQ(Panels(), std::vector<std::string>{"GameOver"});
}

// The first three names still get their sliders, the fourth is left out, and the message appears
// once for the wave.
TEST_F(Hud, TooFewEnemySlidersSaysWhatToAdd) {
  Load();
  Spawned({{"A", 1}, {"B", 1}, {"C", 1}, {"D", 2}});
  EXPECT_EQ(Text("Hud/GamePlay/E2/Label"), "C: 1");
  EXPECT_EQ(Log::Count("TQ_UIManager on 'Hud': the wave has 4 enemy names but only 3 enemySliders: add sliders to the HUD."), 1);
}

TEST_F(Hud, LeavesEveryEventWhenDisabled) {
  Load();
  // Counts are taken before and after, because the scene's other components may listen to the same
  // events. Exactly one listener must go from each.
  size_t counts[] = {TQ_GamePlayManager::OnPlayerSpawned.Count(), TQ_GamePlayManager::OnCountDownStarted.Count(),
                     TQ_GamePlayManager::OnGameFinished.Count(), TQ_WaveManager::OnEnemySpawned.Count(),
                     TQ_WaveManager::OnEnemyKilled.Count()};
  hud->SetEnabled(false);
  EXPECT_EQ(TQ_GamePlayManager::OnPlayerSpawned.Count(), counts[0] - 1);
  EXPECT_EQ(TQ_GamePlayManager::OnCountDownStarted.Count(), counts[1] - 1);
  EXPECT_EQ(TQ_GamePlayManager::OnGameFinished.Count(), counts[2] - 1);
  EXPECT_EQ(TQ_WaveManager::OnEnemySpawned.Count(), counts[3] - 1);
  EXPECT_EQ(TQ_WaveManager::OnEnemyKilled.Count(), counts[4] - 1);
}

}  // namespace
}  // namespace rr::test
