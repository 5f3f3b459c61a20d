// Zombie decisions: TQ_Enemy::EveryFrame for a crowd of the shipped templates in the first wave's
// level, against a flat kernel that makes the same decisions (distance, reach, walk, turn) on
// plain arrays. Right after the spawn, so every zombie walks and most turn (the goal), and three
// seconds on, the crowd walking straight at the vehicle (for information); none attacks yet.
// Medians of interleaved rounds after warm-up, and a check that both sides moved the crowd alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr::bench {
namespace {

// A batch replays the crowd's first kPasses frames after the spawn on one side (every zombie
// walks, most turn toward the vehicle, the first ones come into the dead zone); a round runs
// kPairs batches of each side, alternating (AB, BA, AB, ...), so both meet the same state of the
// host, and its ratio is the median of its pairs' ratios, which one batch hit by an interrupt or a
// neighbour cannot move.
constexpr int kPasses = 60;
constexpr int kPairs = 9;
constexpr int kWarmupRounds = 4;
constexpr int kRounds = 25;
// Farther apart than this after the same frames from the same pose, the two sides decided differently.
constexpr float kSameDecisions = 1e-3f;

struct FlatEnemy {
  glm::vec3 position;
  glm::quat rotation;
  float moveSpeed, rotateSpeed, attackDistance, distance = 0.0f;
  bool died = false, onAttackNow = false, onHitNow = false, canMove = true, oldCanMove = false, canAttack = false,
       canRotate = true;
};

// The decisions of TQ_Enemy::EveryFrame, on arrays (an attack starting only marks the zombie, as
// the attack's first step does).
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
    if (e.canAttack && !e.onAttackNow) e.onAttackNow = true;
  }
  benchmark::DoNotOptimize(crowd.data());
}

struct StartPose {
  glm::vec3 position;
  glm::quat rotation;
};

// One side's figures: per-frame microseconds (round medians) and the rounds' ratios.
struct Comparison {
  std::vector<double> components, kernel, ratios;
  int mostDiffering = 0;  // zombies the two sides left apart, the most after any batch
};

// Compares the sides over kPasses frames from the crowd's present state, restored before every batch.
Comparison Compare(const std::vector<TQ_Enemy*>& enemies, glm::vec3 target, float dt) {
  std::vector<StartPose> start;
  std::vector<FlatEnemy> flatStart;
  for (TQ_Enemy* e : enemies) {
    Node& node = e->GetNode();
    // Set once as every batch sets it, so both sides start from the very same numbers.
    node.SetPose(node.Position(), node.Rotation());
    start.push_back({node.Position(), node.Rotation()});
    flatStart.push_back({start.back().position, start.back().rotation, e->moveSpeed, e->rotateSpeed, e->attackDistance});
    FlatEnemy& f = flatStart.back();
    f.died = e->died, f.onAttackNow = e->onAttackNow, f.onHitNow = e->onHitNow, f.canRotate = e->canRotate;
    f.oldCanMove = e->oldCanMove;
  }
  std::vector<FlatEnemy> flat = flatStart;
  // Every batch starts its side from the same poses: the sides make the same decisions on the
  // same data, a long measurement stays where it started (nobody walks into reach), and the two
  // can be compared at its end.
  auto viaComponents = [&] {
    for (size_t i = 0; i < enemies.size(); ++i) enemies[i]->GetNode().SetPose(start[i].position, start[i].rotation);
    auto t0 = Clock::now();
    for (int p = 0; p < kPasses; ++p)
      for (TQ_Enemy* e : enemies) e->EveryFrame();
    return MsSince(t0) * 1000.0 / kPasses;
  };
  auto viaKernel = [&] {
    flat = flatStart;
    auto t0 = Clock::now();
    for (int p = 0; p < kPasses; ++p) FlatKernel(flat, target, dt);
    return MsSince(t0) * 1000.0 / kPasses;
  };
  auto differing = [&] {
    int n = 0;
    for (size_t i = 0; i < enemies.size(); ++i) {
      const Node& node = enemies[i]->GetNode();
      const glm::quat turned = node.Rotation() * glm::inverse(flat[i].rotation);
      const float apart = glm::distance(node.Position(), flat[i].position) + glm::length(glm::vec3(turned.x, turned.y, turned.z));
      n += apart <= kSameDecisions ? 0 : 1;
    }
    return n;
  };
  Comparison out;
  for (int r = 0; r < kWarmupRounds + kRounds; ++r) {
    std::vector<double> a, b, pairs;
    for (int i = 0; i < kPairs; ++i) {
      if (i % 2 == 0) {
        a.push_back(viaComponents());
        b.push_back(viaKernel());
      } else {
        b.push_back(viaKernel());
        a.push_back(viaComponents());
      }
      pairs.push_back(a.back() / b.back());
      out.mostDiffering = std::max(out.mostDiffering, differing());
    }
    if (r < kWarmupRounds) continue;
    out.components.push_back(Median(a));
    out.kernel.push_back(Median(b));
    out.ratios.push_back(Median(pairs));
  }
  // Left as it started, for what is measured next.
  for (size_t i = 0; i < enemies.size(); ++i) enemies[i]->GetNode().SetPose(start[i].position, start[i].rotation);
  return out;
}

void Decisions(int zombies) {
  Session session(false);
  bool started = session.StartCrowd(zombies, true);
  std::vector<TQ_Enemy*> enemies = session.engine.FindAll<TQ_Enemy>();
  TQ_GamePlayManager* game = TQ_GamePlayManager::Instance();
  TQ_PlayerManager* vehicle = game ? game->playerVehicle.Get() : nullptr;
  const glm::vec3 target = vehicle ? vehicle->GetNode().Position() : glm::vec3(0.0f);
  const float dt = Time::Delta();
  // Two frames as the game runs them take the vehicle and send the first walking message, so
  // every measured frame is one of walking and turning.
  for (int i = 0; i < 2; ++i)
    for (TQ_Enemy* e : enemies) e->EveryFrame();
  const Comparison spawned = Compare(enemies, target, dt);
  // Three seconds on, the crowd has turned toward the vehicle and walks straight at it: the
  // frames of most of a wave, measured for information.
  for (int i = 0; i < 180; ++i)
    for (TQ_Enemy* e : enemies) e->EveryFrame();
  const Comparison facing = Compare(enemies, target, dt);

  int attacking = 0;
  for (TQ_Enemy* e : enemies) attacking += e->onAttackNow ? 1 : 0;
  std::printf("Zombie decisions, %d zombies of the shipped templates%s, %d rounds of %d interleaved pairs of %d frames\n",
              static_cast<int>(enemies.size()), started ? "" : " (THE WAVE DID NOT SPAWN)", kRounds, kPairs, kPasses);
  PrintInfo("TQ_Enemy::EveryFrame for the crowd, per frame", Median(spawned.components), "us", Spread(spawned.components));
  PrintInfo("flat kernel, the same decisions, per frame", Median(spawned.kernel), "us", Spread(spawned.kernel));
  char facingTimes[64];
  std::snprintf(facingTimes, sizeof facingTimes, " (%.2f us against %.2f us)", Median(facing.components),
                Median(facing.kernel));
  PrintInfo("components / flat kernel 3 s on, facing the vehicle", Median(facing.ratios), "x",
            "spread " + Spread(facing.ratios) + facingTimes);
  PrintGoal("zombies the kernel moved otherwise than EveryFrame", std::max(spawned.mostDiffering, facing.mostDiffering),
            "", 0, true, attacking ? std::to_string(attacking) + " attacking" : "");
  PrintGoal("components / flat kernel", Median(spawned.ratios), "x", 1.5, true, "spread " + Spread(spawned.ratios));
}

}  // namespace
}  // namespace rr::bench

int main(int argc, char** argv) {
  rr::bench::StartBench(&argc, argv);
  rr::bench::Decisions(300);
  benchmark::Shutdown();
  return 0;
}
