// How the game plays, measured on the shipped content: the chance that one ram kills, by speed
// band, for each zombie kind and each vehicle; how long a car stopped among ten walkers takes to
// drive out; and the autopilot's record over the campaign's waves.
//   feel_bench                 all three tables
//   feel_bench ram|pin|waves   one of them (waves: RR_FEEL_SEEDS=N seeds, default 5)
//   RR_CONTENT=DIR             another content directory than the source tree's
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "combat/TQ_Enemy.h"
#include "combat/TQ_WaveManager.h"
#include "core/TQ_GamePlayManager.h"
#include "core/TQ_PlayerVehicles.h"
#include "core/TQ_Waves.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneSystem.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleManager.h"
#include "demo/Autopilot.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
const char* kKinds[] = {"ZombieWalker", "ZombieBrute", "ZombieThrower", "ZombieRunner", "ZombieShover", "ZombieCrawler"};

// A level with its vehicle handed to the player and no wave: the bench places zombies itself.
struct Arena {
  Engine engine;
  Handle<TQ_PlayerManager> car;
  Pose start;

  explicit Arena(int vehicleIndex, const std::string& scene = "Highway") {
    Prefs::OpenInMemory();
    Prefs::SetInt("SelectedPlayerVehicleIndex", vehicleIndex);
    Log::StartCapture();
    PhysicsSystem::Install(engine);
    Scenes::System().LoadNow(scene);
    engine.RunFrame(kFrame);
    if (Component* waves = engine.FindFirst<TQ_WaveManager>()) waves->SetEnabled(false);
    TQ_GamePlayManager* manager = TQ_GamePlayManager::Instance();
    if (!manager) return;
    car = manager->playerVehicle;
    manager->StartGame();
    for (int i = 0; i < 60 * 6 && !Log::Contains("Started Game"); ++i) engine.RunFrame(kFrame);
    if (TQ_PlayerManager* c = car.Get()) start = Pose{c->GetNode().Position(), c->GetNode().Rotation()};
  }
  ~Arena() {
    for (const LogLine& line : Log::Captured())
      if (line.level == LogLevel::Error) std::fprintf(stderr, "level error: %s\n", line.text.c_str());
    Log::StopCapture();
    Prefs::Close();
  }

  Node& CarNode() { return car->GetNode(); }
  RigidBody& Body() { return *CarNode().Get<RigidBody>(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
  }

  // Back to the start pose, at rest.
  void Reset() {
    CarNode().SetPose(start.position, start.rotation);
    Body().SetVelocity({});
    Body().SetAngularVelocity({});
    Frames(2);
  }
};

// One ram: the car rolls at `kmh` at a zombie standing `offset` units off its line, the throttle
// holding the speed until the contact. True when that one contact killed it.
bool Ram(Arena& arena, const std::string& kind, float kmh, float offset, bool* touched, float* dealt) {
  arena.Reset();
  Node& car = arena.CarNode();
  glm::vec3 forward = car.Forward();
  glm::vec3 right = car.Right();
  glm::vec3 at = car.Position() + forward * 9.0f + right * offset;
  at.y = 0.0f;
  Node* tpl = Resources::Template(kind);
  Node& zombie = arena.engine.Instantiate(*tpl, Pose{at, glm::quatLookAtLH(-forward, glm::vec3(0, 1, 0))});
  Handle<TQ_Enemy> enemy = zombie.Get<TQ_Enemy>();
  const float startHp = enemy->hp;
  arena.Body().SetVelocity(forward * (kmh / 3.6f));
  VehicleManager::Instance().SetPlayerInputSource([&arena, kmh]() {
    DrivingInput in;
    if (TQ_PlayerManager* c = arena.car.Get()) in.throttle = c->speed < kmh ? 1.0f : 0.0f;
    return in;
  });
  bool hit = false;
  for (int i = 0; i < 90 && enemy && !hit; ++i) {
    arena.Frames(1);
    hit = enemy && enemy->hp < startHp;
  }
  bool killed = enemy && enemy->died;
  if (std::getenv("RR_FEEL_TRACE"))
    std::fprintf(stderr, "%s %.0f km/h off %.1f: hp %.0f -> %.0f, car speed %.1f at %.1f %.1f %.1f, zombie placed %.1f %.1f now %.1f %.1f\n", kind.c_str(), kmh, offset, startHp,
                 enemy ? enemy->hp : -1.f, arena.car->speed, car.Position().x, car.Position().y, car.Position().z, at.x, at.z,
                 enemy ? enemy->GetNode().Position().x : 0.f, enemy ? enemy->GetNode().Position().z : 0.f);
  *touched = hit;
  *dealt = enemy ? startHp - enemy->hp : startHp;
  VehicleManager::Instance().SetPlayerInputSource(nullptr);
  if (enemy) arena.engine.Destroy(enemy->GetNode());
  arena.Frames(1);
  return killed;
}

void RamTable() {
  int count = 1;  // known once a level (and so the vehicle list) is loaded
  const float speeds[] = {20.0f, 30.0f, 40.0f, 60.0f};
  const float offsets[] = {-0.8f, -0.4f, 0.0f, 0.4f, 0.8f};
  std::printf("\none ram's chance to kill (5 rams per cell, centre to 0.8 off the car's line)\n");
  std::printf("%-14s %-14s %8s %8s %8s %8s   rams to kill at 20/30/40/60\n", "vehicle", "zombie", "20 km/h", "30 km/h",
              "40 km/h", "60 km/h");
  for (int v = 0; v < count; ++v) {
    Arena arena(v);
    if (TQ_PlayerVehicles* vehicles = TQ_PlayerVehicles::Instance()) count = static_cast<int>(vehicles->playerVehicles.size());
    if (!arena.car) continue;
    std::string vehicleName = arena.CarNode().Name();
    for (const char* kind : kKinds) {
      // Older content (RR_CONTENT) may lack the later kinds.
      if (!Resources::Template(kind) || !Resources::Template(kind)->Get<TQ_Enemy>()) continue;
      std::printf("%-14s %-14s", vehicleName.c_str(), kind + 6);
      std::string rams;
      const float hp = Resources::Template(kind)->Get<TQ_Enemy>()->hp;
      for (float kmh : speeds) {
        int kills = 0, touches = 0;
        float dealt = 0.0f;
        for (float off : offsets) {
          bool touched = false;
          float one = 0.0f;
          kills += Ram(arena, kind, kmh, off, &touched, &one) ? 1 : 0;
          touches += touched ? 1 : 0;
          dealt += one;
        }
        std::printf(" %5.0f%%%s", 100.0 * kills / std::size(offsets), touches < int(std::size(offsets)) ? "*" : " ");
        dealt /= std::size(offsets);
        rams += (rams.empty() ? "" : "/") + (dealt > 0.0f ? std::to_string(static_cast<int>(std::ceil(hp / dealt))) : std::string("-"));
      }
      std::printf("   %s\n", rams.c_str());
    }
  }
  std::printf("(* a ram missed: the zombie was not touched)\n");
}

// Ten walkers round the stopped car, close enough to strike it; the driver floors the throttle
// (or reverses). Seconds until the car is 4 units from where it stood, or -1 after 10 s.
float PinEscape(bool reverse) {
  Arena arena(0);
  if (!arena.car) return -1.0f;
  arena.Reset();
  Node& car = arena.CarNode();
  Node* walker = Resources::Template("ZombieWalker");
  for (int i = 0; i < 10; ++i) {
    float a = 6.2831853f * i / 10.0f;
    glm::vec3 at = car.Position() + car.Forward() * (2.6f * std::cos(a)) + car.Right() * (1.5f * std::sin(a));
    at.y = 0.0f;
    arena.engine.Instantiate(*walker, Pose{at, glm::quatLookAtLH(glm::normalize(car.Position() - at), {0, 1, 0})});
  }
  arena.Frames(60);  // they close in and start striking
  const glm::vec3 from = car.Position();
  VehicleManager::Instance().SetPlayerInputSource([reverse]() {
    DrivingInput in;
    (reverse ? in.brake : in.throttle) = 1.0f;
    return in;
  });
  for (int i = 0; i < 600; ++i) {
    arena.Frames(1);
    glm::vec3 d = car.Position() - from;
    d.y = 0.0f;
    if (std::getenv("RR_FEEL_TRACE") && i % 30 == 0) {
      auto* vc = car.Get<VehicleController>();
      std::fprintf(stderr, "t %.1f moved %.2f speed %.1f gear %d rpm %.0f thr %.1f brk %.1f pos y %.2f\n", i * kFrame, glm::length(d),
                   arena.car->speed, vc->Gear(), vc->Rpm(), vc->AppliedInput().throttle, vc->AppliedInput().brake, car.Position().y);
    }
    if (glm::length(d) >= 4.0f) {
      VehicleManager::Instance().SetPlayerInputSource(nullptr);
      return (i + 1) * kFrame;
    }
  }
  VehicleManager::Instance().SetPlayerInputSource(nullptr);
  return -1.0f;
}

// Seconds from a standstill to 50 km/h at full throttle on the level's open road.
float ZeroTo50(int vehicleIndex) {
  Arena arena(vehicleIndex);
  if (!arena.car) return -1.0f;
  arena.Reset();
  VehicleManager::Instance().SetPlayerInputSource([]() {
    DrivingInput in;
    in.throttle = 1.0f;
    return in;
  });
  int i = 0;
  for (; i < 900 && arena.car->speed < 50.0f; ++i) arena.Frames(1);
  VehicleManager::Instance().SetPlayerInputSource(nullptr);
  return i < 900 ? i * kFrame : -1.0f;
}

void PinTable() {
  std::printf("\n0 to 50 km/h:");
  for (int v = 0; v < 5; ++v) std::printf(" vehicle %d %.1f s", v + 1, ZeroTo50(v));
  std::printf("\n");
  std::printf("stopped among ten walkers (goal: out within 3 s)\n");
  float forward = PinEscape(false), back = PinEscape(true);
  auto show = [](float s) { return s < 0 ? std::string("stuck after 10 s") : std::to_string(s).substr(0, 4) + " s"; };
  std::printf("full throttle: %s\nfull reverse:  %s\n", show(forward).c_str(), show(back).c_str());
}

// The autopilot plays wave `index` with the starter car and the weapons bought by then.
void WavesTable() {
  int seeds = std::getenv("RR_FEEL_SEEDS") ? std::atoi(std::getenv("RR_FEEL_SEEDS")) : 5;
  struct WaveRow {
    std::string scene;
  };
  std::vector<WaveRow> rows;
  {
    Engine engine;  // the wave list names templates, which need the layers
    PhysicsSystem::Install(engine);
    if (TQ_Waves* waves = TQ_Waves::Instance())
      for (const auto& w : waves->wave) rows.push_back({w.sceneName});
  }
  std::printf("\nthe autopilot with the starter car over the waves, %d seeds each (goal: 3 of 5 won, under 4 min)\n", seeds);
  std::printf("%-5s %-9s %5s %7s %10s %10s %8s %7s\n", "wave", "level", "won", "wrecked", "mean time", "worst", "hp left",
              "killed");
  for (size_t w = 0; w < rows.size(); ++w) {
    int won = 0, wrecked = 0;
    double total = 0.0, worst = 0.0, hpLeft = 0.0, kills = 0.0;
    for (int seed = 1; seed <= seeds; ++seed) {
      Prefs::OpenInMemory();
      Prefs::SetInt("NextWaveIndex", static_cast<int>(w));
      Prefs::SetInt("SelectedWaveIndex", static_cast<int>(w));
      // What a player has bought by then: spikes from wave 3, saws from wave 6.
      if (w >= 2) Prefs::SetInt("StarterCar_FrontSpikes", 1);
      if (w >= 5) Prefs::SetInt("StarterCar_SideSaws", 1);
      Random::Seed(static_cast<std::uint32_t>(seed));
      Log::StartCapture();
      {
        Engine engine;
        PhysicsSystem::Install(engine);
        Autopilot::Install(engine);
        Scenes::System().LoadNow(rows[w].scene);
        int frames = 0;
        while (frames < 60 * 300 && !Log::Contains("Finished Game With Success") && !Log::Contains("Finished Game With Fail")) {
          engine.RunFrame(kFrame);
          ++frames;
        }
        double seconds = frames * kFrame;
        if (TQ_WaveManager* manager = TQ_WaveManager::Instance())
          kills += manager->totalEnemies ? double(manager->killedEnemies) / manager->totalEnemies : 0.0;
        wrecked += Log::Contains("Finished Game With Fail") ? 1 : 0;
        if (Log::Contains("Finished Game With Success")) {
          ++won;
          total += seconds;
          worst = std::max(worst, seconds);
          if (TQ_GamePlayManager* m = TQ_GamePlayManager::Instance())
            if (TQ_PlayerManager* car = m->playerVehicle.Get()) hpLeft += car->hp;
        }
      }
      Log::StopCapture();
      Prefs::Close();
    }
    std::printf("%-5zu %-9s %2d/%-2d %7d %9.0fs %9.0fs %8.0f %6.0f%%\n", w + 1, rows[w].scene.c_str(), won, seeds, wrecked,
                won ? total / won : 0.0, worst, won ? hpLeft / won : 0.0, 100.0 * kills / seeds);
    std::fflush(stdout);
  }
}

}  // namespace
}  // namespace rr

int main(int argc, char** argv) {
  const char* content = std::getenv("RR_CONTENT");  // to compare two versions of the content
  rr::Resources::SetContentDirectory(content ? content : std::string(RR_SOURCE_DIR) + "/content");
  std::string only = argc > 1 ? argv[1] : "";
  if (only.empty() || only == "ram") rr::RamTable();
  if (only.empty() || only == "pin") rr::PinTable();
  if (only.empty() || only == "waves") rr::WavesTable();
  return 0;
}
