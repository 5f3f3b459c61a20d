#pragma once
// A small game of scenes for the scene-flow components: a boot scene, a garage, the loading
// screen and two levels, an in-memory preference store, a captured log, and frames that take
// injected keys the way the window's frames do.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/InputFrames.h"
#include "flow/GamePauseMenu.h"
#include "flow/LoadLevel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneSystem.h"
#include "support/TempContent.h"

namespace rr::test {

class FlowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::OpenInMemory();
    Log::StartCapture();
    Input::Main().Reset();
    LoadLevel::levelName.reset();
    GamePauseMenu::IsPaused = false;
    Input::Main().SetCursorLocked(false);
    Input::Main().SetCursorVisible(true);
    content.Write("build.json", R"({"format":1,"scenes":["Boot","MainMenu","Loading","Level","Other"]})");
    content.Write("scenes/Boot.json", R"({"format":1,"nodes":[{"name":"Boot","components":[
        {"type":"FirstScene","progressImage":"Boot/Bar","status":"Boot/Status"}],
      "children":[{"name":"Bar","components":[{"type":"ImageWidget","fillMethod":"Horizontal","fillAmount":0}]},
                  {"name":"Status","components":[{"type":"TextLabel"}]}]}]})");
    content.Write("scenes/MainMenu.json", Many("Garage", 30));
    content.Write("scenes/Loading.json", R"({"format":1,"nodes":[{"name":"Loading","components":[
        {"type":"GameLoading","loadingInfo":"Loading/Info","loadingIcon":"Loading/Icon",
         "progressImage":"Loading/Info/Bar","title":"Loading/Info/Title","message":"Loading/Info/Hint"}],
      "children":[{"name":"Icon"},
        {"name":"Info","active":false,"children":[
          {"name":"Bar","components":[{"type":"ImageWidget","fillMethod":"Horizontal","fillAmount":0}]},
          {"name":"Title","components":[{"type":"TextLabel"}]},
          {"name":"Hint","components":[{"type":"TextLabel"}]}]}]}]})");
    content.Write("scenes/Level.json", Many("Level", 30));
    content.Write("scenes/Other.json", Many("Other", 3));
    Scenes::System().SetAsyncNodesPerFrame(8);
  }
  void TearDown() override {
    Log::StopCapture();
    Prefs::Close();
    Time::SetScale(1.0f);
    Input::Main().Reset();
    LoadLevel::levelName.reset();
    GamePauseMenu::IsPaused = false;
  }

  /// A scene of `count` empty root nodes (a load of several frames).
  static std::string Many(const std::string& name, int count) {
    std::string nodes;
    for (int i = 0; i < count; ++i) nodes += std::string(i ? "," : "") + R"({"name":")" + name + std::to_string(i) + R"("})";
    return R"({"format":1,"nodes":[)" + nodes + "]}";
  }

  /// One frame of 1/60 s; `input` runs where the window's events would arrive.
  void Frame(const std::function<void(Input&)>& input = {}) { InputFrame(engine, input); }
  /// Presses a key for one frame and releases it in the next.
  void Tap(KeyCode key) { TapKey(engine, key); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  /// Lines of the captured log that contain `text`.
  static int LogCount(const std::string& text) {
    int n = 0;
    for (auto& line : Log::Captured())
      if (line.text.find(text) != std::string::npos) ++n;
    return n;
  }

  Engine engine;
  TempContent content;
};

}  // namespace rr::test
