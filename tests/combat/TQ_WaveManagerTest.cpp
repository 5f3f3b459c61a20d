/*
 * Plays whole waves through the wave manager, from a roster written as JSON to the log line that
 * announces success. The fixture writes enemy templates into temporary content and places two
 * trigger boxes as spawn areas. A test then writes its wave list, raises OnGameStarted, and reads
 * the manager's records, totals and score while it damages what was spawned. Every test writes its
 * list before the first frame and lets one frame pass before the event is raised. The signals are
 * static, so handlers that capture a test's locals are removed inside that test.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/CombatFixture.h"
#include "combat/SpawnAreaBounds.h"
#include "platform/physics/BoxCollider.h"
#include "support/TempContent.h"

namespace rr::test {
namespace {

// A level with two spawn areas of different sizes and heights, enemy templates named Walker and
// Brute, and a wave list written per test.
struct Waves : CombatScene {
  TempContent content;
  TQ_WaveManager* waves = nullptr;
  std::vector<BoxCollider*> areas;

  Waves() {
    // A moveSpeed of 0 keeps enemies where they were placed, so positions still hold a frame
    // later. The points differ, 10 and 30, so a score tells which kind died.
    content.Write("templates/Walker.json",
                  R"({"format": 1, "node": {"name": "Walker", "components": [
                       {"type": "TQ_Enemy", "enemyName": "Walker", "points": 10, "moveSpeed": 0}]}})");
    content.Write("templates/Brute.json",
                  R"({"format": 1, "node": {"name": "Brute", "components": [
                       {"type": "TQ_Enemy", "enemyName": "Brute", "points": 30, "moveSpeed": 0}]}})");
    Node& w = engine.CreateNode("Waves");
    waves = &w.Add<TQ_WaveManager>();
    // The footprints lie far apart, x 10 ± 2 against x -30 ± 10, so a position can belong to one
    // area at most. Large hangs at y 6, which would show up if an enemy took its height from the
    // area.
    areas.push_back(&Area("Small", {10, 0, 10}, {4, 1, 4}));
    areas.push_back(&Area("Large", {-30, 6, 0}, {20, 3, 40}));
    for (BoxCollider* a : areas) waves->spawnableAreas.emplace_back(a);
    vehicle->GetNode().SetPosition({0, 0, -500});  // far away: nobody attacks
  }
  BoxCollider& Area(const std::string& name, glm::vec3 at, glm::vec3 size) {
    Node& n = engine.CreateNode(name);
    n.SetPosition(at);
    auto& box = n.Add<BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    box.Refresh();
    return box;
  }
  // units: {template, name, amount}
  void WaveList(const std::vector<std::tuple<std::string, std::string, int>>& units) {
    // Names go into the JSON unescaped, so they must not hold quotes or backslashes. The second,
    // empty wave gives a win on the first one something to open.
    std::string list;
    for (auto& [tmpl, name, amount] : units) {
      if (!list.empty()) list += ",";
      list += R"({"enemy": "template:)" + tmpl + R"(", "name": ")" + name + R"(", "amount": )" +
              std::to_string(amount) + "}";
    }
    content.Write("assets/TQ_Waves.json", R"({"format": 1, "type": "TQ_Waves", "wave": [
      {"waveUnit": [)" + list + R"(], "sceneName": "Level", "waveCompletedPoints": 100},
      {"waveUnit": [], "sceneName": "Level"}]})");
  }
  std::vector<TQ_Enemy*> Spawned() { return engine.FindAll<TQ_Enemy>(); }
  // The first frame lets the manager start up before the event reaches it; the second lets the new
  // enemies start.
  void StartGame() {
    Frames(1);
    TQ_GamePlayManager::OnGameStarted.Raise();
    Frames(1);
  }
  // Returns -1 when no record has the name, which keeps a missing record apart from one that has
  // counted down to 0.
  int Amount(const std::string& name) {
    for (auto& d : waves->data)
      if (d.enemyName == name) return d.enemyAmount;
    return -1;
  }
};

// The Runner unit borrows the Brute template with amount 0: it adds nothing to the total but still
// gets a record. OnEnemySpawned is expected once for the whole wave, not once per enemy.
TEST_F(Waves, TwoZeroAndFiveEnemiesMakeSevenAndTheSeventhKillFinishesWithSuccess) {
  WaveList({{"Walker", "Walker", 2}, {"Brute", "Runner", 0}, {"Brute", "Brute", 5}});
  int spawnedEvents = 0;
  Connection c = TQ_WaveManager::OnEnemySpawned.Add([&](TQ_Enemy* e) {
    ++spawnedEvents;
    EXPECT_NE(e, nullptr);
  });
  StartGame();
  TQ_WaveManager::OnEnemySpawned.Remove(c);
  EXPECT_EQ(spawnedEvents, 1);
  EXPECT_EQ(waves->totalEnemies, 7);
  ASSERT_EQ(waves->data.size(), 3u);
  EXPECT_EQ(waves->data[0].enemyName, "Walker");
  EXPECT_EQ(waves->data[0].enemyAmount, 2);
  EXPECT_EQ(waves->data[1].enemyName, "Runner");
  EXPECT_EQ(waves->data[1].enemyAmount, 0);
  EXPECT_EQ(waves->data[2].enemyAmount, 5);

  std::vector<TQ_Enemy*> enemies = Spawned();
  ASSERT_EQ(enemies.size(), 7u);
  int killedEvents = 0;
  Connection k = TQ_WaveManager::OnEnemyKilled.Add([&](TQ_Enemy*) { ++killedEvents; });
  // Stops one short of the total to show that success does not come early. The score check relies
  // on the two walkers coming first in the list: 2 * 10 + 4 * 30 = 140.
  for (size_t i = 0; i < 6; ++i) enemies[i]->Damage(1000.0f);
  EXPECT_EQ(Log::Count("Finished Game With Success"), 0);
  EXPECT_EQ(waves->killedEnemies, 6);
  EXPECT_EQ(waves->score, 2 * 10 + 4 * 30);
  enemies[6]->Damage(1000.0f);
  TQ_WaveManager::OnEnemyKilled.Remove(k);
  EXPECT_EQ(killedEvents, 7);
  EXPECT_EQ(Log::Count("Finished Game With Success"), 1);
  EXPECT_EQ(Amount("Walker"), 0);
  EXPECT_EQ(Amount("Runner"), 0);
  EXPECT_EQ(Amount("Brute"), 0);
  EXPECT_EQ(Prefs::GetInt("NextWaveIndex", 0), 1) << "the success opened the next wave";
}

// The third unit is added to the first record, 2 + 3 = 5, and the records keep the order in which
// the names first appear.
TEST_F(Waves, UnitsOfTheSameNameShareOneRecord) {
  WaveList({{"Walker", "Walker", 2}, {"Brute", "Brute", 1}, {"Walker", "Walker", 3}});
  StartGame();
  ASSERT_EQ(waves->data.size(), 2u);
  EXPECT_EQ(waves->data[0].enemyName, "Walker");
  EXPECT_EQ(waves->data[0].enemyAmount, 5);
  EXPECT_EQ(waves->data[1].enemyAmount, 1);
  EXPECT_EQ(waves->totalEnemies, 6);
}

// The unit is called Ghost but its template's enemyName is Walker, so neither the count nor the
// kills find the Ghost record. Total, score (2 * 10) and success do not depend on that match.
TEST_F(Waves, ANameNoTemplateCarriesCountsZeroButItsKillsStillFinish) {
  WaveList({{"Walker", "Ghost", 2}});
  StartGame();
  ASSERT_EQ(waves->data.size(), 1u);
  EXPECT_EQ(waves->data[0].enemyName, "Ghost");
  EXPECT_EQ(waves->data[0].enemyAmount, 0);
  for (TQ_Enemy* e : Spawned()) e->Damage(1000.0f);
  EXPECT_EQ(waves->data[0].enemyAmount, 0) << "no kill changes it";
  EXPECT_EQ(waves->killedEnemies, 2);
  EXPECT_EQ(waves->score, 20);
  EXPECT_EQ(Log::Count("Finished Game With Success"), 1);
}

TEST_F(Waves, EnemiesStandAtHeightZeroInsideAnAreaFacingBackAndTheAreasAreOffAfterwards) {
  WaveList({{"Walker", "Walker", 60}});
  std::vector<WorldBounds> bounds;
  // The bounds are taken before the start because the areas are switched off once the wave has
  // spawned.
  for (BoxCollider* a : areas) bounds.push_back(BoxWorldBounds(*a));
  StartGame();
  int inSmall = 0;
  for (TQ_Enemy* e : Spawned()) {
    glm::vec3 p = e->GetNode().Position();
    EXPECT_EQ(p.y, 0.0f);
    bool inside = false;
    for (size_t i = 0; i < bounds.size(); ++i) {
      bool here = p.x >= bounds[i].min.x && p.x <= bounds[i].max.x && p.z >= bounds[i].min.z && p.z <= bounds[i].max.z;
      inside = inside || here;
      inSmall += here && i == 0;
    }
    EXPECT_TRUE(inside) << p.x << ", " << p.z;
    EXPECT_NEAR(e->GetNode().Forward().z, -1.0f, 1e-5f) << "every enemy faces -z";
  }
  // Drawing by surface instead would give Small 16 of 816 square metres, about 1 enemy in 60. An
  // even draw gives about 30, and the limits leave wide room for chance.
  EXPECT_GT(inSmall, 15) << "the area is drawn first, so the small one gets about half";
  EXPECT_LT(inSmall, 45);
  for (BoxCollider* a : areas) EXPECT_FALSE(a->GetNode().ActiveSelf());
}

TEST_F(Waves, EachEnemyDrawsAreaThenXThenZ) {
  WaveList({{"Walker", "Walker", 1}});
  Frames(1);
  // Replays the manager's draws from the same seed, so the order here is the contract: area index
  // (0 or 1), then x, then z. The frame before it keeps start-up work from drawing in between, and
  // the position is compared exactly.
  Random::Seed(1234);
  int area = Random::Range(0, 2);
  WorldBounds b = BoxWorldBounds(*areas[static_cast<size_t>(area)]);
  float x = Random::Range(b.min.x, b.max.x);
  float z = Random::Range(b.min.z, b.max.z);
  Random::Seed(1234);
  TQ_GamePlayManager::OnGameStarted.Raise();
  ASSERT_EQ(Spawned().size(), 1u);
  EXPECT_EQ(Spawned()[0]->GetNode().Position(), glm::vec3(x, 0.0f, z));
}

TEST_F(Waves, BrokenRostersSayWhatToFixAndTheRestStillSpawns) {
  content.Write("templates/Statue.json", R"({"format": 1, "node": {"name": "Statue"}})");
  content.Write("assets/TQ_Waves.json", R"({"format": 1, "type": "TQ_Waves", "wave": [{"waveUnit": [
      {"name": "Nobody", "amount": 2},
      {"enemy": "template:Statue", "name": "Statue", "amount": 1},
      {"enemy": "template:Walker", "name": "Walker", "amount": 2}]}]})");
  // With no areas left the manager has to report it and still spawn the two walkers.
  waves->spawnableAreas.clear();
  StartGame();
  EXPECT_TRUE(Log::Contains("TQ_WaveManager: wave unit 'Nobody' has no enemy template; set its \"enemy\" in TQ_Waves"));
  EXPECT_TRUE(Log::Contains("TQ_WaveManager: template of wave unit 'Statue' has no TQ_Enemy at its root; its 1 spawned nodes are removed"));
  EXPECT_TRUE(Log::Contains("TQ_WaveManager: no spawnableAreas; add at least one box collider to the wave manager"));
  EXPECT_EQ(Spawned().size(), 2u);
  EXPECT_EQ(waves->totalEnemies, 2) << "what cannot die is not counted, so the wave can still be won";
  EXPECT_EQ(Amount("Walker"), 2);
  EXPECT_EQ(Amount("Nobody"), 0);
  Frames(1);
  EXPECT_EQ(engine.ActiveScene()->Find("Statue"), nullptr) << "what is not counted does not stay in the level";
}

TEST_F(Waves, TheManagerListensOnlyWhileEnabled) {
  WaveList({{"Walker", "Walker", 1}});
  Frames(1);
  // The event is raised with no frame in between, so both results come from the handler being
  // disconnected or connected at that moment.
  waves->SetEnabled(false);
  TQ_GamePlayManager::OnGameStarted.Raise();
  EXPECT_EQ(waves->totalEnemies, 0);
  waves->SetEnabled(true);
  TQ_GamePlayManager::OnGameStarted.Raise();
  EXPECT_EQ(waves->totalEnemies, 1);
  EXPECT_EQ(TQ_WaveManager::Instance(), waves);
}

}  // namespace
}  // namespace rr::test
