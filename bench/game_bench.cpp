// The game as a whole: game seconds simulated per wall second for the first wave played by the
// autopilot; a stress wave of 300 zombies, frame time p50 and p99 of logic plus physics; and the
// draw calls per frame of that wave in the window (offscreen when there is no display).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/TQ_Waves.h"
#include "platform/app/Window.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneSystem.h"
#include "demo/Autopilot.h"

namespace rr {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

std::string FirstWaveScene() {
  TQ_Waves* waves = TQ_Waves::Instance();
  return waves && !waves->wave.empty() ? waves->wave[0].sceneName : "Level1";
}

void WaveOneSpeed() {
  Prefs::OpenInMemory();
  Log::StartCapture();
  Engine engine;
  PhysicsSystem::Install(engine);
  Autopilot::Install(engine);
  Scenes::System().LoadNow(FirstWaveScene());
  auto t0 = Clock::now();
  int frames = 0;
  while (frames < 60 * 300 && !Log::Contains("Finished Game With Success") && !Log::Contains("Finished Game With Fail")) {
    engine.RunFrame(kFrame);
    ++frames;
  }
  double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  std::printf("wave 1 by the autopilot: %s after %.1f game s, %.0f game seconds per wall second\n",
              Log::Contains("Finished Game With Success") ? "won" : "not won", frames * kFrame, frames * kFrame / wall);
  Log::StopCapture();
}

// Loads the level, presses start, and adds `count` walkers round the vehicle.
void StartStressWave(Engine& engine, int count) {
  Scenes::System().LoadNow(FirstWaveScene());
  for (int i = 0; i < 60 * 4; ++i) engine.RunFrame(kFrame);  // count-down over
  Node* walker = Resources::Template("ZombieWalker");
  if (!walker) return;
  for (int i = 0; i < count; ++i) {
    float angle = Random::Range(0.0f, 6.2831853f), r = Random::Range(12.0f, 34.0f);
    engine.Instantiate(*walker, Pose{{r * std::sin(angle), 0.0f, r * std::cos(angle)}, {}});
  }
}

void StressFrameTimes() {
  Prefs::OpenInMemory();
  Log::StartCapture();
  Engine engine;
  PhysicsSystem::Install(engine);
  Autopilot::Install(engine);
  StartStressWave(engine, 300);
  std::vector<double> ms;
  for (int i = 0; i < 600; ++i) {
    auto t0 = Clock::now();
    engine.RunFrame(kFrame);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("stress wave of 300 zombies, logic and physics: p50 %.2f ms, p99 %.2f ms per frame\n",
              ms[ms.size() / 2], ms[ms.size() * 99 / 100]);
  Log::StopCapture();
}

void StressDrawCalls() {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
  Prefs::OpenInMemory();
  Log::StartCapture();
  Window window;
  WindowOptions wo;
  wo.hidden = true;
  if (!window.Create(wo)) {
    std::printf("draw calls: no window could be made here\n");
    return;
  }
  {
    Engine engine;
    PhysicsSystem::Install(engine);
    auto& render = engine.AddSystem<RenderSystem>(&window);
    Autopilot::Install(engine);
    StartStressWave(engine, 300);
    engine.RunFrame(kFrame);
    const auto& s = render.GetRenderer().Stats();
    std::printf("stress wave of 300 zombies in the window: %d draw calls, %d triangles per frame\n", s.drawCalls,
                s.triangles);
  }
  window.Destroy();
  Log::StopCapture();
}

void BM_StressFrame(benchmark::State& state) {
  Prefs::OpenInMemory();
  Log::StartCapture();
  Engine engine;
  PhysicsSystem::Install(engine);
  Autopilot::Install(engine);
  StartStressWave(engine, static_cast<int>(state.range(0)));
  for (auto _ : state) engine.RunFrame(kFrame);
  Log::StopCapture();
}
BENCHMARK(BM_StressFrame)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
}  // namespace rr

int main(int argc, char** argv) {
  rr::Resources::SetContentDirectory(std::string(RR_SOURCE_DIR) + "/content");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  rr::WaveOneSpeed();
  rr::StressFrameTimes();
  rr::StressDrawCalls();
  benchmark::Shutdown();
  return 0;
}
