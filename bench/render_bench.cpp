// The frame the game draws, gathered from the first wave's level with 300 zombies (HUD, health
// bars, props, the shipped templates) in a window (offscreen when there is no display): draw
// calls and triangles at "Good", and the cost of every quality level on the same frame under the
// software rasteriser, as medians of interleaved rounds and as ratios to "Fastest".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/app/Window.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"

namespace rr::bench {
namespace {

int LevelNamed(const std::string& name) {
  const auto& levels = QualitySettings::Shared().Levels();
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i].name == name) return static_cast<int>(i);
  return -1;
}

// One frame drawn and finished (reading the pixels waits for the rasteriser).
double DrawOnce(Session& session, Window& window) {
  auto t0 = Clock::now();
  session.engine.RunFrame(kFrame);
  std::vector<std::uint8_t> rgb;
  glm::ivec2 size;
  session.render->GetRenderer().ReadPixels(&rgb, &size);
  window.Present();
  return MsSince(t0);
}

void RealFrame() {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
  Window window;
  WindowOptions wo;
  wo.hidden = true;
  wo.vSyncCount = 0;
  if (!window.Create(wo)) {
    std::printf("The drawn frame: no window could be made here (no OpenGL ES 3.0 context)\n");
    return;
  }
  {
    Session session(false, &window);
    QualitySettings& quality = QualitySettings::Shared();
    const int good = LevelNamed("Good");
    quality.SetLevel(good);
    bool started = session.StartCrowd(300, true);
    for (int i = 0; i < 120; ++i) session.engine.RunFrame(kFrame);  // the crowd closes in on the vehicle
    session.engine.RunFrame(kFrame);
    RenderStats s = session.render->GetRenderer().Stats();
    std::printf("The drawn frame of the first wave's level with 300 zombies at \"Good\", 1280x720%s\n",
                started ? "" : " (THE WAVE DID NOT SPAWN)");
    PrintGoal("draw calls", s.drawCalls, "", 150);
    PrintGoal("triangles (thousands)", s.triangles / 1000.0, "k", 400);
    PrintInfo("of which shadow-pass draw calls", s.shadowDrawCalls, "");
    PrintInfo("main-pass mesh batches / instances", s.sceneDrawCalls, "", std::to_string(s.instances) + " instances");

    // The same frame at every level: game time stands still, so each level draws the same scene.
    session.engine.GetClock().scale = 0.0f;
    const auto& levels = quality.Levels();
    std::vector<std::function<double()>> sides;
    for (size_t i = 0; i < levels.size(); ++i)
      sides.push_back([&, i] {
        quality.SetLevel(static_cast<int>(i));
        DrawOnce(session, window);  // the level's first frame makes its buffers
        std::vector<double> ms;
        for (int f = 0; f < 5; ++f) ms.push_back(DrawOnce(session, window));
        return Median(ms);
      });
    auto results = Interleaved(1, 3, sides);
    std::printf("Cost of each quality level on that frame (llvmpipe here), medians of 3 interleaved rounds\n");
    double fastest = Median(results[0]);
    double worst = 0.0, previous = 0.0;
    bool monotonic = true;
    for (size_t i = 0; i < levels.size(); ++i) {
      double m = Median(results[i]);
      // Within 5 % counts as the same cost: levels that differ only in what the device cannot do.
      if (i > 0 && m < previous * 0.95) monotonic = false;
      previous = std::max(previous, m);
      worst = std::max(worst, m / fastest);
      PrintInfo("level " + std::to_string(i) + " \"" + levels[i].name + "\"", m, "ms",
                "x" + std::to_string(m / fastest).substr(0, 4) + " of Fastest, spread " + Spread(results[i]));
    }
    PrintGoal("costliest level / Fastest", worst, "x", 4.0);
    PrintGoal("levels out of order (a level cheaper than one below it)", monotonic ? 0 : 1, "", 0);
    quality.SetLevel(good);
  }
  window.Destroy();
}

}  // namespace
}  // namespace rr::bench

int main(int argc, char** argv) {
  rr::bench::StartBench(&argc, argv);
  rr::bench::RealFrame();
  benchmark::Shutdown();
  return 0;
}
