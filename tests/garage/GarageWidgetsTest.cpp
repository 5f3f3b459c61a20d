// The popup, the slider reader and the key invoker of the garage.
#include <gtest/gtest.h>

#include "../core/GameContentFixture.h"
#include "garage/TQ_SliderTextReader.h"
#include "garage/TQ_UIInfo.h"
#include "garage/TQ_UIKeyInvoker.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"

namespace rr::test {
namespace {

// Builds a popup from bare nodes instead of a scene file. The slider reader and key invoker tests
// use the same fixture for its engine alone: they open their own scene and never call Make.
struct Popup : GameContentFixture {
  Node* box = nullptr;
  TQ_UIInfo* info = nullptr;
  TextLabel* title = nullptr;
  TextLabel* text = nullptr;
  // With withLabels false, title and text stay null and are handed to the popup that way, which is
  // the case the missing-label test needs.
  void Make(bool withLabels = true) {
    engine.OpenScene("Ui");
    Node& root = engine.CreateNode("Popup");
    box = &engine.CreateNode("Box", &root);
    auto& group = box->Add<CanvasGroup>();
    if (withLabels) {
      title = &engine.CreateNode("Title", box).Add<TextLabel>();
      text = &engine.CreateNode("Text", box).Add<TextLabel>();
    }
    info = &root.Add<TQ_UIInfo>();
    info->root = &group;
    info->title = title;
    info->description = text;
    info->Enabled();  // as authored: the references are set before it is enabled
  }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60.0f);
  }
};

TEST_F(Popup, StaysUpTwoSecondsOfScaledTime) {
  Make();
  EXPECT_FALSE(box->ActiveSelf()) << "hidden when enabled";
  Frame();  // messages come from a frame's click: its frame time counts
  info->Show("Title", "Text");
  EXPECT_TRUE(box->ActiveSelf());
  EXPECT_EQ(title->text, "Title");
  EXPECT_EQ(text->text, "Text");
  // 118 frames are about 1.97 s and the four after them reach 122, about 2.03 s, so the two checks
  // stand two frames either side of the two-second mark.
  Frame(118);
  EXPECT_TRUE(box->ActiveSelf());
  Frame(4);
  EXPECT_FALSE(box->ActiveSelf()) << "2 s at 60 frames a second, give or take the frame it ends in";
  // A pause holds it.
  info->Show("Paused", "");
  // At scale 0 these 300 frames, five seconds of running, add nothing to scaled time, so the
  // message has its full two seconds left when the scale returns to 1.
  Time::SetScale(0.0f);
  Frame(300);
  EXPECT_TRUE(box->ActiveSelf());
  Time::SetScale(1.0f);
  Frame(122);
  EXPECT_FALSE(box->ActiveSelf());
}

TEST_F(Popup, OverlappingMessagesAreNotQueued) {
  Make();
  Frame();
  info->Show("First", "one");
  Frame(60);
  info->Show("Second", "two");
  EXPECT_EQ(title->text, "Second") << "the later message shows at once";
  // Counted from the first message this is frame 117, and the next four make 121, just past its
  // two seconds. The second message is only 61 frames old by then.
  Frame(57);
  EXPECT_TRUE(box->ActiveSelf());
  Frame(4);
  EXPECT_FALSE(box->ActiveSelf()) << "the first routine hides it 2 s after the first message";
  // The second routine is still counting: showing the box again by hand shows it ends later.
  box->SetActive(true);
  // The second message is now 116 frames old, and six more make 122, past its own two seconds. The
  // box was switched on by hand, so only the second routine is left to hide it.
  Frame(55);
  EXPECT_TRUE(box->ActiveSelf());
  Frame(6);
  EXPECT_FALSE(box->ActiveSelf()) << "the second routine ends a second later and hides it again";
}

TEST_F(Popup, MissingLabelsSayTextsAreNotFound) {
  Make(false);
  info->Show("Title", "Text");
  // Without labels, Show logs the problem and leaves the box hidden rather than putting up an
  // empty one.
  EXPECT_TRUE(Log::Contains("Texts are not found!"));
  EXPECT_FALSE(box->ActiveSelf());
}

TEST(SliderTextReader, ShowsTheCeilingOfTheValue) {
  struct Case {
    // Negative values round towards zero, and -0.5 must read "0", not "-0". The float 0.3f lies
    // slightly above 0.3, so times 100 it comes out just over 30 and a bare ceiling would show 31;
    // the reader has to absorb that error. A true excess still counts: 0.301 x 100 is 30.1 and
    // shows 31.
    float value, multiplier;
    const char* shown;
  } cases[] = {{0.2f, 1, "1"}, {3.0f, 1, "3"}, {-1.5f, 1, "-1"}, {-0.5f, 1, "0"}, {0.3f, 100, "30"},
               {0.301f, 100, "31"}, {0.0f, 100, "0"}, {1.0f, 100, "100"}};
  for (const Case& c : cases)
    EXPECT_EQ(TQ_SliderTextReader::TextFor(c.value, c.multiplier), c.shown) << c.value << " x " << c.multiplier;
}

TEST_F(Popup, SliderReaderFindsTheSliderAboveItAndFollowsIt) {
  engine.OpenScene("Ui");
  Node& bar = engine.CreateNode("Bar");
  auto& slider = bar.Add<Slider>();
  // The minimum is lowered first so that -1.5 is inside the range when it is set.
  slider.SetMinValue(-10);
  slider.SetValue(-1.5f);
  Node& value = engine.CreateNode("Value", &bar);
  auto& label = value.Add<TextLabel>();
  // The reader's own node has the label but no slider, so it has to find the one on its parent.
  value.Add<TQ_SliderTextReader>();
  Frame();
  EXPECT_EQ(label.text, "-1");
  slider.SetValue(0.2f);
  Frame();
  EXPECT_EQ(label.text, "1");
  // Without a slider above it, a reader does nothing.
  Node& lone = engine.CreateNode("Lone");
  auto& loneLabel = lone.Add<TextLabel>();
  loneLabel.text = "as authored";
  lone.Add<TQ_SliderTextReader>();
  Frame();
  EXPECT_EQ(loneLabel.text, "as authored");
}

TEST_F(Popup, KeyInvokerPressesEvenANonInteractableButton) {
  engine.OpenScene("Ui");
  Node& n = engine.CreateNode("Play");
  auto& button = n.Add<Button>();
  button.interactable = false;
  int presses = 0;
  button.onClick.AddListener([&] { ++presses; });
  n.Add<TQ_UIKeyInvoker>().input = "Submit";
  Input& input = Input::Main();
  input.LoadConfig(std::string(RR_SOURCE_DIR) + "/content/input/axes.json");
  // The order matters: BeginFrame opens the input frame, the callback then changes keys, and only
  // after that does the engine run, so the invoker sees the change as this frame's.
  auto frame = [&](auto during) {
    input.BeginFrame();
    during();
    engine.RunFrame(1.0f / 60.0f);
  };
  frame([] {});
  frame([&] { input.PressKey(KeyCode::Return); });
  EXPECT_EQ(presses, 1);
  // Return has not been released, so these frames hold the key down and must not add presses.
  for (int i = 0; i < 3; ++i) frame([] {});
  EXPECT_EQ(presses, 1) << "held down is one press";
  frame([&] { input.ReleaseKey(KeyCode::Return); });
  // Input::Main() is shared, so its key state is cleared before another test uses it.
  input.Reset();
}

// A menu panel drawn over the button takes the key: Enter in the options menu must not also
// press the garage's Play beneath it.
TEST_F(Popup, KeyInvokerLeavesAButtonCoveredByAPanelAlone) {
  engine.OpenScene("Ui");
  UiSystem& ui = UiSystem::Ensure();
  Node& root = engine.CreateNode("Canvas");
  root.Add<Canvas>().scaling.mode = CanvasScaleMode::ConstantPixelSize;
  Node& play = engine.CreateNode("Play", &root);
  play.Add<RectLayout>().At({0.5f, 0.5f}, {0, 0}, {200, 80});
  auto& button = play.Add<Button>();
  int presses = 0;
  button.onClick.AddListener([&] { ++presses; });
  play.Add<TQ_UIKeyInvoker>().input = "Submit";
  // Created after Play under the same parent, so it draws on top, and stretching it over the
  // canvas covers the whole button.
  Node& panel = engine.CreateNode("Options", &root);
  panel.Add<RectLayout>().Stretch();
  panel.Add<ImageWidget>();
  Input& input = Input::Main();
  input.LoadConfig(std::string(RR_SOURCE_DIR) + "/content/input/axes.json");
  auto frame = [&](auto during) {
    // Coverage is judged from laid-out rectangles, so the layout is built before the engine runs
    // the invoker.
    ui.Build({800, 480});  // what the player saw
    input.BeginFrame();
    during();
    engine.RunFrame(1.0f / 60.0f);
  };
  frame([] {});
  frame([&] { input.PressKey(KeyCode::Return); });
  EXPECT_EQ(presses, 0) << "covered by " << (ui.CoveredBy(button) ? ui.CoveredBy(button)->Path() : "nothing");
  // The key has to come up before the second attempt, because a key still held would not count as
  // a new press.
  frame([&] { input.ReleaseKey(KeyCode::Return); });
  panel.SetActive(false);  // the menu closes
  // One frame without input rebuilds the layout without the panel before Return goes down again.
  frame([] {});
  frame([&] { input.PressKey(KeyCode::Return); });
  EXPECT_EQ(presses, 1);
  frame([&] { input.ReleaseKey(KeyCode::Return); });
  input.Reset();
}

}  // namespace
}  // namespace rr::test
