#pragma once
// A scene with one canvas, its own input and the UI system, stepped one frame at a time in the
// order the engine runs them: input, pointer routing, then building what is drawn.
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerReceiver.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

namespace rr {

/// Counts the pointer notifications of its node.
class PointerCounter : public Component, public PointerReceiver {
 public:
  int enters = 0, exits = 0, clicks = 0;
  void PointerEntered() override { ++enters; }
  void PointerExited() override { ++exits; }
  void PointerClicked() override { ++clicks; }
};

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    engine.OpenScene("Ui");
    canvasNode = &engine.CreateNode("Canvas");
    canvas = &canvasNode->Add<Canvas>();
    canvas->scaling.referenceResolution = {1280, 720};
    ui = &UiSystem::Ensure();
    Screen({1280, 720});
  }
  void Screen(glm::ivec2 size) {
    screen = size;
    input.SetScreenSize(size);
  }
  // A child node placed by a RectLayout with one anchor point (also the pivot).
  Node& Place(Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    Node& n = engine.CreateNode(name, &parent);
    n.Add<RectLayout>().At(anchor, offset, size);
    return n;
  }
  Node& Place(const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    return Place(*canvasNode, name, anchor, offset, size);
  }
  template <typename F>
  void Frame(F&& during) {
    input.BeginFrame();
    during();
    input.Update(1.0f / 60.0f);
    ui->Route(input);
    ui->Build(glm::vec2(screen));
  }
  void Frame() { Frame([] {}); }
  // A mouse click at a screen position, over two frames (press, release).
  void Click(glm::vec2 at) {
    Frame([&] { input.MovePointer(at); input.PressKey(KeyCode::Mouse0); });
    Frame([&] { input.ReleaseKey(KeyCode::Mouse0); });
  }
  float Scale() const { return canvas->Scale(glm::vec2(screen)); }
  // A node's rectangle on screen, from the last build.
  Rect ScreenRect(const Node& n) const { return n.Get<RectLayout>()->LastRect().Scaled(Scale()); }
  glm::vec2 ScreenCenter(const Node& n) const { return ScreenRect(n).Center(); }

  Engine engine;
  Node* canvasNode = nullptr;
  Canvas* canvas = nullptr;
  UiSystem* ui = nullptr;
  Input input;
  glm::ivec2 screen{1280, 720};
};

}  // namespace rr
