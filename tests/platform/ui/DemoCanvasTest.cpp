// The demo canvas of content/templates/DemoCanvas.json: worked with mouse and touch headless, and
// drawn by the real renderer (offscreen) into a PNG to be looked at.
#include "../render/GlTestContext.h"
#include "UiTestFixture.h"

#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Resources.h"
#include "platform/ui/DropDown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/TouchDrivingOverlay.h"

namespace rr {
namespace {

// Swaps the empty canvas that UiTest creates for the demo's one: canvasNode and canvas point at
// the instantiated template, so Click, ScreenRect and At work on the authored widgets.
class DemoCanvasTest : public UiTest {
 protected:
  // A failed assertion here makes GoogleTest skip the test body but still run TearDown, so Init
  // and Shutdown stay paired.
  void SetUp() override {
    AudioSystem::Init(true);
    Node* demo = Resources::Template("DemoCanvas");
    ASSERT_NE(demo, nullptr) << "content/templates/DemoCanvas.json loads";
    canvasNode = &engine.Instantiate(*demo);
    canvas = canvasNode->Get<Canvas>();
    // Widget rectangles come from the last build, so one frame has to run before a test asks for
    // ScreenCenter.
    Frame();
  }
  void TearDown() override { AudioSystem::Shutdown(); }
  // The result of Find is dereferenced directly, so the path must name a node under the demo
  // canvas.
  Node& At(const char* path) { return *canvasNode->Find(path); }
};

TEST_F(DemoCanvasTest, WorksWithMouseAndTouch) {
  // A mouse click on Start plays the click and changes the status line.
  Click(ScreenCenter(At("Panel/Start")));
  EXPECT_EQ(At("Panel/Status").Get<TextLabel>()->text, "Started!");
  EXPECT_TRUE(At("Sounds/Click").Get<AudioSourceComponent>()->IsSounding());
  // The locked button does nothing.
  At("Panel/Status").Get<TextLabel>()->text = "";
  // The status was emptied just before, so a text set by this click would be seen and not mistaken
  // for the earlier "Started!".
  Click(ScreenCenter(At("Panel/Locked")));
  EXPECT_EQ(At("Panel/Status").Get<TextLabel>()->text, "");
  // A finger drags the slider to its end.
  const Rect bar = ScreenRect(At("Panel/Music"));
  // Down, move and up get a frame of their own, because Route runs once per Frame and has to see
  // the finger in each state.
  Frame([&] { input.TouchDown(1, bar.Center()); });
  // The finger ends 50 pixels past the right edge; the value is held at the end of the range, so
  // it can be compared with exactly 1.0.
  Frame([&] { input.TouchMove(1, {bar.max.x + 50, bar.Center().y}); });
  Frame([&] { input.TouchUp(1); });
  EXPECT_EQ(At("Panel/Music").Get<Slider>()->Value(), 1.0f);
  // Taps switch the toggle off and choose "Low" from the list.
  Frame([&] { input.Tap(ScreenCenter(At("Panel/FullScreen"))); });
  Frame();
  EXPECT_FALSE(At("Panel/FullScreen").Get<Toggle>()->IsOn());
  DropDown& quality = *At("Panel/Quality").Get<DropDown>();
  Frame([&] { input.Tap(ScreenCenter(At("Panel/Quality"))); });
  Frame();
  ASSERT_TRUE(quality.IsOpen());
  const Rect box = ScreenRect(At("Panel/Quality"));
  // Rows are as tall as the box and start at its lower edge, so row i has its middle at max.y +
  // height * (i + 0.5); 1.5 heights down is row 1, "Low".
  Frame([&] { input.Tap({box.Center().x, box.max.y + box.Size().y * 1.5f}); });  // the second row
  Frame();
  EXPECT_EQ(quality.Value(), 1);
  EXPECT_EQ(quality.ShownText(), "Low");
}

TEST_F(DemoCanvasTest, RendererDrawsIt) {
  RR_REQUIRE_GL(gl);
  const glm::ivec2 size{1280, 720};
  Screen(size);
  Frame([&] { input.MovePointer(ScreenCenter(At("Panel/Start"))); });  // hovered
  Frame();
  RenderFrame frame;
  frame.canvases = ui->Lists();
  gl->renderer.SetSettings(RenderSettings{});
  gl->renderer.Render(frame, size);
  test::Pixels pixels = test::ReadFrame(gl->renderer);
  EXPECT_TRUE(gl->renderer.SaveScreenshot(test::OutputPath("ui_demo_canvas.png")));
  // Samples a widget at a fraction f of its rectangle. The spot is divided by the screen size
  // because pixels.At takes fractions of the frame, not pixels.
  auto at = [&](const char* path, glm::vec2 f) {
    const Rect r = ScreenRect(At(path));
    const glm::vec2 p = (r.min + r.Size() * f) / glm::vec2(size);
    return pixels.At(p.x, p.y);
  };
  const glm::vec3 start = at("Panel/Start", {0.05f, 0.1f});
  // 0xd9 is 217, so 217 / 255 * 0.92 is about 0.78; the plain colour, about 0.85, lies outside the
  // tolerance and would fail.
  EXPECT_NEAR(start.r, 0xd9 / 255.0f * 0.92f, 0.03f) << "the hovered start button, a little darker";
  EXPECT_LT(at("Panel/Locked", {0.05f, 0.1f}).r, 0.6f) << "the locked button is faded";
  EXPECT_GT(at("Panel/Music", {0.3f, 0.5f}).g, 0.6f) << "the slider's filled part";
  // Text: somewhere in the title's box the white glyphs show.
  const Rect title = ScreenRect(At("Panel/Title"));
  float brightest = 0.0f;
  // One sample could fall between two letters, so the middle line of the title is scanned in steps
  // of a hundredth of its width.
  for (float x = 0.3f; x < 0.7f; x += 0.01f)
    brightest = std::max(brightest, at("Panel/Title", {x, 0.5f}).r);
  EXPECT_GT(brightest, 0.9f) << "title glyphs in " << title.min.x << "," << title.min.y;
}

}  // namespace
}  // namespace rr

namespace rr {
namespace {

// Uses no canvas or UiSystem: the button rectangles, the touch and the drawn list all come from
// the same DrivingControls and Input, so the finger lands where the throttle is drawn.
TEST(TouchDrivingOverlayTest, ButtonsSitInTheCornersAndLightUpWhileHeld) {
  RR_REQUIRE_GL(gl);
  Input input;
  ASSERT_TRUE(input.LoadConfig(std::string(RR_SOURCE_DIR) + "/content/input/axes.json"));
  const glm::ivec2 size{1280, 720};
  input.SetScreenSize(size);
  DrivingControls controls;
  controls.SetTouchShown(true);
  const Rect gas = controls.TouchButtonRect(input, TouchDrivingButton::Throttle);
  input.TouchDown(1, gas.Center());
  RenderFrame frame;
  frame.canvases.push_back(DrawTouchDrivingControls(controls, input));
  gl->renderer.SetSettings(RenderSettings{});
  gl->renderer.Render(frame, size);
  test::Pixels pixels = test::ReadFrame(gl->renderer);
  EXPECT_TRUE(gl->renderer.SaveScreenshot(test::OutputPath("ui_touch_driving.png")));
  const Rect brake = controls.TouchButtonRect(input, TouchDrivingButton::Brake);
  // Reads the pixel 4 in from the top-left corner of a button. Both buttons are read at the same
  // offset, so the held state is what sets them apart.
  auto corner = [&](const Rect& r) { return pixels.At((r.min.x + 4) / size.x, (r.min.y + 4) / size.y); };
  EXPECT_GT(corner(gas).r, corner(brake).r + 0.1f) << "the held throttle is brighter than the brake";
  // The rectangle's top-left corner is past the middle of the screen both ways (640, 360), so the
  // whole throttle button lies in the bottom-right quarter.
  EXPECT_GT(gas.min.x, size.x / 2.0f);
  EXPECT_GT(gas.min.y, size.y / 2.0f);
}

}  // namespace
}  // namespace rr
