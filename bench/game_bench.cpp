// The game as a whole, headless: a level's first load; logic plus physics of the first wave's
// level (its HUD, health bars, props and the shipped zombie templates) for crowds of 100 to 3000,
// with the autopilot measured apart; and the first wave played by the autopilot, in game seconds
// per wall second. Run it on two cores (`make bench` does: taskset -c 0,1).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BenchSupport.h"

namespace rr::bench {

// The figure `measure` gives in a new process (-1 if it could not run): nothing the parent made
// or freed is in its memory or caches.
double InANewProcess(const std::function<double()>& measure) {
  int fd[2];
  if (pipe(fd) != 0) return -1.0;
  pid_t child = fork();
  if (child == 0) {
    close(fd[0]);
    double figure = measure();
    if (write(fd[1], &figure, sizeof figure) != sizeof figure) _exit(1);
    _exit(0);
  }
  close(fd[1]);
  double figure = -1.0;
  if (child < 0 || read(fd[0], &figure, sizeof figure) != sizeof figure) figure = -1.0;
  close(fd[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return figure;
}

// Milliseconds of the level's first load in a new process (content, templates and clips all new
// to it), with synthesised clips kept in `clipCache` as the game keeps them in the data directory.
double FirstLoadInANewProcess(const std::string& clipCache) {
  return InANewProcess([&clipCache] {
    AudioClips::SetCacheDirectory(clipCache);
    Session session(false);
    auto t0 = Clock::now();
    return Scenes::System().LoadNow(FirstWaveScene()) ? MsSince(t0) : -1.0;
  });
}

void FirstLoad() {
  char dir[] = "/tmp/rr-bench-clips-XXXXXX";
  if (!mkdtemp(dir)) return;
  double cold = FirstLoadInANewProcess(dir);  // the machine's first start: clips synthesised and stored
  std::vector<double> warm;
  for (int i = 0; i < 5; ++i) warm.push_back(FirstLoadInANewProcess(dir));
  std::filesystem::remove_all(dir);
  std::printf("Loading the first wave's level (%s) in a new process\n", FirstWaveScene().c_str());
  PrintGoal("first load (clips kept from an earlier start, median of 5)", Median(warm), "ms", 100.0, true,
            Spread(warm));
  PrintInfo("first load on a machine's first start (clips synthesised)", cold, "ms");
}

// The shipped program beside this one, headless with the autopilot through the first wave: its
// peak resident memory, as the kernel counts it for a child.
void HeadlessPeakMemory() {
  std::error_code ec;
  std::filesystem::path game = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "rotten-road";
  char dir[] = "/tmp/rr-bench-data-XXXXXX";
  if (ec || !std::filesystem::exists(game) || !mkdtemp(dir)) return;
  pid_t child = fork();
  if (child == 0) {
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    execl(game.c_str(), game.c_str(), "--headless", "--autopilot", "--frames", "3600", "--data-dir", dir, nullptr);
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  if (child > 0) wait4(child, &status, 0, &usage);
  std::filesystem::remove_all(dir);
  std::printf("The game headless with the autopilot, 60 game seconds of the first wave\n");
  if (child <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::printf("  the game did not run to the end (status %d)\n", status);
    return;
  }
  PrintGoal("peak resident memory", usage.ru_maxrss / 1024.0, "MB", 64.0);
}

// Peak resident kilobytes of a new process that spawns a crowd of `zombies` and runs it 60 frames.
double CrowdPeakKilobytes(int zombies) {
  return InANewProcess([zombies] {
    Session session(false);
    if (!session.StartCrowd(zombies, true)) return -1.0;
    session.TimeFrames(60);
    struct rusage usage {};
    return getrusage(RUSAGE_SELF, &usage) == 0 ? static_cast<double>(usage.ru_maxrss) : -1.0;
  });
}

// What one more zombie costs in memory: the peak of a 3000 crowd over that of a 300 crowd, each
// in a process of its own (medians of 3), per zombie between them.
void CrowdMemory() {
  std::vector<double> small, large;
  for (int i = 0; i < 3; ++i) {
    small.push_back(CrowdPeakKilobytes(300));
    large.push_back(CrowdPeakKilobytes(3000));
  }
  std::printf("Memory of the first wave's level with a crowd, headless, each crowd in a new process\n");
  PrintInfo("resident memory per zombie (peak at 3000 against 300)", (Median(large) - Median(small)) / 2700.0, "KB");
}

struct CrowdResult {
  double p50 = 0.0, p99 = 0.0;
  double touching = 0.0;  // zombies touching another zombie, pairs per zombie, in the last step
  double physicsP50 = 0.0, restP50 = 0.0;  // the medians of the frame's two parts (PhaseClock)
  bool started = false;
};

// Where a frame's time goes: from its start to the end of its last physics step (input,
// notifications and first frames come before, and take next to nothing in a running wave), and
// from there to the render point: per-frame hooks, routines, destruction and the UI's build.
// Added after every other system, so its hooks come last at each point.
struct PhaseClock : EngineSystem {
  bool recording = false;
  Clock::time_point begin, physicsDone;
  std::vector<double> physicsMs, restMs;
  void BeginFrame() override { begin = physicsDone = Clock::now(); }
  void StepPhysics(float) override { physicsDone = Clock::now(); }
  void Render() override {
    if (!recording) return;
    physicsMs.push_back(std::chrono::duration<double, std::milli>(physicsDone - begin).count());
    restMs.push_back(MsSince(physicsDone));
  }
};

// How dense the crowd stands: pairs of zombies touching in the last step, per zombie (kept apart
// by the crowd pass, or by Bullet's contacts where content makes no crowd of them).
double ZombiePairsPerZombie(int zombies) {
  PhysicsSystem* physics = PhysicsSystem::Find();
  if (!physics || zombies <= 0) return 0.0;
  PhysicsWorld& world = physics->World();
  const int enemy = physics->LayerIndex("Enemy");
  int pairs = world.CrowdContacts();
  for (const ContactEvent& e : world.StepEvents())
    if (!e.trigger && e.phase != ContactPhase::End && e.bodyA && e.bodyB &&
        world.GetBodyLayer(e.bodyA) == enemy && world.GetBodyLayer(e.bodyB) == enemy)
      ++pairs;
  return static_cast<double>(pairs) / zombies;
}

CrowdResult MeasureCrowd(int zombies, bool autopilot, int frames) {
  Session session(autopilot);
  CrowdResult r;
  r.started = session.StartCrowd(zombies, true);
  PhaseClock& phases = session.engine.AddSystem<PhaseClock>();
  session.TimeFrames(60);  // warm-up: the spawn's first contacts and caches
  phases.recording = true;
  std::vector<double> ms = session.TimeFrames(frames);
  r.p50 = Percentile(ms, 0.5);
  r.p99 = Percentile(ms, 0.99);
  r.touching = ZombiePairsPerZombie(zombies);
  r.physicsP50 = Median(phases.physicsMs);
  r.restP50 = Median(phases.restMs);
  return r;
}

void CrowdTable() {
  const std::vector<int> counts = {100, 300, 1000, 3000};
  const int rounds = 3;
  std::vector<std::vector<double>> p50(counts.size()), p99(counts.size()), touching(counts.size());
  std::vector<std::vector<double>> physics(counts.size()), rest(counts.size());
  std::vector<double> pilotP50, pilotP99, basisP50, basisP99;
  bool allStarted = true;
  // Rounds interleave the crowd sizes, so a slow spell of the machine touches every size alike.
  for (int round = 0; round < rounds; ++round) {
    for (size_t i = 0; i < counts.size(); ++i) {
      CrowdResult r = MeasureCrowd(counts[i], false, counts[i] >= 3000 ? 120 : 300);
      allStarted = allStarted && r.started;
      p50[i].push_back(r.p50);
      p99[i].push_back(r.p99);
      touching[i].push_back(r.touching);
      physics[i].push_back(r.physicsP50);
      rest[i].push_back(r.restP50);
    }
    CrowdResult with = MeasureCrowd(300, true, 300);
    pilotP50.push_back(with.p50);
    pilotP99.push_back(with.p99);
    CrowdResult without = MeasureCrowd(300, false, 300);
    basisP50.push_back(without.p50);
    basisP99.push_back(without.p99);
  }
  std::printf("Logic + physics per frame of the first wave's level (%s), headless, medians of %d interleaved "
              "rounds%s\n",
              FirstWaveScene().c_str(), rounds, allStarted ? "" : " (SOME WAVES DID NOT SPAWN)");
  // The spawn areas stay the same size, so a bigger crowd stands denser: the last column says how
  // much (physics_bench measures the cost per body at one density).
  std::printf("  %8s %10s %10s %14s %16s   %s\n", "zombies", "p50 ms", "p99 ms", "p50 us/zombie",
              "zombie pairs/z", "p99 spread");
  for (size_t i = 0; i < counts.size(); ++i)
    std::printf("  %8d %10.2f %10.2f %14.2f %16.2f   %s\n", counts[i], Median(p50[i]), Median(p99[i]),
                1000.0 * Median(p50[i]) / counts[i], Median(touching[i]), Spread(p99[i]).c_str());
  PrintGoal("300 zombies, p99", Median(p99[1]), "ms", 4.0);
  PrintGoal("1000 zombies, p99", Median(p99[2]), "ms", 12.0);
  PrintGoal("linear: p50 per zombie at 3000 / at 300", Median(p50[3]) / 3000.0 / (Median(p50[1]) / 300.0), "x", 1.5);
  // The same frames in two parts (each part's own median frame, so the parts need not add up).
  std::printf("  where the frame goes, us per zombie: %8s %12s %22s\n", "zombies", "physics", "hooks, routines, UI");
  for (size_t i = 0; i < counts.size(); ++i)
    std::printf("  %36s %8d %12.2f %22.2f\n", "", counts[i], 1000.0 * Median(physics[i]) / counts[i],
                1000.0 * Median(rest[i]) / counts[i]);
  PrintInfo("linear, physics part: per zombie at 3000 / at 300", Median(physics[3]) / Median(physics[1]) / 10.0, "x");
  PrintInfo("linear, hooks, routines, UI: per zombie at 3000 / at 300", Median(rest[3]) / Median(rest[1]) / 10.0, "x");
  std::printf("The autopilot, apart (300 zombies, the same frames with and without it)\n");
  PrintInfo("with the autopilot: p50", Median(pilotP50), "ms", Spread(pilotP50));
  PrintInfo("with the autopilot: p99", Median(pilotP99), "ms", Spread(pilotP99));
  PrintInfo("the autopilot's share of p50", Median(pilotP50) - Median(basisP50), "ms");
}

// Game seconds per wall second of the first wave, won by the autopilot.
double WaveOneOnce(bool* won, double* gameSeconds) {
  Session session(true);
  // As the app's headless run (no play script, no dump): nobody watches, so what only the eye
  // would see is left undone. The crowd table keeps it, as a phone's frame in the window does it.
  session.engine.SetUnseen(true);
  RestoreFirstWave();
  Scenes::System().LoadNow(FirstWaveScene());
  auto t0 = Clock::now();
  int frames = 0;
  while (frames < 60 * 300 && !Log::Contains("Finished Game With Success") && !Log::Contains("Finished Game With Fail")) {
    session.engine.RunFrame(kFrame);
    ++frames;
  }
  double wall = MsSince(t0) / 1000.0;
  *won = Log::Contains("Finished Game With Success");
  *gameSeconds = frames * kFrame;
  return frames * kFrame / wall;
}

// The first wave's shipped roster, as "48 Walker in Highway".
std::string ShippedRoster() {
  std::string roster;
  for (const TQ_WaveUnit& unit : ShippedFirstWave())
    roster += (roster.empty() ? "" : ", ") + std::to_string(unit.amount) + " " + unit.name;
  return (roster.empty() ? std::string("no zombies") : roster) + " in " + FirstWaveScene();
}

// Each run plays a different wave (the random numbers run on), so the median takes several.
constexpr int kWaveRuns = 7;

void WaveOne() {
  std::vector<double> speed;
  std::string runs;
  bool wonAll = true;
  for (int i = 0; i < 1 + kWaveRuns; ++i) {
    bool won = false;
    double seconds = 0.0;
    double s = WaveOneOnce(&won, &seconds);
    if (i == 0) continue;  // warm-up: the first run also loads content
    speed.push_back(s);
    wonAll = wonAll && won;
    char run[64];
    std::snprintf(run, sizeof run, "%s%.0fx in %.1f game s%s", runs.empty() ? "" : ", ", s, seconds, won ? "" : " NOT WON");
    runs += run;
  }
  std::printf("The first wave (%s) played headless by the autopilot: %s\n", ShippedRoster().c_str(), runs.c_str());
  PrintGoal("game seconds per wall second (median of " + std::to_string(kWaveRuns) + (wonAll ? ")" : ", NOT ALL WON)"), Median(speed),
            "x", 300.0, false, Spread(speed, "%.0f"));
}

}  // namespace rr::bench

int main(int argc, char** argv) {
  rr::bench::StartBench(&argc, argv);
  // `game_bench crowd N [autopilot]`: one crowd of N, 600 frames (RR_CROWD_FRAMES sets how many),
  // for a profiler.
  if (argc >= 3 && std::string(argv[1]) == "crowd") {
    const char* frames = std::getenv("RR_CROWD_FRAMES");
    auto r = rr::bench::MeasureCrowd(std::atoi(argv[2]), argc >= 4, frames ? std::max(1, std::atoi(frames)) : 600);
    std::printf("%s zombies: p50 %.3f ms, p99 %.3f ms, %.2f zombie pairs touching per zombie%s; physics p50 %.3f ms, "
                "hooks, routines, UI p50 %.3f ms\n",
                argv[2], r.p50, r.p99, r.touching, r.started ? "" : " (did not spawn)", r.physicsP50, r.restP50);
    return 0;
  }
  // `game_bench memory`: the memory one more zombie costs, alone.
  if (argc >= 2 && std::string(argv[1]) == "memory") {
    rr::bench::CrowdMemory();
    return 0;
  }
  // `game_bench wave`: the first wave by the autopilot alone, for a profiler.
  if (argc >= 2 && std::string(argv[1]) == "wave") {
    rr::bench::WaveOne();
    return 0;
  }
  rr::bench::HeadlessPeakMemory();
  rr::bench::CrowdMemory();
  rr::bench::FirstLoad();
  rr::bench::CrowdTable();
  rr::bench::WaveOne();
  benchmark::Shutdown();
  return 0;
}
