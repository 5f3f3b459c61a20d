// Scene loading behind a loading bar: for the garage and the wave levels, the time to build the
// whole scene at once, and, loaded in steps as the asynchronous load does (its default node budget
// per frame), the number of frames and the longest single frame's step, the figure that decides
// whether a loading bar keeps moving. Templates are warm (parsed by the load before); the first,
// cold load of each scene is reported beside it. The worker thread gets a frame's time (16 ms) to
// read and parse the file before the first step, as it does in the game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>
#include <thread>

#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/SceneSystem.h"

namespace {

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Loads the scene in steps of `budget` nodes; returns the longest step in ms and counts the steps.
double SteppedLoad(const std::string& scene, int budget, int& steps) {
  rr::SceneFileLoad load(scene, true);
  // The worker reads and parses the file while the frame that asked for the load ends.
  std::this_thread::sleep_for(std::chrono::milliseconds(16));
  double longest = 0.0;
  steps = 0;
  bool finished = false;
  while (!finished) {
    auto t0 = std::chrono::steady_clock::now();
    finished = load.Step(budget);
    longest = std::max(longest, Ms(std::chrono::steady_clock::now() - t0));
    ++steps;
  }
  if (!load.Errors().empty()) steps = -1;
  return longest;
}

void BM_SceneLoad(benchmark::State& state, const std::string& scene) {
  rr::Engine engine;
  rr::PhysicsSystem::Install(engine);
  rr::Resources::Clear();
  const int budget = rr::Scenes::System().AsyncNodesPerFrame();
  int steps = 0;
  double coldLongest = SteppedLoad(scene, budget, steps);
  if (steps < 0) {
    state.SkipWithError(("scene " + scene + " does not load").c_str());
    return;
  }
  double longest = 0.0, whole = 0.0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    auto roots = rr::Resources::LoadSceneRoots(scene);
    whole = Ms(std::chrono::steady_clock::now() - t0);
    benchmark::DoNotOptimize(roots);
    longest = SteppedLoad(scene, budget, steps);
  }
  state.counters["whole_ms"] = whole;
  state.counters["frames"] = steps;
  state.counters["longest_step_ms"] = longest;
  state.counters["cold_longest_step_ms"] = coldLongest;
}

BENCHMARK_CAPTURE(BM_SceneLoad, MainMenu, std::string("MainMenu"))->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_SceneLoad, Highway, std::string("Highway"))->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_SceneLoad, Farm, std::string("Farm"))->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(BM_SceneLoad, Town, std::string("Town"))->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
BENCHMARK_MAIN();
