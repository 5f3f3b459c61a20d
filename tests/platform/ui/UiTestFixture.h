#pragma once
// A canvas with input and a pointer router, stepped one frame at a time.
#include "platform/input/Input.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/UiCanvas.h"

#include <gtest/gtest.h>

namespace rr {

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    canvas.scaling.referenceResolution = {1280, 720};
    canvas.scaling.match = 0.5f;
    Screen({1280, 720});
  }
  void Screen(glm::ivec2 size) {
    screen = size;
    input.SetScreenSize(size);
  }
  // One frame: input happens, then the canvas is built and the pointers routed.
  template <typename F>
  void Frame(F&& during) {
    input.BeginFrame();
    during();
    input.Update(1.0f / 60.0f);
    UiCanvas* canvases[] = {&canvas};
    frame = BuildCanvases(canvases, glm::vec2(screen));
    router.Route(input, frame.targets);
  }
  void Frame() { Frame([] {}); }
  // A mouse click at a screen position, over two frames (press, release).
  void Click(glm::vec2 at) {
    Frame([&] { input.MovePointer(at); input.PressKey(KeyCode::Mouse0); });
    Frame([&] { input.ReleaseKey(KeyCode::Mouse0); });
  }
  // The centre of an element on screen, from the last build.
  glm::vec2 ScreenCenter(const UiElement& e) const {
    return e.LastRect().Center() * canvas.scaling.Scale(glm::vec2(screen));
  }

  Input input;
  UiCanvas canvas;
  PointerRouter router;
  UiFrame frame;
  glm::ivec2 screen{1280, 720};
};

}  // namespace rr
