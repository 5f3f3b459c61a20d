#pragma once
// What the window benchmarks share: the software rasteriser offscreen when there is no display,
// their main, the same still frame drawn at every quality level as medians of interleaved rounds,
// and the two goals every such frame is held to: no level costs more than 4x "Fastest", and none
// costs less than a level below it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/app/Window.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"

namespace rr::bench {

/// The costliest level may cost this many times "Fastest" on the same frame.
constexpr double kMostTimesFastest = 4.0;
/// A level cheaper than one below it by no more than this share counts as the same cost: levels
/// that differ only in detail the software rasteriser draws at the same speed.
constexpr double kSameCost = 0.05;

/// Windows open offscreen when there is no display, with an OpenGL ES 3.0 context from Mesa.
inline void UseOffscreenWithoutDisplay() {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
}

/// A window benchmark's main: the shared start, then `run`, whose status it returns.
inline int WindowBenchMain(int argc, char** argv, int (*run)()) {
  StartBench(&argc, argv);
  UseOffscreenWithoutDisplay();
  const int status = run();
  benchmark::Shutdown();
  return status;
}

/// Opens a hidden window for drawing; false, with a line, when there is no OpenGL ES 3.0 context.
inline bool OpenBenchWindow(Window& window, int width, int height, const char* what) {
  WindowOptions wo;
  wo.width = width;
  wo.height = height;
  wo.hidden = true;
  wo.vSyncCount = 0;
  if (window.Create(wo)) return true;
  std::printf("%s: no window could be made here (no OpenGL ES 3.0 context)\n", what);
  return false;
}

/// One frame run, drawn to the end and presented; its milliseconds.
inline double DrawFrame(Session& session, Window& window) {
  auto t0 = Clock::now();
  session.engine.RunFrame(kFrame);
  session.render->GetRenderer().Finish();
  window.Present();
  return MsSince(t0);
}

/// Every quality level's samples on the session's current frame, game time standing still:
/// `rounds` rounds after a warm-up one, the levels interleaved in each; a sample is the median of
/// `frames` frames after one unmeasured frame (a level's first frame makes its buffers). The
/// vertical sync stays off: this measures drawing, not the display's pace. The level is put back.
inline std::vector<std::vector<double>> TimeQualityLevels(Session& session, Window& window, int rounds, int frames) {
  QualitySettings& quality = QualitySettings::Shared();
  const int before = quality.Level();
  const float scale = session.engine.GetClock().scale;
  session.engine.GetClock().scale = 0.0f;
  std::vector<std::function<double()>> sides;
  for (size_t i = 0; i < quality.Levels().size(); ++i)
    sides.push_back([&, i] {
      quality.SetLevel(static_cast<int>(i));
      quality.SetVSyncCount(0);
      DrawFrame(session, window);
      std::vector<double> ms;
      for (int f = 0; f < frames; ++f) ms.push_back(DrawFrame(session, window));
      return Median(ms);
    });
  auto results = Interleaved(1, rounds, sides);
  session.engine.GetClock().scale = scale;
  if (before >= 0) quality.SetLevel(before);
  return results;
}

/// How one frame's levels compare.
struct LevelOrder {
  double worstTimesFastest = 0.0;  ///< the costliest level's median over "Fastest"'s
  int outOfOrder = 0;              ///< levels cheaper than one below them (beyond kSameCost)
};

/// Judges one frame's level samples.
inline LevelOrder JudgeLevels(const std::vector<std::vector<double>>& samples) {
  LevelOrder order;
  if (samples.empty()) return order;
  const double fastest = Median(samples[0]);
  double highestBelow = 0.0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const double m = Median(samples[i]);
    if (i > 0 && m < highestBelow * (1.0 - kSameCost)) ++order.outOfOrder;
    highestBelow = std::max(highestBelow, m);
    order.worstTimesFastest = std::max(order.worstTimesFastest, m / fastest);
  }
  return order;
}

/// Prints one frame's medians per level (ratio to "Fastest" in brackets, the spread of the rounds
/// after it), then the frame's two figures with their goals. Returns the judgement.
inline LevelOrder PrintLevels(const std::string& frame, const std::vector<std::vector<double>>& samples) {
  const auto& levels = QualitySettings::Shared().Levels();
  std::printf("%s: median ms per quality level (x Fastest; spread of the rounds)\n   ", frame.c_str());
  const double fastest = samples.empty() ? 1.0 : Median(samples[0]);
  for (size_t i = 0; i < samples.size() && i < levels.size(); ++i)
    std::printf(" %s %.1f (x%.2f; %s)", levels[i].name.c_str(), Median(samples[i]), Median(samples[i]) / fastest,
                Spread(samples[i], "%.0f").c_str());
  std::printf("\n");
  LevelOrder order = JudgeLevels(samples);
  PrintGoal("costliest level / Fastest", order.worstTimesFastest, "x", kMostTimesFastest);
  PrintGoal("levels cheaper than one below (by over 5 %)", order.outOfOrder, "", 0);
  return order;
}

}  // namespace rr::bench
