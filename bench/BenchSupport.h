#pragma once
// What the benchmark programs share: a game session set up like the app's headless one, the first
// wave's level played with a crowd of a chosen size from the shipped zombie templates, percentiles,
// medians of interleaved repetitions, and one line per figure with its goal beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "combat/TQ_Enemy.h"
#include "combat/TQ_WaveManager.h"
#include "core/TQ_GamePlayManager.h"
#include "core/TQ_Waves.h"
#include "platform/app/FramePump.h"
#include "platform/app/Screen.h"
#include "platform/audio/AudioClip.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/UiSystem.h"
#include "demo/AutoStart.h"
#include "demo/Autopilot.h"

namespace rr::bench {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

/// What every game benchmark's main does first: the source tree's content, then the library's flags.
inline void StartBench(int* argc, char** argv) {
  Resources::SetContentDirectory(std::string(RR_SOURCE_DIR) + "/content");
  AudioClips::SetContentDirectory(Resources::ContentDirectory());
  benchmark::Initialize(argc, argv);
}

/// Milliseconds since t0.
inline double MsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

/// The p-quantile (0..1) of the samples, nearest rank.
inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(std::lround(p * static_cast<double>(v.size() - 1)));
  return v[std::min(i, v.size() - 1)];
}
/// The median of the samples.
inline double Median(const std::vector<double>& v) { return Percentile(v, 0.5); }

/// Spread of the samples as "min..max".
inline std::string Spread(const std::vector<double>& v, const char* format = "%.2f") {
  if (v.empty()) return "";
  char a[32], b[32];
  std::snprintf(a, sizeof a, format, *std::min_element(v.begin(), v.end()));
  std::snprintf(b, sizeof b, format, *std::max_element(v.begin(), v.end()));
  return std::string(a) + ".." + b;
}

/// One figure with its goal: "<= goal" when atMost, else ">= goal".
inline void PrintGoal(const std::string& what, double value, const char* unit, double goal, bool atMost = true,
                      const std::string& note = "") {
  bool ok = atMost ? value <= goal : value >= goal;
  std::printf("  %-56s %10.2f %-9s goal %s %-9g %-6s %s\n", what.c_str(), value, unit, atMost ? "<=" : ">=", goal,
              ok ? "ok" : "MISSED", note.c_str());
  std::fflush(stdout);
}

/// A figure printed for information, with no goal.
inline void PrintInfo(const std::string& what, double value, const char* unit, const std::string& note = "") {
  std::printf("  %-56s %10.2f %-9s %s\n", what.c_str(), value, unit, note.c_str());
  std::fflush(stdout);
}

/// Runs every side once per round, warm-up rounds first, the sides interleaved; returns each
/// side's measured results (one per measured round).
inline std::vector<std::vector<double>> Interleaved(int warmupRounds, int rounds,
                                                    const std::vector<std::function<double()>>& sides) {
  std::vector<std::vector<double>> out(sides.size());
  for (int r = 0; r < warmupRounds + rounds; ++r)
    for (size_t s = 0; s < sides.size(); ++s) {
      double v = sides[s]();
      if (r >= warmupRounds) out[s].push_back(v);
    }
  return out;
}

/// The scene the first wave is played in.
inline std::string FirstWaveScene() {
  TQ_Waves* waves = TQ_Waves::Instance();
  return waves && !waves->wave.empty() ? waves->wave[0].sceneName : "Highway";
}

/// Sets the first wave's roster to `zombies` of the shipped kinds (8 walkers to 1 brute and 1
/// thrower). The wave manager spawns them in the level's own spawn areas.
inline std::vector<TQ_WaveUnit>& ShippedFirstWave() {
  static std::vector<TQ_WaveUnit> shipped;
  static bool taken = false;
  TQ_Waves* waves = TQ_Waves::Instance();
  if (!taken && waves && !waves->wave.empty()) {
    shipped = waves->wave[0].waveUnit;
    taken = true;
  }
  return shipped;
}

/// Puts the shipped roster back into the first wave.
inline void RestoreFirstWave() {
  std::vector<TQ_WaveUnit>& shipped = ShippedFirstWave();
  if (TQ_Waves* waves = TQ_Waves::Instance(); waves && !waves->wave.empty()) waves->wave[0].waveUnit = shipped;
}

inline void SetFirstWaveCrowd(int zombies) {
  ShippedFirstWave();
  TQ_Waves* waves = TQ_Waves::Instance();
  if (!waves || waves->wave.empty()) return;
  int brutes = zombies / 10, throwers = zombies / 10;
  int walkers = zombies - brutes - throwers;
  auto unit = [](const char* templ, const char* name, int amount) {
    TQ_WaveUnit u;
    u.enemy = Resources::Template(templ);
    u.name = name;
    u.amount = amount;
    return u;
  };
  waves->wave[0].waveUnit = {unit("ZombieWalker", "Walker", walkers), unit("ZombieBrute", "Brute", brutes),
                             unit("ZombieThrower", "Thrower", throwers)};
}

/// Process-wide state a session needs before its engine exists.
struct SessionPrep {
  SessionPrep() {
    Prefs::OpenInMemory();
    Log::StartCapture();
    Screen::SetHeadless({1280, 720}, {});
  }
  ~SessionPrep() { Log::StopCapture(); }
};

/// A game session as the app makes it (headless unless a window is given).
class Session : SessionPrep {
 public:
  explicit Session(bool autopilot, Window* window = nullptr) {
    engine.AddSystem<FramePump>(nullptr);
    Scenes::System();
    PhysicsSystem::Install(engine);
    if (window) render = &engine.AddSystem<RenderSystem>(window);
    UiSystem::Ensure();
    if (autopilot) Autopilot::Install(engine);
  }

  /// Loads the first wave's level with a crowd of `zombies`, presses start, runs the count-down
  /// and the spawn. Returns false if the wave did not spawn. With `harmless`, blows and throws do
  /// no damage, so the vehicle stands through a long measurement.
  bool StartCrowd(int zombies, bool harmless) {
    SetFirstWaveCrowd(zombies);
    if (!Scenes::System().LoadNow(FirstWaveScene())) return false;
    engine.RunFrame(kFrame);
    // Pressed as a player does, so the HUD leaves its wave panel for the one of play.
    if (TQ_GamePlayManager* game = TQ_GamePlayManager::Instance()) AutoStart::PressStart(*game);
    for (int i = 0; i < 60 * 10; ++i) {
      engine.RunFrame(kFrame);
      TQ_WaveManager* waves = TQ_WaveManager::Instance();
      if (waves && waves->totalEnemies > 0) break;
    }
    TQ_WaveManager* waves = TQ_WaveManager::Instance();
    if (!waves || waves->totalEnemies < zombies) return false;
    if (harmless)
      for (TQ_Enemy* e : engine.FindAll<TQ_Enemy>()) e->attackDamage = 0.0f;
    return true;
  }

  /// Runs `frames` frames and returns each one's milliseconds.
  std::vector<double> TimeFrames(int frames) {
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
      auto t0 = Clock::now();
      engine.RunFrame(kFrame);
      ms.push_back(MsSince(t0));
    }
    return ms;
  }

  Engine engine;
  RenderSystem* render = nullptr;
};

}  // namespace rr::bench
