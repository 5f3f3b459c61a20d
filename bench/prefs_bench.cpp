// Preference store speed: committed writes per second on disk (each one a durable transaction) and
// reads per second, the figures that bound how often the game may touch the store.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/prefs/PreferenceStore.h"

namespace {

// A scratch data directory, removed when the benchmark ends.
struct ScratchDir {
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rr-prefs-bench-XXXXXX").string();
    path = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

// One committed write per iteration; `write` gets the iteration number and stores something new
// (rewriting an unchanged value leaves every page as it was and costs no disk write).
template <class Write>
void MeasureWrites(benchmark::State& state, Write write) {
  ScratchDir dir;
  auto store = rr::PreferenceStore::Open(dir.path);
  std::int32_t i = 0;
  for (auto _ : state) {
    if (!write(*store, i++)) state.SkipWithError("write failed");
  }
  state.counters["writes/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SetIntOnDisk(benchmark::State& state) {
  MeasureWrites(state,
                [](rr::PreferenceStore& store, std::int32_t i) { return store.SetInt("Currency", i); });
}
BENCHMARK(BM_SetIntOnDisk)->UseRealTime();

void BM_SetStringManyKeysOnDisk(benchmark::State& state) {
  MeasureWrites(state, [](rr::PreferenceStore& store, std::int32_t i) {
    return store.SetString("key" + std::to_string(i % 1000), "Wave " + std::to_string(i));
  });
}
BENCHMARK(BM_SetStringManyKeysOnDisk)->UseRealTime();

void BM_GetIntOnDisk(benchmark::State& state) {
  ScratchDir dir;
  auto store = rr::PreferenceStore::Open(dir.path);
  for (int k = 0; k < 100; ++k) store->SetInt("key" + std::to_string(k), k);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("key42"));
  state.counters["reads/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GetIntOnDisk);

}  // namespace

BENCHMARK_MAIN();
