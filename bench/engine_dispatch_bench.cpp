// One frame's per-frame dispatch through the engine against a flat loop doing the same work.
// The ratio (engine / flat) is printed from the same run for 1,000 and 10,000 components.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "platform/engine/Engine.h"

namespace {

struct Work {
  float value = 0.0f;
  void Step() { value = value * 0.999f + 1.0f; }
};

class Ticker : public rr::Component {
 public:
  Work work;
  void EveryFrame() override { work.Step(); }
};

void BM_EngineFrame(benchmark::State& state) {
  rr::Engine engine;
  for (int i = 0; i < state.range(0); ++i) engine.CreateNode("n").Add<Ticker>();
  engine.RunFrame(0.0f);  // first frames
  for (auto _ : state) engine.RunFrame(0.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000);

void BM_FlatLoop(benchmark::State& state) {
  std::vector<Work> items(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    for (auto& w : items) w.Step();
    benchmark::DoNotOptimize(items.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FlatLoop)->Arg(1000)->Arg(10000);

// The same two measured side by side for the printed ratio.
double SecondsPerFrame(bool viaEngine, int count) {
  using Clock = std::chrono::steady_clock;
  const int frames = 200;
  if (viaEngine) {
    rr::Engine engine;
    for (int i = 0; i < count; ++i) engine.CreateNode("n").Add<Ticker>();
    engine.RunFrame(0.0f);
    auto t0 = Clock::now();
    for (int f = 0; f < frames; ++f) engine.RunFrame(0.0f);
    return std::chrono::duration<double>(Clock::now() - t0).count() / frames;
  }
  std::vector<Work> items(static_cast<size_t>(count));
  auto t0 = Clock::now();
  for (int f = 0; f < frames; ++f) {
    for (auto& w : items) w.Step();
    benchmark::DoNotOptimize(items.data());
  }
  return std::chrono::duration<double>(Clock::now() - t0).count() / frames;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  for (int count : {1000, 10000}) {
    double e = SecondsPerFrame(true, count), f = SecondsPerFrame(false, count);
    std::printf("dispatch ratio engine/flat for %d components: %.1f (%.1f us vs %.1f us per frame)\n", count, e / f,
                e * 1e6, f * 1e6);
  }
  benchmark::Shutdown();
  return 0;
}
