#include <gtest/gtest.h>

#include "hud/CountDownDisplay.h"
#include "hud/TQ_UIHealth.h"
#include "hud/TQ_UIPoints.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/CameraComponent.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"

namespace rr::test {
namespace {

struct HudPieces : ::testing::Test {
  Engine engine;
  HudPieces() {
    Log::StartCapture();
    engine.OpenScene("Level");
  }
  ~HudPieces() override {
    Log::StopCapture();
    Time::SetScale(1.0f);
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) engine.RunFrame(0.02f);
  }
  // A popup template like the game's: the number on a label below the root.
  std::shared_ptr<Node> Popup(float lifeTime) {
    auto root = Node::Make("Popup");
    root->Add<TQ_UIPoints>().lifeTime = lifeTime;
    auto label = Node::Make("Label");
    label->Add<TextLabel>();
    label->SetParent(root.get(), false);
    return root;
  }
};

TEST_F(HudPieces, PointsPopupShowsTheNumberItIsSentAndRemovesItselfAfterItsLifeTime) {
  auto popupTemplate = Popup(0.5f);
  Node& popup = engine.Instantiate(*popupTemplate, Pose{{1, 2, 3}, {}});
  Handle<Node> shown = &popup;
  popup.SendMessage("Display", -35, MessageMode::ReceiverRequired);
  EXPECT_EQ(popup.Find("Label")->Get<TextLabel>()->text, "-35");
  Seconds(0.4f);
  EXPECT_TRUE(shown.Alive());
  Time::SetScale(0.0f);  // a pause holds it
  Seconds(1.0f);
  EXPECT_TRUE(shown.Alive());
  Time::SetScale(1.0f);
  Seconds(0.2f);
  EXPECT_FALSE(shown.Alive());
  EXPECT_EQ(Log::Count("No receiver"), 0);
}

TEST_F(HudPieces, PointsPopupWithoutALabelSaysSo) {
  auto root = Node::Make("Bare");
  root->Add<TQ_UIPoints>();
  Node& popup = engine.Instantiate(*root);
  popup.Get<TQ_UIPoints>()->Display(5);
  EXPECT_EQ(Log::Count("TQ_UIPoints on 'Bare' has no TextLabel on its node or below: add one to show the number."), 1);
}

TEST_F(HudPieces, HealthBarTurnsItsForwardToTheMainCamera) {
  Node& camera = engine.CreateNode("Camera");
  camera.Add<CameraComponent>();
  camera.SetPosition({10, 5, -10});
  Node& bar = engine.CreateNode("Bar");
  bar.SetPosition({0, 2, 0});
  bar.Add<TQ_UIHealth>();
  for (glm::vec3 at : {glm::vec3(10, 5, -10), glm::vec3(-3, 2, 8)}) {
    camera.SetPosition(at);
    engine.RunFrame(0.02f);
    engine.RunFrame(0.02f);
    EXPECT_NEAR(glm::dot(bar.Forward(), glm::normalize(at - bar.Position())), 1.0f, 1e-5f);
  }
  // The app's headless run, which nobody watches, turns no bar; watched again, it turns that frame.
  engine.SetUnseen(true);
  const glm::quat held = bar.Rotation();
  camera.SetPosition({10, 5, -10});
  engine.RunFrame(0.02f);
  EXPECT_EQ(bar.Rotation(), held);
  engine.SetUnseen(false);
  engine.RunFrame(0.02f);
  EXPECT_NEAR(glm::dot(bar.Forward(), glm::normalize(camera.Position() - bar.Position())), 1.0f, 1e-5f);
}

// A bar like the enemies': its world canvas (1.2 by 0.16 m) on a child, turned on the child.
TEST_F(HudPieces, HealthBarOffTheScreenIsLeftAsItIsAndTurnedOnceItMayBeSeen) {
  Node& camera = engine.CreateNode("Camera");
  camera.Add<CameraComponent>();  // looking along +z; the headless screen is 16:9
  Node& bar = engine.CreateNode("Bar");
  bar.SetPosition({0, 2, 20});
  bar.Add<TQ_UIHealth>();
  Node& panel = engine.CreateNode("Panel", &bar);
  panel.SetLocalEulerAngles({0, 180, 0});
  Canvas& canvas = panel.Add<Canvas>();
  canvas.worldSpace = true;
  canvas.worldSize = {120, 16};
  auto facesCamera = [&] {
    return glm::dot(bar.Forward(), glm::normalize(camera.Position() - bar.Position())) > 1.0f - 1e-5f;
  };
  engine.RunFrame(0.02f);
  ASSERT_TRUE(facesCamera()) << "on the screen: turned";
  const glm::quat held = bar.Rotation();
  // Behind the camera, and high above its view: no turn.
  for (glm::vec3 at : {glm::vec3(3, 1, 40), glm::vec3(0, 40, 18)}) {
    camera.SetPosition(at);
    engine.RunFrame(0.02f);
    EXPECT_FALSE(facesCamera());
    EXPECT_EQ(bar.Rotation(), held);
  }
  // In view again, or just off the screen's top within the margin: turned in that frame.
  for (glm::vec3 at : {glm::vec3(-2, 3, 5), glm::vec3(0, -3.85f, 10)}) {
    camera.SetPosition(at);
    engine.RunFrame(0.02f);
    EXPECT_TRUE(facesCamera()) << at.y;
  }
  // Hidden below the camera's turned view, then turned into the view within the same frame's hooks.
  camera.SetPosition({0, 2, 0});
  camera.SetEulerAngles({0, 180, 0});
  engine.RunFrame(0.02f);
  EXPECT_FALSE(facesCamera());
  camera.SetEulerAngles({0, 0, 0});
  engine.RunFrame(0.02f);
  EXPECT_TRUE(facesCamera());
}

TEST_F(HudPieces, CountDownCountsTheSecondsDownThenSaysGoAndHides) {
  Node& display = engine.CreateNode("CountDown");
  display.SetActive(false);
  Node& label = engine.CreateNode("Label", &display);
  auto& text = label.Add<TextLabel>();
  display.Add<CountDownDisplay>();
  display.SetActive(true);  // no gameplay manager: three seconds
  EXPECT_EQ(text.text, "3");
  Seconds(1.02f);
  EXPECT_EQ(text.text, "2");
  Seconds(1.0f);
  EXPECT_EQ(text.text, "1");
  Seconds(1.0f);
  EXPECT_EQ(text.text, "GO!");
  EXPECT_TRUE(display.ActiveSelf());
  Seconds(0.9f);
  EXPECT_FALSE(display.ActiveSelf());
}

}  // namespace
}  // namespace rr::test
