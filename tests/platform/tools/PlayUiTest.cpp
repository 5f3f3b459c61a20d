// Play scripts working the demo canvas (content/templates/DemoCanvas.json) as a player would.
#include <gtest/gtest.h>

#include "ToolsFixture.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Resources.h"
#include "platform/engine/Time.h"
#include "platform/tools/PlayScriptSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"

namespace rr::test {
namespace {

// Base for the UI script tests: Open builds the canvas, Play adds a script to that engine, and the
// inherited Frames runs it. The audio system is up before an engine exists and outlives the last
// one.
struct PlayUi : ToolsFixture {
  PlayUi() { AudioSystem::Init(true); }
  ~PlayUi() override {
    // The base's engine member would be destroyed only after this body, so it is dropped here,
    // while audio is still running.
    engine.reset();
    AudioSystem::Shutdown();
  }
  // A fresh engine with the demo canvas; its Start button logs when clicked.
  void Open() {
    // Assignment alone would build the new engine while the old one still lives; the reset keeps
    // the two from overlapping.
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->AddSystem<FramePump>(nullptr);
    engine->OpenScene("Menu");
    Node* demo = Resources::Template("DemoCanvas");
    ASSERT_NE(demo, nullptr);
    canvas = &engine->Instantiate(*demo);
    // Scripts wait for this log line, which makes the click visible to "wait until". It is added
    // beside the listeners authored in the template.
    At("Panel/Start").Get<Button>()->onClick.AddListener([] { Log::Info("Start clicked"); });
  }
  // The path starts below the canvas and must exist, as the result of Find is dereferenced
  // unchecked.
  Node& At(const std::string& path) { return *canvas->Find(path); }
  // Scripts address nodes from the scene root, so the canvas name goes in front of the path that
  // At takes.
  std::string Path(const std::string& below) { return canvas->Name() + "/" + below; }
  // The name "ui.play" reappears in failure messages. The engine owns the returned system, so the
  // reference is good only until the next Open.
  PlayScriptSystem& Play(const std::string& text) {
    std::string error;
    auto script = PlayScript::Parse(text, "ui.play", Input::Main().Config(), error);
    EXPECT_TRUE(script) << error;
    return engine->AddSystem<PlayScriptSystem>(std::move(*script));
  }
  Node* canvas = nullptr;
};

TEST_F(PlayUi, ClicksAButtonAndWaitsForTheLineItCauses) {
  Open();
  auto& play = Play(
      "click label:Start\n"
      "wait until \"Start clicked\" 10\n"
      "slider " + Path("Panel/Music") + " 0.25\n"
      "tap " + Path("Panel/FullScreen") + "\n"
      "quit\n");
  Frames(60);
  EXPECT_FALSE(play.Failed()) << play.Failure();
  EXPECT_TRUE(engine->QuitRequested());
  EXPECT_EQ(At("Panel/Status").Get<TextLabel>()->text, "Started!") << "the button's authored listeners ran too";
  EXPECT_EQ(At("Panel/Music").Get<Slider>()->Value(), 0.25f);
  // One tap flips the toggle, so off here means the template has it on.
  EXPECT_FALSE(At("Panel/FullScreen").Get<Toggle>()->IsOn());
  EXPECT_LE(Time::FrameCount(), 6u) << "click: 2 frames, the line in the second, tap: 2 frames";
}

TEST_F(PlayUi, AControlThePlayerCannotWorkFailsNamingWhy) {
  // Building the table already calls Path, which needs a canvas.
  Open();
  struct Case {
    std::string step;
    std::function<void(PlayUi&)> arrange;
    std::string says;
  } cases[] = {
      {"click " + Path("Panel/Locked"), nullptr,
       "the Button '" + Path("Panel/Locked") + "' is shown but not interactable"},
      {"click label:\"Full screen\"", nullptr, "no UI control is labelled \"Full screen\""},
      {"click Nowhere/Start", nullptr, "no node at path 'Nowhere/Start' in the open scenes"},
      {"click " + Path("Panel/Title"), nullptr, "no UI control (button, slider, toggle, drop-down) on '"},
      {"click label:Start", [](PlayUi& t) { t.At("Panel/Start").SetActive(false); },
       "the Button '" + Path("Panel/Start") + "' is not shown (its node or a parent is inactive)"},
      {"tap label:Start",
       [](PlayUi& t) {
         // A stretched image beside Start in the same panel, so the pointer meets the cover
         // instead of the button.
         Node& cover = t.engine->CreateNode("Cover", &t.At("Panel"));
         cover.Add<RectLayout>().Stretch();
         cover.Add<ImageWidget>();
       },
       "the Button '" + Path("Panel/Start") + "' is covered by '" + Path("Panel/Cover") + "'"},
      {"slider " + Path("Panel/Music") + " 2", nullptr, "the value 2 is outside the slider's range 0 to 1"},
      {"slider label:Start 0.5", nullptr, "'" + Path("Panel/Start") + "' is not a slider"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // A hidden Start or a cover from one case must not reach the next.
    Open();
    if (c.arrange) c.arrange(*this);
    auto& play = Play("wait 1\n" + c.step + "\nquit\n");
    Frames(30);
    ASSERT_TRUE(play.Failed());
    // rfind from position 0 returning 0 is a starts-with test, so an expected text may stop early,
    // as the Title case does.
    EXPECT_EQ(play.Failure().rfind("play script ui.play:2 (" + c.step + "): " + c.says, 0), 0u) << play.Failure();
  }
}

TEST_F(PlayUi, AUiStepWaitsAFewFramesForAControlToAppear) {
  Open();
  At("Panel").SetActive(false);
  auto& play = Play("click label:Start\nwait until \"Start clicked\" 5\nquit\n");
  // The click finds its button hidden in these frames and must keep trying. The patience is
  // bounded: the inactive Start in the table above has to fail within 30 frames.
  Frames(2);
  At("Panel").SetActive(true);  // opened by something else two frames in
  Frames(30);
  EXPECT_FALSE(play.Failed()) << play.Failure();
}

}  // namespace
}  // namespace rr::test
