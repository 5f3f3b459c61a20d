#pragma once
// A throwaway game for the options panels: the game content fixture plus the process-wide
// graphics, screen, audio and shake settings put back to their starting values around each test.
#include "../core/GameContentFixture.h"
#include "effects/StressReceiver.h"
#include "platform/app/Screen.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/Mixer.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/SceneSystem.h"
#include "settings/StoredOptions.h"

namespace rr::test {

class OptionsFixture : public GameContentFixture {
 protected:
  void SetUp() override {
    GameContentFixture::SetUp();
    Reset();
  }
  void TearDown() override {
    Reset();
    GameContentFixture::TearDown();
  }
  static void Reset() {
    QualitySettings& q = QualitySettings::Shared();
    q.Load(std::string(RR_SOURCE_DIR) + "/content/render/quality.json");
    q.SetRenderScale(1.0f);
    Screen::SetHeadless({1280, 720}, {{800, 480}, {1280, 720}, {1920, 1080}});
    Screen::SetFrameCap(60);
    StressReceiver::SetStrengthScale(1.0f);
    StoredOptions::SetHudScale(1.0f, false);
    AudioListener::Reset();
    Mixer::Reset();
  }
  /// Writes a scene and loads it, running one frame.
  void LoadScene(const std::string& json) {
    content.Write("build.json", R"({"format":1,"scenes":["Menu"]})");
    content.Write("scenes/Menu.json", json);
    ASSERT_TRUE(Scenes::System().LoadNow("Menu"));
    engine.RunFrame(1.0f / 60.0f);
  }
  Node& N(const std::string& path) {
    Node* n = engine.ActiveScene()->Find(path);
    EXPECT_TRUE(n) << path;
    return *n;
  }
};

}  // namespace rr::test
