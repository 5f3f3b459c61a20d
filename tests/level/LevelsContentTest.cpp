// The authored levels and the game's wave and vehicle lists, loaded from the real content: each
// level starts a game headless without an error line and has everything a game needs; the thirty
// waves are spread over six levels of the build list with rising rosters and bonuses; five
// vehicles priced up the campaign, each its own handling, with eight weapons among them; six
// zombie kinds told apart by shape and colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include "combat/TQ_Enemy.h"
#include "combat/TQ_WaveManager.h"
#include "demo/AutoStart.h"
#include "core/TQ_GamePlayManager.h"
#include "core/TQ_PlayerVehicles.h"
#include "core/TQ_Waves.h"
#include "audio/TQ_SoundtrackManager.h"
#include "level/TQ_PropsManager.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/CameraComponent.h"
#include "platform/render/LightComponent.h"
#include "platform/render/MeshRenderer.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/SceneSystem.h"
#include "platform/vehicles/VehicleController.h"
#include "vehicle/TQ_PlayerManager.h"
#include "vehicle/TQ_Weapons.h"

namespace rr {
namespace {

// The night flag is the expected value: it is compared with the manager's own flag and the low
// beams, and it decides whether a minimum of point lights is required.
struct LevelCase {
  const char* scene;
  bool night;
};

// Each test gets its own engine and loads its level afresh, so a test sees the state after five
// simulated seconds and nothing left by the test before it.
class LevelScene : public ::testing::TestWithParam<LevelCase> {
 protected:
  void SetUp() override {
    Resources::SetContentDirectory(std::string(RR_SOURCE_DIR) + "/content");
    Resources::Clear();
    Prefs::OpenInMemory();
    // Capture starts before the level loads, so error lines written during loading count against
    // the level as well as those from the frames after it.
    Log::StartCapture();
    PhysicsSystem::Install(engine);
    AutoStart::Install(engine);
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests can rely
    // on a loaded level; TearDown still runs and closes the log capture and the preferences.
    ASSERT_TRUE(Scenes::System().LoadNow(GetParam().scene));
    // Past the three-second count-down: the wave is out and walking.
    for (int i = 0; i < 60 * 5; ++i) engine.RunFrame(1.0f / 60.0f);
  }
  void TearDown() override {
    Log::StopCapture();
    Prefs::Close();
  }
  // As a member, the engine is built before SetUp and destroyed after TearDown, so the scene
  // outlives both the log capture and the open preferences.
  Engine engine;
};

TEST_P(LevelScene, StartsAGameWithoutAnErrorLine) {
  for (const LogLine& line : Log::Captured())
    EXPECT_NE(line.level, LogLevel::Error) << GetParam().scene << ": " << line.text;
  // Exactly one of each line is wanted: zero means the automatic start did not get through, two
  // means the game was spawned or started again.
  EXPECT_EQ(Log::Count("Spawned Player"), 1);
  EXPECT_EQ(Log::Count("Started Game"), 1);
  EXPECT_EQ(Log::Count("Finished Game With"), 0) << "nobody drives, but five seconds is too soon to lose";
}

TEST_P(LevelScene, HasEverythingAGameNeeds) {
  TQ_GamePlayManager* manager = TQ_GamePlayManager::Instance();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->spawnPoint);
  EXPECT_EQ(manager->isNight, GetParam().night);
  TQ_PlayerManager* vehicle = manager->playerVehicle.Get();
  ASSERT_NE(vehicle, nullptr);
  // The height is read after 300 frames of physics, time enough for a vehicle without ground under
  // it to have dropped far below this limit.
  EXPECT_GT(vehicle->GetNode().Position().y, -0.5f) << "the vehicle stands on the ground";

  // Low beams follow the level's night flag.
  auto* controller = vehicle->GetNode().Get<VehicleController>();
  ASSERT_NE(controller, nullptr);
  // An empty list would let the loop below pass without checking a single lamp.
  ASSERT_FALSE(controller->lowBeamHeadlights.empty());
  for (auto& light : controller->lowBeamHeadlights)
    EXPECT_EQ(light->ActiveSelf(), GetParam().night) << light->Name();

  TQ_WaveManager* waves = TQ_WaveManager::Instance();
  ASSERT_NE(waves, nullptr);
  EXPECT_GE(waves->spawnableAreas.size(), 2u) << "zombies come from more than one side";
  for (auto& area : waves->spawnableAreas) EXPECT_TRUE(area);
  // Without this check, a level that spawned nobody would pass the next comparison as 0 equal to
  // 0.
  EXPECT_GT(waves->totalEnemies, 0);
  EXPECT_EQ(static_cast<int>(engine.FindAll<TQ_Enemy>().size()), waves->totalEnemies);

  CameraComponent* camera = engine.FindFirst<CameraComponent>();
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->main);

  // One shadow-casting directional light is enough, and further ones without shadows do no harm.
  // Only point lights are counted as local; a light of another kind adds nothing to the night
  // minimum.
  bool shadowedSun = false;
  int localLights = 0;
  for (LightComponent* l : engine.FindAll<LightComponent>()) {
    if (l->lightType == LightKind::Directional && l->shadows != ShadowType::None) shadowedSun = true;
    if (l->lightType == LightKind::Point) ++localLights;
  }
  EXPECT_TRUE(shadowedSun);
  if (GetParam().night) {
    EXPECT_GE(localLights, 8) << "street and fire lights";
  }

  EXPECT_NE(engine.FindFirst<TQ_SoundtrackManager>(), nullptr);

  // Props scattered, most of them shown.
  int made = 0, shown = 0;
  // A level may have several props managers, so both figures are sums over them. A null or hidden
  // prop still counts as made but not as shown. The half is an integer division: with 31 made,
  // more than 15 must be shown, so 16 will do.
  for (TQ_PropsManager* props : engine.FindAll<TQ_PropsManager>()) {
    made += props->totalProps;
    for (auto& p : props->spawnedProps) shown += p && p->GetNode().ActiveSelf();
  }
  EXPECT_GE(made, 30);
  EXPECT_GT(shown, made / 2);
}

// The scene name becomes the end of the test's name, so it has to be unique in this list and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Levels, LevelScene,
                         ::testing::Values(LevelCase{"Highway", false}, LevelCase{"Farm", false},
                                           LevelCase{"Town", true}, LevelCase{"Port", false},
                                           LevelCase{"Pass", false}, LevelCase{"Fairground", true}),
                         [](const auto& info) { return std::string(info.param.scene); });

// No scene is loaded and no frame is run here: the tests read the wave list, the vehicle list and
// the templates directly as content.
class GameLists : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::SetContentDirectory(std::string(RR_SOURCE_DIR) + "/content");
    Resources::Clear();
    PhysicsSystem::Install(engine);  // the layer names the templates use
  }
  Engine engine;
};

TEST_F(GameLists, ThirtyWavesOverSixLevelsWithRisingRostersAndBonuses) {
  const TQ_Waves* waves = TQ_Waves::Instance();
  ASSERT_NE(waves, nullptr);
  ASSERT_GE(waves->wave.size(), 30u) << "three lines of the wave list";
  const auto& build = Resources::BuildList();
  // Starting from zero makes the first wave's bonus positive too. Sizes may repeat but not fall,
  // while bonuses must rise every time: sizes 8, 8, 10 pass, bonuses 100, 100 fail.
  int previousSize = 0, previousBonus = 0;
  std::vector<std::string> scenes;
  for (size_t i = 0; i < waves->wave.size(); ++i) {
    const auto& w = waves->wave[i];
    SCOPED_TRACE("wave " + std::to_string(i + 1));
    EXPECT_NE(std::find(build.begin(), build.end(), w.sceneName), build.end()) << w.sceneName << " is not built";
    EXPECT_TRUE(w.soundtrack);
    int size = 0;
    for (const auto& unit : w.waveUnit) {
      // Fatal checks guard the pointers, since the lines after them dereference the template and
      // its enemy component.
      ASSERT_TRUE(unit.enemy);
      const TQ_Enemy* enemy = unit.enemy->Get<TQ_Enemy>();
      ASSERT_NE(enemy, nullptr);
      EXPECT_EQ(unit.name, enemy->enemyName) << "counted under its template's name";
      // A wave's size is the sum of its units' amounts, so units of 5 and 3 make a wave of 8.
      size += unit.amount;
    }
    EXPECT_GE(size, previousSize);
    EXPECT_GT(w.waveCompletedPoints, previousBonus);
    // The index starts at zero, so the first two waves may consist of a single unit.
    if (i >= 2) {
      EXPECT_GE(w.waveUnit.size(), 2u) << "later waves mix the kinds";
    }
    previousSize = size;
    previousBonus = w.waveCompletedPoints;
    // A scene is added only when first met, which leaves the scene names in order of first
    // appearance without repeats.
    if (std::find(scenes.begin(), scenes.end(), w.sceneName) == scenes.end()) scenes.push_back(w.sceneName);
  }
  EXPECT_EQ(scenes, (std::vector<std::string>{"Highway", "Farm", "Town", "Port", "Pass", "Fairground"}))
      << "each level's waves together, in campaign order";
  // Later levels bring the new kinds: the last wave holds all six.
  std::set<std::string> lastKinds;
  // The set drops repeated names, so a kind listed in two units of the last wave counts once
  // towards the six.
  for (const auto& unit : waves->wave.back().waveUnit) lastKinds.insert(unit.name);
  EXPECT_EQ(lastKinds.size(), 6u);
}

TEST_F(GameLists, VehiclesPricedAlongTheCampaignEachHandlingItsOwnWay) {
  const TQ_PlayerVehicles* list = TQ_PlayerVehicles::Instance();
  ASSERT_NE(list, nullptr);
  ASSERT_GE(list->playerVehicles.size(), 5u);
  const auto& starter = list->playerVehicles[0];
  ASSERT_TRUE(starter.vehicle);
  // Prices are whole numbers, so below 1 means the first vehicle costs nothing.
  EXPECT_LT(starter.price, 1);
  std::set<std::string> weaponNames;
  std::set<std::tuple<float, float, float>> handling;
  int previousPrice = 0;
  for (size_t i = 0; i < list->playerVehicles.size(); ++i) {
    const auto& v = list->playerVehicles[i];
    ASSERT_TRUE(v.vehicle) << i;
    const std::string name = v.vehicle->GetNode().Name();
    SCOPED_TRACE(name);
    // The starter is left out because it has no vehicle before it to be dearer than, and the
    // locked state is required only of the vehicles after it.
    if (i > 0) {
      EXPECT_GT(v.price, previousPrice) << "dearer down the list";
      EXPECT_FALSE(v.unlocked);
    }
    previousPrice = v.price;
    EXPECT_LE(v.vehicle->hp, 100.0f) << "health stops at 100 at its first change: more would show, then vanish";
    auto* body = v.vehicle->GetNode().Get<RigidBody>();
    auto* controller = v.vehicle->GetNode().Get<VehicleController>();
    ASSERT_TRUE(body && controller);
    // Insertion fails only when all three values match an earlier vehicle's. Two vehicles may
    // share a mass of 1200 as long as their torque or top speed differs.
    EXPECT_TRUE(handling.insert({body->mass, controller->engineTorque, controller->topSpeed}).second)
        << "mass, engine and top speed differ from every other vehicle";
    // Each earlier vehicle is compared with the last one alone, so armor need not rise steadily
    // between them, but none may equal the last.
    if (i + 1 < list->playerVehicles.size()) {
      EXPECT_LT(v.vehicle->armor, list->playerVehicles.back().vehicle->armor) << "the last vehicle is the toughest";
    }
    auto* weapons = v.vehicle->GetNode().Get<TQ_Weapons>();
    ASSERT_NE(weapons, nullptr);
    EXPECT_EQ(weapons->weapons.size(), 3u) << "the garage has three weapon rows";
    for (const auto& w : weapons->weapons) {
      // Names are pooled over all vehicles, so vehicles may share weapons: five vehicles with
      // three each fill 15 rows, and eight different names among them suffice.
      weaponNames.insert(w.weaponName);
      EXPECT_TRUE(w.weaponTemplate) << w.weaponName;
      EXPECT_GT(w.weaponPrice, 0) << w.weaponName;
      for (const auto& at : w.weaponLocation) EXPECT_TRUE(at.location) << w.weaponName << " has a mount point";
    }
  }
  EXPECT_GE(weaponNames.size(), 8u) << "weapons across the vehicles";
}

TEST_F(GameLists, SixZombieKindsEachWithItsOwnShapeAndColour) {
  const char* kinds[] = {"ZombieWalker", "ZombieBrute", "ZombieThrower", "ZombieRunner", "ZombieShover", "ZombieCrawler"};
  std::set<std::string> names;
  std::set<std::tuple<float, float, float>> clothes;
  std::set<std::pair<float, float>> builds;
  for (const char* kind : kinds) {
    SCOPED_TRACE(kind);
    Node* tpl = Resources::Template(kind);
    ASSERT_NE(tpl, nullptr);
    const TQ_Enemy* enemy = tpl->Get<TQ_Enemy>();
    ASSERT_NE(enemy, nullptr);
    // The three sets persist across the loop, so each kind is compared with all those before it.
    EXPECT_TRUE(names.insert(enemy->enemyName).second);
    Node* body = tpl->Find("Figure/Body");
    ASSERT_NE(body, nullptr);
    auto* look = body->Get<MeshRenderer>();
    ASSERT_NE(look, nullptr);
    // The colours are compared exactly, and a difference in one channel is enough to tell two
    // shirts apart.
    EXPECT_TRUE(clothes.insert({look->albedo.r, look->albedo.g, look->albedo.b}).second) << "a shirt of its own colour";
    auto* capsule = tpl->Get<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    // Height and speed count as a pair: two kinds of the same height pass if their speeds differ,
    // and only a match in both fails.
    EXPECT_TRUE(builds.insert({capsule->height, enemy->moveSpeed}).second) << "a height or pace of its own";
  }
}

}  // namespace
}  // namespace rr
