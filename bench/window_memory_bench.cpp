// Memory of the windowed game over waves played in one run: the real application (the game's
// hooks, a window offscreen when there is no display) started with --autopilot, so the garage
// autopilot plays wave after wave, at a small window and a fixed frame time, each wave's roster
// cut to an eighth of the shipped one (at least one of each kind) so a run fits in `make bench`.
// The process's resident memory is sampled each time the garage is reached; the goal is that it
// stays flat over ten waves once the first has been played (first loads, caches and the
// rasteriser's shaders are made by then).
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WindowBench.h"
#include "core/TQ_API.h"
#include "flow/GameAppHooks.h"
#include "garage/TQ_MainMenuManager.h"

namespace rr::bench {
namespace {

constexpr int kWavesAfterFirst = 10;  // the waves the goal is about
constexpr double kFlatMb = 1.0;
constexpr int kRosterShare = 8;       // each wave unit keeps 1/kRosterShare of its zombies
const char* const kWindow = "320x240";
const char* const kStep = "0.05";
const char* const kMostFrames = "200000";  // a run that stops playing still ends

double ResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0.0;
}

double HeapMb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }
struct Visit {
  double rss = 0.0, heap = 0.0;
  std::string played;  // the wave played before this visit
  double gameSeconds = 0.0;
};

// Samples memory at every garage visit and ends the run after the last wave.
class WaveMemory : public EngineSystem {
 public:
  WaveMemory() {
    TQ_MainMenuManager::OnGarageReady.Add(this, &WaveMemory::TQ_MainMenuManager_OnGarageReady);
    TQ_GamePlayManager::OnGameStarted.Add(this, &WaveMemory::TQ_GamePlayManager_OnGameStarted);
    TQ_GamePlayManager::OnGameFinished.Add(this, &WaveMemory::TQ_GamePlayManager_OnGameFinished);
  }
  ~WaveMemory() override {
    TQ_MainMenuManager::OnGarageReady.Remove(this, &WaveMemory::TQ_MainMenuManager_OnGarageReady);
    TQ_GamePlayManager::OnGameStarted.Remove(this, &WaveMemory::TQ_GamePlayManager_OnGameStarted);
    TQ_GamePlayManager::OnGameFinished.Remove(this, &WaveMemory::TQ_GamePlayManager_OnGameFinished);
  }

  std::vector<Visit> visits;

 private:
  void TQ_MainMenuManager_OnGarageReady(TQ_MainMenuManager*) {
    visits.push_back({ResidentMb(), HeapMb(), played, Engine::Current().GetClock().now - startedAt});
    played = "";
    if (static_cast<int>(visits.size()) > kWavesAfterFirst + 1) Engine::Current().Quit();
  }
  void TQ_GamePlayManager_OnGameStarted() {
    startedAt = Engine::Current().GetClock().now;
    const int wave = TQ_API::GetLatestWave();
    TQ_Waves* waves = TQ_Waves::Instance();
    int zombies = 0;
    if (waves && wave >= 0 && wave < static_cast<int>(waves->wave.size()))
      for (const TQ_WaveUnit& u : waves->wave[static_cast<size_t>(wave)].waveUnit) zombies += u.amount;
    played = "wave " + std::to_string(wave + 1) + " (" + Scenes::ActiveName() + ", " +
             std::to_string(zombies) + " zombies)";
  }
  void TQ_GamePlayManager_OnGameFinished(bool success, int, int) { played += success ? " won" : " lost"; }

  std::string played;
  double startedAt = 0.0;
};

int Run() {
  char dirTemplate[] = "/tmp/rr-window-memory-XXXXXX";
  const char* dataDir = mkdtemp(dirTemplate);
  if (!dataDir) {
    std::printf("Window memory: no temporary data directory could be made\n");
    return 1;
  }
  WaveMemory* memory = nullptr;
  AppHooks hooks = GameAppHooks();
  auto gameReady = hooks.engineReady;
  hooks.engineReady = [&](Engine& engine, const AppOptions& options) {
    gameReady(engine, options);
    Log::SetEcho(false);  // the figures below are the output
    if (TQ_Waves* waves = TQ_Waves::Instance())
      for (TQ_Waves::Wave& w : waves->wave)
        for (TQ_WaveUnit& u : w.waveUnit) u.amount = std::max(1, u.amount / kRosterShare);
    memory = &engine.AddSystem<WaveMemory>();
  };
  std::vector<std::string> args = {"rotten-road", "--autopilot", "--window", kWindow, "--dt", kStep,
                                   "--seed", "1", "--data-dir", dataDir, "--frames", kMostFrames};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::vector<Visit> visits;
  hooks.beforeExit = [&](Engine&) {
    if (memory) visits = memory->visits;
  };
  auto t0 = Clock::now();
  int status = RunApp(static_cast<int>(argv.size()), argv.data(), hooks);
  const double seconds = MsSince(t0) / 1000.0;
  std::filesystem::remove_all(dataDir);

  std::printf("Window memory over waves played by the garage autopilot in one run (--autopilot --window %s --dt %s, "
              "rosters 1/%d of the shipped, %.0f s)\n",
              kWindow, kStep, kRosterShare, seconds);
  for (size_t i = 0; i < visits.size(); ++i)
    PrintInfo(i == 0 ? std::string("garage at start, RSS") : "garage after " + visits[i].played + ", RSS", visits[i].rss,
              "MB",
              "heap in use " + std::to_string(visits[i].heap).substr(0, 5) + " MB" +
                  (i == 0 ? "" : ", " + std::to_string(static_cast<int>(visits[i].gameSeconds)) + " s of game"));
  if (status != 0 || static_cast<int>(visits.size()) < kWavesAfterFirst + 2) {
    std::printf("  the run ended after %zu garage visits of %d (exit status %d)\n", visits.size(), kWavesAfterFirst + 2,
                status);
    PrintGoal("RSS change over ten waves after the first (not measured)", 99.0, "MB", kFlatMb);
    return 1;
  }
  const double growth = visits.back().rss - visits[1].rss;
  PrintGoal("RSS change, garage after wave 1 to after wave 11 (absolute)", std::abs(growth), "MB", kFlatMb, true,
            (growth >= 0 ? "grew " : "shrank ") + std::to_string(std::abs(growth)).substr(0, 4) + " MB");
  PrintInfo("heap change over the same ten waves", visits.back().heap - visits[1].heap, "MB");
  return 0;
}

}  // namespace
}  // namespace rr::bench

int main(int argc, char** argv) { return rr::bench::WindowBenchMain(argc, argv, rr::bench::Run); }
