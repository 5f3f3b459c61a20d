// The engine's per-frame dispatch against a flat loop doing the same work on the same objects: a
// whole RunFrame (clocks, first frames, physics-step and per-frame hooks, routines, destruction)
// of N components that override EveryFrame, beside a plain loop over pointers to those same
// components calling their work directly. Medians of interleaved rounds after warm-up; the ratio
// is the goal. Also the same with half the scene made of components that override no hook.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeBuilder.h"

namespace rr::bench {

struct Work {
  float value = 0.0f;
  void Step() { value = value * 0.999f + 1.0f; }
};

/// A registered component whose per-frame hook does a little arithmetic.
class DispatchTicker : public Component {
  RR_TYPE(DispatchTicker)
 public:
  Work work;
  void EveryFrame() override { work.Step(); }
};
void DispatchTicker::Describe(TypeBuilder<DispatchTicker>&) {}
RR_REGISTER(DispatchTicker)

/// A registered component with no dispatched hook (a collider, a mesh, a label).
class DispatchIdle : public Component {
  RR_TYPE(DispatchIdle)
};
void DispatchIdle::Describe(TypeBuilder<DispatchIdle>&) {}
RR_REGISTER(DispatchIdle)

namespace {

constexpr int kFrames = 200;

// Out of line, so the compiler cannot see through the virtual call.
__attribute__((noinline)) void CallEveryFrame(Component& c) { c.EveryFrame(); }

struct Scene {
  explicit Scene(int count, int idle) {
    for (int i = 0; i < count; ++i) {
      Node& n = engine.CreateNode("n");
      tickers.push_back(&n.Add<DispatchTicker>());
      if (i < idle) n.Add<DispatchIdle>();
    }
    engine.RunFrame(0.0f);  // first frames
  }
  Engine engine;
  std::vector<DispatchTicker*> tickers;
};

// Microseconds per frame.
double EngineFrames(Scene& s) {
  auto t0 = Clock::now();
  for (int f = 0; f < kFrames; ++f) s.engine.RunFrame(0.0f);
  return MsSince(t0) * 1000.0 / kFrames;
}

// The same objects, the work done inline.
double FlatFrames(Scene& s) {
  auto t0 = Clock::now();
  for (int f = 0; f < kFrames; ++f) {
    for (DispatchTicker* t : s.tickers) t->work.Step();
    benchmark::ClobberMemory();
  }
  return MsSince(t0) * 1000.0 / kFrames;
}

// The same objects, each through its hook (what a hand-written loop over components costs).
double HookFrames(Scene& s) {
  std::vector<Component*> all(s.tickers.begin(), s.tickers.end());
  auto t0 = Clock::now();
  for (int f = 0; f < kFrames; ++f) {
    for (Component* c : all) CallEveryFrame(*c);
    benchmark::ClobberMemory();
  }
  return MsSince(t0) * 1000.0 / kFrames;
}

void Ratio(int count, int idle) {
  // One engine at a time: the flat loops walk the same objects, so all sides see the same memory.
  Scene scene(count, idle);
  auto r = Interleaved(2, 9, {[&] { return EngineFrames(scene); }, [&] { return HookFrames(scene); },
                              [&] { return FlatFrames(scene); }});
  const std::string what = std::to_string(count) + " components" + (idle ? " (+" + std::to_string(idle) + " no hook)" : "");
  for (size_t side : {1u, 2u}) {
    std::vector<double> ratios;
    for (size_t i = 0; i < r[0].size(); ++i) ratios.push_back(r[0][i] / r[side][i]);
    std::string note = std::to_string(Median(r[0])).substr(0, 6) + " us vs " +
                       std::to_string(Median(r[side])).substr(0, 6) + " us a frame, spread " + Spread(ratios);
    if (side == 1 && count >= 10000) {
      PrintGoal(what + ": engine / flat loop of hook calls", Median(ratios), "x", 3.0, true, note);
    } else {
      PrintInfo(what + (side == 1 ? ": engine / flat loop of hook calls" : ": engine / flat loop, work inline"),
                Median(ratios), "x", note);
    }
  }
}

void BM_EngineFrame(benchmark::State& state) {
  Scene scene(static_cast<int>(state.range(0)), 0);
  for (auto _ : state) scene.engine.RunFrame(0.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineFrame)->Arg(1000)->Arg(10000);

}  // namespace
}  // namespace rr::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("Engine dispatch, medians of 9 interleaved rounds after 2 warm-up rounds\n");
  rr::bench::Ratio(1000, 0);
  rr::bench::Ratio(10000, 0);
  rr::bench::Ratio(10000, 10000);
  benchmark::Shutdown();
  return 0;
}
