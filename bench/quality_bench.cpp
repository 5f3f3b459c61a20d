// What each quality level costs in the window, on every shipped level: for each level of the wave
// list (Highway, Farm, Town, Port, Pass, Fairground) its start frame (the wave panel over the
// settled camera) and a mid-wave frame (the wave spawned and closing in on the vehicle), each
// still frame drawn at all six quality levels at 1280x720, the levels interleaved over rounds
// after a warm-up. Every frame is held to the same goals: the costliest level at most 4x
// "Fastest", and no level cheaper than one below it, judged on CPU time (WindowBench.h says why;
// the wall-clock figures are printed beside). The times are the software rasteriser's on this
// machine (no GPU); the draw figures hold anywhere.
//
// `quality_bench shots DIR` also writes every measured frame at every level as
// DIR/<level>-<start|midwave>-<n>-<quality>.png, to compare what each quality level adds.
#include <SDL.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "WindowBench.h"
#include "core/TQ_API.h"
#include "demo/AutoStart.h"

namespace rr::bench {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kRounds = 5;           // measured rounds per frame, after one warm-up round
constexpr int kFramesPerSample = 2;  // a sample is the median of this many frames
constexpr float kLeadInStep = 0.05f;  // the wave is played up to its mid-wave frame at this step
constexpr float kMidWaveSeconds = 8.0f;

std::string shotsDir;  // empty: no screenshots

// The first wave of each level, in wave-list order.
std::vector<std::pair<std::string, int>> ShippedLevels() {
  std::vector<std::pair<std::string, int>> out;
  std::set<std::string> seen;
  if (TQ_Waves* waves = TQ_Waves::Instance())
    for (size_t i = 0; i < waves->wave.size(); ++i)
      if (seen.insert(waves->wave[i].sceneName).second) out.push_back({waves->wave[i].sceneName, static_cast<int>(i)});
  return out;
}

// What each level draws with, from the frame the rounds ended on at that level.
void PrintLevelDetail(Session& session, Window& window) {
  QualitySettings& quality = QualitySettings::Shared();
  const int before = quality.Level();
  std::printf("What each level draws on that frame:\n");
  for (size_t i = 0; i < quality.Levels().size(); ++i) {
    quality.SetLevel(static_cast<int>(i));
    quality.SetVSyncCount(0);
    DrawFrame(session, window);
    const RenderStats s = session.render->GetRenderer().Stats();
    const RendererState st = session.render->GetRenderer().State();
    std::printf("    %-10s %dx MSAA, shadows %s at %d texels to %.0f m, textures %d, anisotropy %.0f, lights %d; "
                "%d draw calls (%d shadow), %d triangles\n",
                quality.Levels()[i].name.c_str(), st.samples, std::string(ShadowQualityName(st.shadowQuality)).c_str(),
                st.shadowMapSize, quality.ShadowDistance(), st.patternTextureSize, st.anisotropy, st.maxLights,
                s.drawCalls, s.shadowDrawCalls, s.triangles);
  }
  if (before >= 0) quality.SetLevel(before);
}

// The session's frame at every quality level as PNGs.
void WriteShots(Session& session, Window& window, const std::string& frame) {
  if (shotsDir.empty()) return;
  QualitySettings& quality = QualitySettings::Shared();
  const int before = quality.Level();
  const float scale = session.engine.GetClock().scale;
  session.engine.GetClock().scale = 0.0f;
  for (size_t i = 0; i < quality.Levels().size(); ++i) {
    quality.SetLevel(static_cast<int>(i));
    DrawFrame(session, window);
    DrawFrame(session, window);
    session.render->GetRenderer().SaveScreenshot(shotsDir + "/" + frame + "-" + std::to_string(i) + "-" +
                                                 quality.Levels()[i].name + ".png");
  }
  session.engine.GetClock().scale = scale;
  if (before >= 0) quality.SetLevel(before);
}

int Run() {
  Window window;
  if (!OpenBenchWindow(window, kWidth, kHeight, "Quality levels")) return 1;
  LevelOrder all;
  int frames = 0;
  {
    Session session(false, &window);
    session.engine.GetClock().scale = 1.0f;
    QualitySettings& quality = QualitySettings::Shared();
    const int fastest = 0;
    std::printf("Cost of each quality level on the start and a mid-wave frame of every level, %dx%d, video driver %s, "
                "%d interleaved rounds\n",
                kWidth, kHeight, SDL_GetCurrentVideoDriver(), kRounds);
    double worstWall = 0.0;
    auto judge = [&](const std::string& frame) {
      LevelSamples samples = TimeQualityLevels(session, window, kRounds, kFramesPerSample);
      LevelOrder o = PrintLevels(frame, samples);
      worstWall = std::max(worstWall, JudgeLevels(samples.wallMs).worstTimesFastest);
      all.worstTimesFastest = std::max(all.worstTimesFastest, o.worstTimesFastest);
      all.outOfOrder += o.outOfOrder;
      ++frames;
    };
    bool first = true;
    for (const auto& [scene, wave] : ShippedLevels()) {
      Random::Seed(1);
      Prefs::SetInt(TQ_API::kNextWaveKey, wave);
      TQ_API::SetWave(wave);
      quality.SetLevel(fastest);  // the lead-in frames are not measured
      if (!Scenes::System().LoadNow(scene)) {
        std::printf("%s: the level did not load\n", scene.c_str());
        all.outOfOrder += 1;
        continue;
      }
      for (int i = 0; i < 90; ++i) session.engine.RunFrame(kFrame);  // the camera's intro settles
      const std::string name = scene + ", wave " + std::to_string(wave + 1);
      judge(name + " start");
      WriteShots(session, window, scene + "-start");
      if (first) PrintLevelDetail(session, window);
      first = false;

      TQ_GamePlayManager* game = TQ_GamePlayManager::Instance();
      if (game) AutoStart::PressStart(*game);  // the HUD leaves its panel as for a player
      for (float t = 0.0f; t < 30.0f; t += kLeadInStep) {  // count-down and spawn
        session.engine.RunFrame(kLeadInStep);
        TQ_WaveManager* waves = TQ_WaveManager::Instance();
        if (waves && waves->totalEnemies > 0) break;
      }
      for (TQ_Enemy* e : session.engine.FindAll<TQ_Enemy>()) e->attackDamage = 0.0f;  // the vehicle stands it
      for (float t = 0.0f; t < kMidWaveSeconds; t += kLeadInStep) session.engine.RunFrame(kLeadInStep);
      TQ_WaveManager* waves = TQ_WaveManager::Instance();
      judge(name + " mid-wave (" + std::to_string(waves ? waves->totalEnemies : 0) + " zombies spawned)");
      WriteShots(session, window, scene + "-midwave");
    }
    std::printf("Every frame measured (%d):\n", frames);
    PrintGoal("costliest level / Fastest, worst frame, CPU time", all.worstTimesFastest, "x", kMostTimesFastest);
    PrintGoal("levels cheaper than one below, all frames, CPU time", all.outOfOrder, "", 0);
    PrintInfo("costliest level / Fastest, worst frame, wall clock", worstWall, "x");
  }
  window.Destroy();
  return 0;
}

}  // namespace
}  // namespace rr::bench

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "shots") rr::bench::shotsDir = argv[2];
  return rr::bench::WindowBenchMain(argc, argv, rr::bench::Run);
}
