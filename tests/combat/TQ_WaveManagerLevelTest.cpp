// Level 1 played through with its authored wave list: a vehicle that stands still is overrun and
// the game is lost; a scripted vehicle that rams every zombie clears the wave, earns the bonus and
// opens the next wave, as the game binary's prefs command then reads from the store.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "combat/TQ_Enemy.h"
#include "combat/TQ_WaveManager.h"
#include "core/TQ_API.h"
#include "core/TQ_GamePlayManager.h"
#include "core/TQ_Waves.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneSystem.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleManager.h"
#include "support/RunGameBinary.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Each physics step: lines the vehicle up six metres short of the nearest living zombie and
// charges it at 16 m/s (57.6 km/h); after a contact or a second it lines up again.
class Rammer : public Component {
 public:
  // Set by the test after adding the component; until then a step does nothing.
  Handle<RigidBody> body;
  int charges = 0;
  void PhysicsStep() override {
    RigidBody* rb = body.Get();
    if (!rb) return;
    TQ_Enemy* target = nullptr;
    float best = 1e9f;
    for (TQ_Enemy* e : Engine::Current().FindAll<TQ_Enemy>()) {
      float d = glm::distance(e->GetNode().Position(), GetNode().Position());
      if (!e->died && d < best) best = d, target = e;
    }
    if (!target) {
      // With no living target left the vehicle is stopped, so it does not coast on at its last
      // speed.
      rb->SetVelocity(glm::vec3(0.0f));
      return;
    }
    glm::vec3 to = target->GetNode().Position() - GetNode().Position();
    // Aims along the ground only. The length check below avoids normalizing a zero vector when the
    // vehicle is right on top of its target.
    to.y = 0.0f;
    glm::vec3 dir = glm::length(to) > 1e-3f ? glm::normalize(to) : glm::vec3(0, 0, 1);
    // Lines up again on the first step, after a second, or once closer than 1.6 m, which counts as
    // a contact. From 6 m at 16 m/s that distance is reached after 4.4 / 16 = 0.275 s, so the time
    // limit ends only charges that go wrong.
    if (charging < 0.0f || charging > 1.0f || best < 1.6f) {
      glm::vec3 start = target->GetNode().Position() - dir * 6.0f;
      // Keeps the vehicle's own height, so the jump neither sinks it into the ground nor lifts it
      // off.
      start.y = GetNode().Position().y;
      GetNode().SetPose(start, glm::quatLookAtLH(dir, glm::vec3(0, 1, 0)));
      charging = 0.0f;
      ++charges;
    }
    charging += Time::FixedStep();
    glm::vec3 v = rb->Velocity();
    // The vertical speed is passed through, so gravity and the suspension still act during a
    // charge.
    rb->SetVelocity(glm::vec3(dir.x * 16.0f, v.y, dir.z * 16.0f));
  }

 private:
  // Seconds into the current charge; negative means that none has begun, which makes the first
  // step line up.
  float charging = -1.0f;
};

struct Level1Waves : ::testing::Test {
  std::filesystem::path dataDir;
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "rr-waves-XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself, so the pattern holds the real
    // directory name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dataDir = pattern;
    Resources::SetContentDirectory(std::string(RR_SOURCE_DIR) + "/content");
    // Drops whatever was loaded earlier in this process, so the level is built from the directory
    // just set.
    Resources::Clear();
    Prefs::Open(dataDir);
    Log::StartCapture();
  }
  void TearDown() override {
    Log::StopCapture();
    // The store is closed before the directory that holds it is deleted.
    Prefs::Close();
    std::filesystem::remove_all(dataDir);
  }
  // Asks the game binary in a process of its own, so the answer comes from what was written to
  // disk and not from this process's memory.
  std::string StoredInt(const std::string& key) {
    return RunGame("prefs get " + key + " --data-dir " + dataDir.string());
  }
};

// Wave 1 of the shipped list is one unit of walkers; the checks read its size, points and bonus.
const TQ_Waves::Wave& FirstWave() { return TQ_Waves::Instance()->wave.front(); }
int FirstWaveSize() { return FirstWave().waveUnit.front().amount; }
int FirstWavePoints() {
  // Follows the authored list instead of fixed numbers, so retuning the size or the points of the
  // wave does not break the tests.
  return FirstWaveSize() * static_cast<int>(FirstWave().waveUnit.front().enemy->Get<TQ_Enemy>()->points);
}

// Loads the level, presses start and runs past the count-down; returns the wave manager.
TQ_WaveManager* StartLevel(Engine& engine, Handle<TQ_PlayerManager>& vehicle) {
  // Physics is installed before the level loads, so it is there when the level's bodies are
  // created.
  PhysicsSystem::Install(engine);
  EXPECT_TRUE(Scenes::System().LoadNow("Level1"));
  engine.RunFrame(kFrame);
  TQ_GamePlayManager* manager = TQ_GamePlayManager::Instance();
  if (!manager) return nullptr;
  vehicle = manager->playerVehicle;
  // Empty input, so the vehicle moves only when something in the scene or a test moves it.
  VehicleManager::Instance().SetPlayerInputSource([] { return DrivingInput{}; });
  manager->StartGame();
  // Three seconds of count-down at 60 frames a second, plus two frames of margin.
  for (int i = 0; i < 3 * 60 + 2; ++i) engine.RunFrame(kFrame);
  EXPECT_TRUE(Log::Contains("Started Game"));
  return TQ_WaveManager::Instance();
}

TEST_F(Level1Waves, AStationaryVehicleIsOverrunAndTheGameIsLost) {
  {
    // The engine lives in an inner block, so the game is torn down before the store is closed and
    // read from outside.
    Engine engine;
    Handle<TQ_PlayerManager> vehicle;
    TQ_WaveManager* waves = StartLevel(engine, vehicle);
    ASSERT_NE(waves, nullptr);
    ASSERT_TRUE(vehicle);
    ASSERT_EQ(FirstWave().waveUnit.size(), 1u) << "wave 1 is walkers only";
    EXPECT_EQ(waves->totalEnemies, FirstWaveSize()) << "wave 1's roster";
    ASSERT_EQ(waves->data.size(), 1u);
    EXPECT_EQ(waves->data[0].enemyAmount, FirstWaveSize());
    int frames = 0, closest = 1000;
    // Ends with the vehicle's death or after 90 simulated seconds, so a level that cannot be lost
    // fails the check below instead of hanging.
    for (; frames < 60 * 90 && !vehicle->died; ++frames) {
      engine.RunFrame(kFrame);
      for (TQ_Enemy* e : engine.FindAll<TQ_Enemy>()) closest = std::min(closest, static_cast<int>(e->distance));
    }
    ASSERT_TRUE(vehicle->died) << "after " << frames / 60 << " s: hp " << vehicle->hp;
    EXPECT_LE(closest, 2) << "the zombies walked up to strike";
    EXPECT_EQ(Log::Count("Finished Game With Fail"), 1);
    EXPECT_EQ(Log::Count("Finished Game With Success"), 0);
    EXPECT_EQ(waves->killedEnemies, 0);
    std::printf("a parked vehicle lasted %.1f s\n", frames * kFrame);
  }
  Log::StopCapture();
  // Closed here and not left to TearDown, because the game binary reads the same store next.
  Prefs::Close();
  EXPECT_EQ(StoredInt("Currency"), "0\n") << "no kills, no bonus";
  EXPECT_NE(StoredInt("NextWaveIndex").find("no key"), std::string::npos) << "the wave stays closed";
}

TEST_F(Level1Waves, RammingEveryZombieClearsTheWaveEarnsTheBonusAndOpensTheNextWave) {
  // Declared outside the block, since the stored currency is compared after the engine and its
  // vehicle are gone.
  int score = 0, bonus = 0;
  {
    Engine engine;
    Handle<TQ_PlayerManager> vehicle;
    TQ_WaveManager* waves = StartLevel(engine, vehicle);
    ASSERT_NE(waves, nullptr);
    ASSERT_TRUE(vehicle);
    auto& rammer = vehicle->GetNode().Add<Rammer>();
    rammer.body = vehicle->GetNode().Get<RigidBody>();
    int frames = 0;
    // Stops when the wave is cleared, when the vehicle dies or after 120 simulated seconds; the
    // checks below tell these outcomes apart.
    for (; frames < 60 * 120 && waves->killedEnemies < waves->totalEnemies && !vehicle->died; ++frames)
      engine.RunFrame(kFrame);
    bonus = FirstWave().waveCompletedPoints;
    ASSERT_EQ(waves->killedEnemies, FirstWaveSize()) << "after " << frames / 60 << " s and " << rammer.charges
                                       << " charges; vehicle hp " << vehicle->hp;
    EXPECT_FALSE(vehicle->died);
    EXPECT_EQ(Log::Count("Finished Game With Success"), 1);
    EXPECT_TRUE(Log::Contains("Next wave is: 1"));
    EXPECT_EQ(waves->score, FirstWavePoints());
    // The roster counts down with the kills, so a cleared wave leaves nobody in it.
    EXPECT_EQ(waves->data[0].enemyAmount, 0);
    score = static_cast<int>(vehicle->currentScore);
    EXPECT_EQ(score, FirstWavePoints());
    std::printf("the wave fell in %.1f s to %d charges\n", frames * kFrame, rammer.charges);
  }
  Log::StopCapture();
  Prefs::Close();
  EXPECT_EQ(StoredInt("Currency"), std::to_string(score + bonus) + "\n") << "points and the wave bonus";
  // Waves are counted from 0, so clearing the first one stores index 1 both as the next and as the
  // selected wave.
  EXPECT_EQ(StoredInt("NextWaveIndex"), "1\n");
  EXPECT_EQ(StoredInt("SelectedWaveIndex"), "1\n");
}

}  // namespace
}  // namespace rr::test
