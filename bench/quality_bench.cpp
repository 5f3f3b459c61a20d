// What each quality preset costs: the first wave's level with its HUD, the same still frame drawn at
// each of the six presets (and Fantastic at half render scale) in a 1280x720 window (offscreen
// when there is no display). Presets are interleaved over repetitions after a warm-up; each line
// gives the median frame time with the 10th and 90th percentiles, and the draw figures.
// The times are the software rasteriser's on this machine; the draw figures hold anywhere.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/TQ_Waves.h"
#include "platform/app/Window.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/UiSystem.h"

namespace rr {
namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60.0f;

struct Preset {
  int level;
  float renderScale;
  std::vector<double> ms;
  RenderStats stats;
  RendererState state;
};

int Run() {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
  Resources::SetContentDirectory(std::string(RR_SOURCE_DIR) + "/content");
  Prefs::OpenInMemory();
  Log::StartCapture();
  Window window;
  WindowOptions wo;
  wo.hidden = true;
  wo.vSyncCount = 0;
  if (!window.Create(wo)) {
    std::printf("quality presets: no window could be made here\n");
    return 1;
  }
  QualitySettings& quality = QualitySettings::Shared();
  {
    Engine engine;
    PhysicsSystem::Install(engine);
    auto& render = engine.AddSystem<RenderSystem>(&window);
    UiSystem::Ensure();
    TQ_Waves* waves = TQ_Waves::Instance();
    const std::string level = waves && !waves->wave.empty() ? waves->wave[0].sceneName : "Level1";
    Scenes::System().LoadNow(level);
    for (int i = 0; i < 90; ++i) engine.RunFrame(kFrame);  // the camera's intro settles
    Time::SetScale(0.0f);  // one still frame for every preset
    std::vector<Preset> presets;
    for (int level = 0; level < static_cast<int>(quality.Levels().size()); ++level) presets.push_back({level, 1.0f, {}, {}, {}});
    presets.push_back({static_cast<int>(quality.Levels().size()) - 1, 0.5f, {}, {}, {}});
    auto frames = [&](Preset& p, int count, bool keep) {
      quality.SetLevel(p.level);
      quality.SetVSyncCount(0);  // the bench measures drawing, not the display's pace
      quality.SetRenderScale(p.renderScale);
      for (int i = 0; i < count; ++i) {
        auto t0 = Clock::now();
        engine.RunFrame(kFrame);
        window.Present();
        if (keep) p.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      }
      p.stats = render.GetRenderer().Stats();
      p.state = render.GetRenderer().State();
    };
    for (Preset& p : presets) frames(p, 10, false);
    for (int rep = 0; rep < 8; ++rep)
      for (Preset& p : presets) frames(p, 10, true);
    std::printf("quality presets, %s (wave 1) with its HUD, 1280x720, %s:\n", level.c_str(), SDL_GetCurrentVideoDriver());
    for (Preset& p : presets) {
      std::sort(p.ms.begin(), p.ms.end());
      auto at = [&](double f) { return p.ms[static_cast<std::size_t>(f * (p.ms.size() - 1))]; };
      std::printf("  %-10s scale %3.0f%%: %6.2f ms median (p10 %6.2f, p90 %6.2f); %3d draw calls (%3d shadow), %7d "
                  "triangles, %dx MSAA, shadow map %d, textures %d, anisotropy %.0f, scene %dx%d\n",
                  quality.Levels()[static_cast<std::size_t>(p.level)].name.c_str(), p.renderScale * 100.0f, at(0.5),
                  at(0.1), at(0.9), p.stats.drawCalls, p.stats.shadowDrawCalls, p.stats.triangles, p.state.samples,
                  p.state.shadowMapSize, p.state.patternTextureSize, p.state.anisotropy, p.state.sceneSize.x,
                  p.state.sceneSize.y);
    }
    Time::SetScale(1.0f);
  }
  window.Destroy();
  Log::StopCapture();
  Prefs::Close();
  return 0;
}

}  // namespace
}  // namespace rr

int main() { return rr::Run(); }
