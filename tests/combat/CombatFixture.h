#pragma once
// A small level built in code for the wave and enemy tests: an engine with physics and silent
// audio, the preference store in memory, a gameplay manager and a player vehicle at the origin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/TQ_Enemy.h"
#include "combat/TQ_WaveManager.h"
#include "core/TQ_GamePlayManager.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "support/TempContent.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr::test {

/// Records the enemy's five messages in the order they arrive.
class CombatMessageLog : public Component {
  RR_TYPE(CombatMessageLog)
 public:
  std::vector<std::string> got;
  void Walking() { got.push_back("walking"); }
  void Attacking() { got.push_back("attacking"); }
  void Dying() { got.push_back("dying"); }
  void OnHit() { got.push_back("hit"); }
  void StandingUp() { got.push_back("standing up"); }
};

struct CombatScene : ::testing::Test {
  static constexpr float kDt = 0.02f;
  Engine engine;
  TempContent noVehicles;  // the gameplay manager finds no vehicle list, so the test's vehicle stays
  PhysicsSystem& physics = PhysicsSystem::Install(engine, std::string(RR_SOURCE_DIR) + "/content");
  TQ_GamePlayManager* manager = nullptr;
  TQ_PlayerManager* vehicle = nullptr;

  CombatScene() {
    Prefs::OpenInMemory();
    AudioSystem::Init(true);
    AudioClips::SetContentDirectory(std::filesystem::path(RR_SOURCE_DIR) / "content");
    Log::StartCapture();
    engine.OpenScene("Level");
    manager = &engine.CreateNode("GamePlay").Add<TQ_GamePlayManager>();
    vehicle = &engine.CreateNode("Vehicle").Add<TQ_PlayerManager>();
    engine.RunFrame(kDt);  // the manager's first frame: it has nothing to spawn
    manager->playerVehicle = vehicle;
  }
  ~CombatScene() override {
    Log::StopCapture();
    Time::SetScale(1.0f);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kDt);
  }
  /// Frames until `seconds` of game time have passed at the test's frame time.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kDt + 0.5f)); }

  /// An enemy at `at` facing +z, with sounds, a message log on its node and no walking.
  TQ_Enemy& Enemy(glm::vec3 at = glm::vec3(0.0f)) {
    Node& n = engine.CreateNode("Zombie");
    n.SetPosition(at);
    auto& log = n.Add<CombatMessageLog>();
    auto& e = n.Add<TQ_Enemy>();
    e.moveSpeed = 0.0f;
    e.attackSounds = {AudioClips::Get("click")};
    e.hitSounds = {AudioClips::Get("hit")};
    e.dieSounds = {AudioClips::Get("groan")};
    e.sendMessageComponent = &log;
    return e;
  }
  static CombatMessageLog& Messages(TQ_Enemy& e) { return *e.GetNode().Get<CombatMessageLog>(); }
  /// How many one-shot sounds named `clip` the enemy has started (they live as its children).
  static int Sounds(TQ_Enemy& e, const std::string& clip) {
    int n = 0;
    for (size_t i = 0; i < e.GetNode().ChildCount(); ++i) n += e.GetNode().Child(i).Name() == clip;
    return n;
  }
};

}  // namespace rr::test
