// Zombie decisions: TQ_Enemy::EveryFrame for a crowd of the shipped templates in the first wave's
// level, against a flat kernel that makes the same decisions (distance, reach, walk, turn) on
// plain arrays. Right after the spawn, so every zombie walks and turns and none attacks yet.
// Medians of interleaved rounds after warm-up; the ratio is the goal.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr::bench {
namespace {

constexpr int kPasses = 20;

struct FlatEnemy {
  glm::vec3 position;
  glm::quat rotation;
  float moveSpeed, rotateSpeed, attackDistance, distance = 0.0f;
  bool died = false, onAttackNow = false, onHitNow = false, canMove = true, oldCanMove = false, canAttack = false,
       canRotate = true;
};

// The decisions of TQ_Enemy::EveryFrame, on arrays.
void FlatKernel(std::vector<FlatEnemy>& crowd, glm::vec3 vehicle, float dt) {
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  const double cosDeadZone = std::cos(2.0 / 57.29578);
  for (FlatEnemy& e : crowd) {
    if (e.died) continue;
    e.distance = glm::distance(e.position, vehicle);
    e.canAttack = e.distance <= e.attackDistance && !e.onHitNow;
    if (e.onAttackNow || e.onHitNow) {
      e.canMove = e.oldCanMove = false;
    } else {
      e.canMove = e.oldCanMove = true;
      e.position += e.rotation * glm::vec3(0.0f, 0.0f, e.moveSpeed * dt);
    }
    if (e.canRotate) {
      glm::vec3 f = e.rotation * glm::vec3(0.0f, 0.0f, 1.0f);
      glm::vec3 d = vehicle - e.position;
      const double lengths = double(glm::dot(f, f)) * double(glm::dot(d, d));
      const double dot = glm::dot(f, d);
      if (lengths >= 1e-30 && !(dot >= 0.0 && dot * dot >= cosDeadZone * cosDeadZone * lengths)) {
        float v = glm::dot(glm::cross(f, d), up);
        float s = v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f;
        if (s != 0.0f) e.rotation = glm::normalize(e.rotation * glm::angleAxis(glm::radians(s * e.rotateSpeed * dt), up));
      }
    }
  }
  benchmark::DoNotOptimize(crowd.data());
}

void Decisions(int zombies) {
  Session session(false);
  bool started = session.StartCrowd(zombies, true);
  std::vector<TQ_Enemy*> enemies = session.engine.FindAll<TQ_Enemy>();
  std::vector<FlatEnemy> flat;
  for (TQ_Enemy* e : enemies)
    flat.push_back({e->GetNode().Position(), e->GetNode().Rotation(), e->moveSpeed, e->rotateSpeed, e->attackDistance});
  TQ_GamePlayManager* game = TQ_GamePlayManager::Instance();
  TQ_PlayerManager* vehicle = game ? game->playerVehicle.Get() : nullptr;
  const glm::vec3 target = vehicle ? vehicle->GetNode().Position() : glm::vec3(0.0f);
  const float dt = Time::Delta();
  auto viaComponents = [&] {
    auto t0 = Clock::now();
    for (int p = 0; p < kPasses; ++p)
      for (TQ_Enemy* e : enemies) e->EveryFrame();
    return MsSince(t0) * 1000.0 / kPasses;
  };
  auto viaKernel = [&] {
    auto t0 = Clock::now();
    for (int p = 0; p < kPasses; ++p) FlatKernel(flat, target, dt);
    return MsSince(t0) * 1000.0 / kPasses;
  };
  auto r = Interleaved(3, 15, {viaComponents, viaKernel});
  std::vector<double> ratios;
  for (size_t i = 0; i < r[0].size(); ++i) ratios.push_back(r[0][i] / r[1][i]);
  int attacking = 0;
  for (TQ_Enemy* e : enemies) attacking += e->onAttackNow ? 1 : 0;
  std::printf("Zombie decisions, %d zombies of the shipped templates%s, medians of 15 interleaved rounds\n",
              static_cast<int>(enemies.size()), started ? "" : " (THE WAVE DID NOT SPAWN)");
  PrintInfo("TQ_Enemy::EveryFrame for the crowd", Median(r[0]), "us", Spread(r[0]));
  PrintInfo("flat kernel, the same decisions", Median(r[1]), "us", Spread(r[1]));
  PrintGoal("components / flat kernel", Median(ratios), "x", 1.5, true,
            "spread " + Spread(ratios) + (attacking ? ", " + std::to_string(attacking) + " attacking" : ""));
}

}  // namespace
}  // namespace rr::bench

int main(int argc, char** argv) {
  rr::bench::StartBench(&argc, argv);
  rr::bench::Decisions(300);
  benchmark::Shutdown();
  return 0;
}
