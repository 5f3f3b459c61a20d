// The frame the game draws, gathered from the first wave's level with 300 zombies (HUD, health
// bars, props, the shipped templates) in a window (offscreen when there is no display): draw
// calls and triangles at "Good", and the cost of every quality level on the same frame under the
// software rasteriser, as medians of interleaved rounds and as ratios to "Fastest".
// `render_bench shots DIR` also writes the measured frame as DIR/crowd-good.png.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "WindowBench.h"

namespace rr::bench {
namespace {

std::string shotsDir;  // empty: no screenshot

int LevelNamed(const std::string& name) {
  const auto& levels = QualitySettings::Shared().Levels();
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i].name == name) return static_cast<int>(i);
  return -1;
}

int RealFrame() {
  Window window;
  if (!OpenBenchWindow(window, 1280, 720, "The drawn frame")) return 1;
  {
    Session session(false, &window);
    QualitySettings& quality = QualitySettings::Shared();
    const int good = LevelNamed("Good");
    quality.SetLevel(good);
    bool started = session.StartCrowd(300, true);
    for (int i = 0; i < 120; ++i) session.engine.RunFrame(kFrame);  // the crowd closes in on the vehicle
    session.engine.RunFrame(kFrame);
    RenderStats s = session.render->GetRenderer().Stats();
    if (!shotsDir.empty()) session.render->GetRenderer().SaveScreenshot(shotsDir + "/crowd-good.png");
    std::printf("The drawn frame of the first wave's level with 300 zombies at \"Good\", 1280x720%s\n",
                started ? "" : " (THE WAVE DID NOT SPAWN)");
    PrintGoal("draw calls", s.drawCalls, "", 150);
    PrintGoal("triangles (thousands)", s.triangles / 1000.0, "k", 400);
    PrintInfo("of which shadow-pass draw calls", s.shadowDrawCalls, "");
    PrintInfo("main-pass mesh batches / instances", s.sceneDrawCalls, "", std::to_string(s.instances) + " instances");

    // The same frame at every level: game time stands still, so each level draws the same scene.
    PrintLevels("That frame under this machine's rasteriser, 3 interleaved rounds",
                TimeQualityLevels(session, window, 3, 5));
    quality.SetLevel(good);
  }
  window.Destroy();
  return 0;
}

}  // namespace
}  // namespace rr::bench

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "shots") rr::bench::shotsDir = argv[2];
  return rr::bench::WindowBenchMain(argc, argv, rr::bench::RealFrame);
}
