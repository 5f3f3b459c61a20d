#pragma once
// What the window benchmarks share: the software rasteriser offscreen when there is no display,
// their main, the same still frame drawn at every quality level as medians of interleaved rounds,
// and the two goals every such frame is held to: no level costs more than 4x "Fastest", and none
// costs less than a level below it. A level's cost is the CPU time its frame takes in the whole
// process (the software rasteriser's threads included): on a shared, loaded machine the
// wall-clock time swings by half between rounds, the work done does not. Both are printed.
#include <time.h>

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

/// Unmeasured frames after a change of level.
constexpr int kSettleFrames = 2;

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

/// CPU milliseconds the whole process (the rasteriser's threads too) has used so far.
inline double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

/// What one frame cost: the CPU time of every thread of the process, and the wall-clock time.
struct FrameCost {
  double cpuMs = 0.0;
  double wallMs = 0.0;
};

/// One frame run, drawn to the end and presented.
inline FrameCost DrawFrame(Session& session, Window& window) {
  const double cpu0 = ProcessCpuMs();
  auto t0 = Clock::now();
  session.engine.RunFrame(kFrame);
  session.render->GetRenderer().Finish();
  window.Present();
  return {ProcessCpuMs() - cpu0, MsSince(t0)};
}

/// Each quality level's samples, index by level then round.
struct LevelSamples {
  std::vector<std::vector<double>> cpuMs;   ///< the cost: the work the frame took, which other
                                            ///< programs on a shared machine barely change
  std::vector<std::vector<double>> wallMs;  ///< the frame time, which they do
};

/// Every quality level's samples on the session's current frame, game time standing still:
/// `rounds` rounds after a warm-up one, the levels interleaved in each, in turn from "Fastest" up
/// and from the top level down, so no level is always the one that follows the costliest (or
/// comes first after the level was loaded); a sample is the median of `frames` frames after
/// kSettleFrames unmeasured ones (a level's first frames make its buffers, and the rasteriser
/// builds and caches the programs' code for them). The vertical sync stays off: this measures
/// drawing, not the display's pace. The level is put back.
inline LevelSamples TimeQualityLevels(Session& session, Window& window, int rounds, int frames) {
  QualitySettings& quality = QualitySettings::Shared();
  const int before = quality.Level();
  const float scale = session.engine.GetClock().scale;
  session.engine.GetClock().scale = 0.0f;
  const size_t levels = quality.Levels().size();
  LevelSamples out{std::vector<std::vector<double>>(levels), std::vector<std::vector<double>>(levels)};
  for (int round = 0; round <= rounds; ++round)
    for (size_t k = 0; k < levels; ++k) {
      const size_t i = round % 2 == 0 ? k : levels - 1 - k;
      quality.SetLevel(static_cast<int>(i));
      quality.SetVSyncCount(0);
      for (int f = 0; f < kSettleFrames; ++f) DrawFrame(session, window);
      std::vector<double> cpu, wall;
      for (int f = 0; f < frames; ++f) {
        FrameCost c = DrawFrame(session, window);
        cpu.push_back(c.cpuMs);
        wall.push_back(c.wallMs);
      }
      if (round == 0) continue;  // the warm-up round
      out.cpuMs[i].push_back(Median(cpu));
      out.wallMs[i].push_back(Median(wall));
    }
  session.engine.GetClock().scale = scale;
  if (before >= 0) quality.SetLevel(before);
  return out;
}

/// How one frame's levels compare.
struct LevelOrder {
  double worstTimesFastest = 0.0;  ///< the costliest level over "Fastest": the median over rounds of
                                   ///< each round's ratio, both drawn in the same round, so a spell of
                                   ///< load on the machine between rounds does not skew it
  int outOfOrder = 0;              ///< levels cheaper than one below them (beyond kSameCost)
};

/// Level `level` over "Fastest": the median over rounds of each round's ratio (LevelOrder says why).
inline double TimesFastest(const std::vector<std::vector<double>>& samples, size_t level) {
  std::vector<double> ratios;
  for (size_t r = 0; r < samples[level].size() && r < samples[0].size(); ++r)
    if (samples[0][r] > 0.0) ratios.push_back(samples[level][r] / samples[0][r]);
  return Median(ratios);
}

/// Judges one frame's level samples.
inline LevelOrder JudgeLevels(const std::vector<std::vector<double>>& samples) {
  LevelOrder order;
  if (samples.empty()) return order;
  double highestBelow = 0.0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const double m = Median(samples[i]);
    if (i > 0 && m < highestBelow * (1.0 - kSameCost)) ++order.outOfOrder;
    highestBelow = std::max(highestBelow, m);
    order.worstTimesFastest = std::max(order.worstTimesFastest, TimesFastest(samples, i));
  }
  return order;
}

/// Prints one frame's medians per level, CPU time then wall-clock time (TimesFastest in
/// brackets), then the frame's two figures with their goals, judged on the CPU time. Returns the
/// judgement.
inline LevelOrder PrintLevels(const std::string& frame, const LevelSamples& samples) {
  const auto& levels = QualitySettings::Shared().Levels();
  std::printf("%s: medians of %zu interleaved rounds per quality level, CPU ms (x Fastest) / wall ms (x Fastest)\n   ",
              frame.c_str(), samples.cpuMs.empty() ? size_t{0} : samples.cpuMs[0].size());
  for (size_t i = 0; i < samples.cpuMs.size() && i < levels.size(); ++i)
    std::printf(" %s %.0f (x%.2f) / %.0f (x%.2f)", levels[i].name.c_str(), Median(samples.cpuMs[i]),
                TimesFastest(samples.cpuMs, i), Median(samples.wallMs[i]), TimesFastest(samples.wallMs, i));
  std::printf("\n");
  LevelOrder order = JudgeLevels(samples.cpuMs);
  PrintGoal("costliest level / Fastest, CPU time", order.worstTimesFastest, "x", kMostTimesFastest);
  PrintGoal("levels cheaper than one below (by over 5 %), CPU time", order.outOfOrder, "", 0);
  PrintInfo("costliest level / Fastest, wall clock", JudgeLevels(samples.wallMs).worstTimesFastest, "x");
  return order;
}

}  // namespace rr::bench
