/*
 * Feeds simulated keys, SDL events, gamepad axes and touches into an Input that has loaded the
 * shipped axes.json, then checks what the queries return. The tests push input through Frame,
 * which keeps the order begin, events, update, and read the results afterwards. State carries over
 * from one frame to the next within a test, so later steps often rely on a key or finger left down
 * earlier. The driving tests add DrivingControls on top, which turns the same Input into throttle,
 * brake, steering and handbrake. Failures to load or look up a name are checked through the
 * captured log.
 */
#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"

#include "platform/engine/Log.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace rr {
namespace {

// Read from the source tree, so editing the shipped axes.json can change the results here: the
// tests depend on its names, sensitivities, dead zones and order of entries.
const std::string kShippedConfig = std::string(RR_SOURCE_DIR) + "/content/input/axes.json";

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Capture starts before the load, so messages logged while loading are captured too.
    Log::StartCapture();
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs against an Input
    // without its configuration.
    ASSERT_TRUE(input.LoadConfig(kShippedConfig));
  }
  void TearDown() override { Log::StopCapture(); }
  // One frame with the given input happening in it.
  template <typename F>
  void Frame(F&& during, float dt = 1.0f / 60.0f) {
    // Events belong between BeginFrame and Update. Edges such as GetKeyDown are then read after
    // Update, and dt is the time by which key-driven axes ramp.
    input.BeginFrame();
    during();
    input.Update(dt);
  }
  Input input;
};

TEST_F(InputTest, DownAndUpLastOneFrameWhileHeldStays) {
  Frame([&] { input.PressKey(KeyCode::A); });
  EXPECT_TRUE(input.GetKeyDown(KeyCode::A));
  EXPECT_TRUE(input.GetKey(KeyCode::A));
  EXPECT_TRUE(input.AnyKeyDown());
  Frame([] {});
  EXPECT_FALSE(input.GetKeyDown(KeyCode::A));
  EXPECT_TRUE(input.GetKey(KeyCode::A));
  Frame([&] { input.PressKey(KeyCode::A); });  // a held key pressed again is no new edge
  EXPECT_FALSE(input.GetKeyDown(KeyCode::A));
  Frame([&] { input.ReleaseKey(KeyCode::A); });
  EXPECT_TRUE(input.GetKeyUp(KeyCode::A));
  EXPECT_FALSE(input.GetKey(KeyCode::A));
  Frame([] {});
  EXPECT_FALSE(input.GetKeyUp(KeyCode::A));
  // A press and release inside one frame shows both edges.
  Frame([&] { input.PressKey(KeyCode::Space); input.ReleaseKey(KeyCode::Space); });
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(input.GetKey(KeyCode::Space));
}

TEST_F(InputTest, SdlEventsReachKeysMouseAndTouches) {
  // Zero-initialising leaves repeat at 0, so this counts as a real press. No key-up follows: W
  // stays held until the focus check at the end of the test, which needs it down.
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_w;
  Frame([&] { input.ProcessSdlEvent(e); });
  EXPECT_TRUE(input.GetKeyDown(119));
  e.key.repeat = 1;  // auto-repeat is not a new press
  Frame([&] { input.ProcessSdlEvent(e); });
  EXPECT_FALSE(input.GetKeyDown(119));

  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 40;
  click.button.y = 50;
  Frame([&] { input.ProcessSdlEvent(click); });
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Mouse0));
  EXPECT_EQ(input.MousePosition(), glm::vec2(40, 50));

  SDL_Event synthesized = click;  // SDL's mouse copy of a touch must not count twice
  synthesized.button.which = SDL_TOUCH_MOUSEID;
  // The right button is used because Mouse0 is still held from the click above; a second left
  // press would leave nothing to tell apart.
  synthesized.button.button = SDL_BUTTON_RIGHT;
  Frame([&] { input.ProcessSdlEvent(synthesized); });
  EXPECT_FALSE(input.GetKey(KeyCode::Mouse1));

  // SDL gives finger positions as fractions of the window, so the size must be set first: 0.5 of
  // 1000 by 500 becomes (500, 250).
  input.SetScreenSize({1000, 500});
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.5f;
  Frame([&] { input.ProcessSdlEvent(finger); });
  ASSERT_EQ(input.Touches().size(), 1u);
  EXPECT_EQ(input.Touches()[0].position, glm::vec2(500, 250));
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Began);
  // A lifted finger stays in the list for one frame as Ended, so readers can see it go, and is
  // dropped in the next.
  finger.type = SDL_FINGERUP;
  Frame([&] { input.ProcessSdlEvent(finger); });
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
  Frame([] {});
  EXPECT_TRUE(input.Touches().empty());

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Frame([&] { input.ProcessSdlEvent(focus); });
  EXPECT_FALSE(input.GetKey(119)) << "keys let go when the window loses focus";
  EXPECT_TRUE(input.GetKeyUp(119));
}

TEST_F(InputTest, NamedButtonsAndAxes) {
  Frame([&] { input.PressKey(KeyCode::Return); });
  EXPECT_TRUE(input.GetButtonDown("Submit"));
  EXPECT_TRUE(input.GetButton("Submit"));
  EXPECT_FALSE(input.GetButton("Cancel"));
  Frame([&] { input.PressKey(JoystickButtonCode(0, 1)); });
  EXPECT_TRUE(input.GetButtonDown("Cancel"));

  // Keys ramp the axis at its sensitivity (3 per second) and gravity brings it back.
  Frame([&] { input.PressKey(KeyCode::D); }, 0.1f);
  EXPECT_NEAR(input.GetAxis("Horizontal"), 0.3f, 1e-5);
  // The raw value skips the ramp and is at full deflection while the smoothed one is still at 0.3.
  EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
  // Five more frames would add 5 * 0.3 to the 0.3 already there; the axis stops at 1.
  for (int i = 0; i < 5; ++i) Frame([] {}, 0.1f);
  EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);
  // Without the snap, one 0.1 s frame from 1.0 would only come down to about 0.7. Starting again
  // from 0 gives -3 * 0.1 = -0.3.
  Frame([&] { input.ReleaseKey(KeyCode::D); input.PressKey(KeyCode::LeftArrow); }, 0.1f);
  EXPECT_NEAR(input.GetAxis("Horizontal"), -0.3f, 1e-5) << "reversing snaps through 0";
  // With no key held, gravity pulls towards 0 at 3 per second: -0.3 + 3 * 0.05 = -0.15.
  Frame([&] { input.ReleaseKey(KeyCode::LeftArrow); }, 0.05f);
  EXPECT_NEAR(input.GetAxis("Horizontal"), -0.15f, 1e-5);

  // A stick inside its dead zone reads 0; outside it, as pushed.
  Frame([&] { input.SetGamepadAxis(GamepadAxis::LeftY, 0.1f); }, 1.0f);
  EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
  // A stick is not ramped: one default frame reaches -0.8, where a key at 3 per second would have
  // moved 0.05.
  Frame([&] { input.SetGamepadAxis(GamepadAxis::LeftY, -0.8f); });
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), -0.8f);

  // Mouse movement: this frame only, y up, scaled by the sensitivity.
  Frame([&] { input.MovePointer({100, 100}); });
  // The frame before only set the starting point. From (100, 100) the pointer goes 20 right and 10
  // up, which at 0.1 per pixel gives 2.0 and 1.0.
  Frame([&] { input.MovePointer({120, 90}); });
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 1.0f);
  Frame([] {});
  EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, UnknownNameSaysOnceHowToAddIt) {
  EXPECT_FALSE(input.GetButton("Jump"));
  EXPECT_EQ(input.GetAxis("Jump"), 0.0f);
  // The button lookup and the axis lookup share the one message, so a name queried every frame
  // does not flood the log.
  EXPECT_EQ(Log::Count("Input \"Jump\" is not set up: add it to the \"inputs\" of content/input/axes.json"), 1);
}

TEST_F(InputTest, TapSpansTwoFrames) {
  Frame([&] { input.Tap({10, 20}); });
  ASSERT_EQ(input.Touches().size(), 1u);
  EXPECT_TRUE(input.Touches()[0].beganThisFrame);
  Frame([] {});
  ASSERT_EQ(input.Touches().size(), 1u);
  EXPECT_EQ(input.Touches()[0].phase, TouchPhase::Ended);
  Frame([] {});
  EXPECT_TRUE(input.Touches().empty());
}

// One broken configuration. The what text becomes part of a file name, so it must be usable as
// one.
struct BadConfigCase {
  const char* what;
  const char* text;
  const char* pointer;  // part of the message that locates the fault
};

// Takes over InputTest's SetUp, so a good configuration is already loaded before the bad one is
// tried; that is the one that has to survive.
class BadConfigTest : public InputTest, public ::testing::WithParamInterface<BadConfigCase> {};

TEST_P(BadConfigTest, OneErrorNamingTheFileAndTheOldConfigStays) {
  // ctest runs each case in its own process at the same time: one file per process.
  const auto path = std::filesystem::temp_directory_path() /
                    ("rr_bad_axes_" + std::to_string(::getpid()) + "_" + std::string(GetParam().what) + ".json");
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before LoadConfig opens it.
  std::ofstream(path) << GetParam().text;
  Log::StartCapture();
  EXPECT_FALSE(input.LoadConfig(path.string()));
  // Fatal on failure, because the lines below index the first message.
  ASSERT_EQ(Log::Captured().size(), 1u) << GetParam().what;
  const std::string& line = Log::Captured()[0].text;
  EXPECT_EQ(Log::Captured()[0].level, LogLevel::Error);
  // rfind with position 0 can match only at the start, so this checks that the message begins with
  // the path.
  EXPECT_EQ(line.rfind(path.string() + ": ", 0), 0u) << line;
  EXPECT_NE(line.find(GetParam().pointer), std::string::npos) << line;
  EXPECT_TRUE(input.HasInput("Submit")) << "the configuration from before is kept";
  std::filesystem::remove(path);
}

// Apart from the case that tests the version itself, each text carries format 1, so the version is
// not what gets reported. For a duplicate name the second entry is blamed, hence index 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadConfigTest,
    ::testing::Values(
        BadConfigCase{"syntax", R"({"format": 1, "inputs": [)", "JSON syntax error"},
        BadConfigCase{"format", R"({"inputs": []})", "/format: expected the format version 1"},
        BadConfigCase{"key", R"({"format": 1, "inputs": [{"name": "Go", "positive": ["Spcae"]}]})",
                      "/inputs/0/positive/0: expected a key label"},
        BadConfigCase{"field", R"({"format": 1, "inputs": [{"name": "Go", "keys": ["Space"]}]})",
                      "/inputs/0/keys: expected no field \"keys\""},
        BadConfigCase{"axis", R"({"format": 1, "inputs": [{"name": "Go", "gamepadAxis": "Z"}]})",
                      "/inputs/0/gamepadAxis: expected one of"},
        BadConfigCase{"twice", R"({"format": 1, "inputs": [{"name": "Go"}, {"name": "Go"}]})",
                      "/inputs/1/name"},
        BadConfigCase{"type", R"({"format": 1, "inputs": [{"name": "Go", "sensitivity": "fast"}]})",
                      "/inputs/0/sensitivity: expected a number"}));

TEST_F(InputTest, MissingFileIsOneError) {
  Log::StartCapture();
  EXPECT_FALSE(input.LoadConfig("/nonexistent/axes.json"));
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_NE(Log::Captured()[0].text.find("/nonexistent/axes.json"), std::string::npos);
}

TEST_F(InputTest, ShippedConfigHasTheGamesNames) {
  for (const char* name : {"Submit", "Cancel", "Horizontal", "Vertical", "Mouse X", "Mouse Y",
                           "Throttle", "Brake", "Handbrake"})
    EXPECT_TRUE(input.HasInput(name)) << name;
}

TEST_F(InputTest, PlayerKeysReplaceTheKeyboardKeysAndKeepControllerButtons) {
  DrivingControls controls;
  ASSERT_TRUE(input.SetPlayerKeys("Vertical", {ToInt(KeyCode::I)}, {ToInt(KeyCode::K)}));
  ASSERT_TRUE(input.SetPlayerKeys("Handbrake", {ToInt(KeyCode::Mouse1)}, {}));
  EXPECT_FALSE(input.SetPlayerKeys("NoSuchInput", {1}, {}));  // kept for a configuration that has it
  // The one-second frame would bring a still-bound W to full throttle at 3 per second, so a
  // reading of 0 means the key no longer counts and is not merely slow.
  Frame([&] { input.PressKey(KeyCode::W); input.PressKey(KeyCode::Space); }, 1.0f);
  DrivingInput d = controls.Read(input);
  EXPECT_EQ(d.throttle, 0.0f);
  EXPECT_FALSE(d.handbrake);
  Frame([&] { input.PressKey(KeyCode::I); input.PressKey(JoystickButtonCode(0, 2)); }, 1.0f);
  d = controls.Read(input);
  EXPECT_EQ(d.throttle, 1.0f);
  EXPECT_TRUE(d.handbrake);  // the controller's button stays
  // A reloaded configuration keeps the player's keys; clearing gives the authored ones back.
  ASSERT_TRUE(input.LoadConfig(kShippedConfig));
  // Index 3 is the place of "Vertical" in the shipped file; reordering its entries breaks this
  // check.
  EXPECT_EQ(input.Config().inputs[3].positive, std::vector<int>{ToInt(KeyCode::I)});
  input.ClearPlayerKeys();
  EXPECT_EQ(input.Config().inputs[3].positive, (std::vector<int>{ToInt(KeyCode::UpArrow), ToInt(KeyCode::W)}));
}

TEST_F(InputTest, DrivingCombinesKeysControllerAndTouch) {
  DrivingControls controls;
  Frame([&] { input.PressKey(KeyCode::W); input.PressKey(KeyCode::A); input.PressKey(KeyCode::Space); }, 1.0f);
  DrivingInput d = controls.Read(input);
  EXPECT_EQ(d.throttle, 1.0f);
  EXPECT_EQ(d.steer, -1.0f);
  EXPECT_EQ(d.brake, 0.0f);
  EXPECT_TRUE(d.handbrake);
  // Lets go of W, A and Space, which would otherwise mix into the gamepad readings below.
  input.Reset();

  Frame([&] { input.SetGamepadAxis(GamepadAxis::LeftTrigger, 0.6f); input.SetGamepadAxis(GamepadAxis::LeftX, 0.5f); });
  d = controls.Read(input);
  EXPECT_FLOAT_EQ(d.brake, 0.6f);
  EXPECT_FLOAT_EQ(d.steer, 0.5f);
  EXPECT_FALSE(d.handbrake);
  input.Reset();

  // Touch buttons: bottom corners, scaled with the screen height.
  input.SetScreenSize({2560, 1440});
  const Rect gas = controls.TouchButtonRect(input, TouchDrivingButton::Throttle);
  // At height 1440 the layout is doubled: the button runs from (2172, 1052) to (2512, 1392),
  // leaving 48 pixels to the right and bottom edges.
  EXPECT_EQ(gas.min, glm::vec2(2560 - 2 * 194, 1440 - 2 * 194));
  EXPECT_EQ(gas.max, gas.min + glm::vec2(2 * 170));
  EXPECT_GE(gas.Size().y, 0.12f * 1440) << "big enough for a thumb";
  const Rect left = controls.TouchButtonRect(input, TouchDrivingButton::SteerLeft);
  EXPECT_FALSE(controls.TouchShown());
  // Finger 1 presses the middle of the throttle. Finger 2 lands one pixel inside the outer corner
  // of the left button, where steering is at full lock.
  Frame([&] { input.TouchDown(1, (gas.min + gas.max) * 0.5f); input.TouchDown(2, left.min + 1.0f); });
  d = controls.Read(input);
  EXPECT_TRUE(controls.TouchShown()) << "a touch shows the buttons";
  EXPECT_EQ(d.throttle, 1.0f);
  EXPECT_EQ(d.steer, -1.0f);
  // The steering buttons are one pad: a finger between full lock and the middle steers by degrees.
  const Rect right = controls.TouchButtonRect(input, TouchDrivingButton::SteerRight);
  const float middle = (left.max.x + right.min.x) * 0.5f;
  // The finger that started on the left button slides over to the right one without lifting and
  // still steers. It stops 40% of the way from the middle to the outer edge; the loose bounds
  // below leave room for the dead zone.
  Frame([&] { input.TouchMove(2, {middle + (right.max.x - middle) * 0.4f, right.Center().y}); });
  d = controls.Read(input);
  EXPECT_GT(d.steer, 0.3f);
  EXPECT_LT(d.steer, 0.7f);
  Frame([&] { input.TouchMove(2, {middle + 1.0f, right.Center().y}); });
  EXPECT_EQ(controls.Read(input).steer, 0.0f) << "a dead zone at the middle";
  // Lifted touches are still listed as Ended during this frame, so Read must not count them as
  // pressing.
  Frame([&] { input.TouchUp(1); input.TouchUp(2); });
  d = controls.Read(input);
  EXPECT_EQ(d.throttle, 0.0f);
  EXPECT_EQ(d.steer, 0.0f);
  // Drawn only while something drives: a menu that reads nothing hides them after a moment.
  EXPECT_TRUE(controls.TouchButtonsInUse());
  // Thirty drawn frames without a Read, half a second at 60 per second, are enough to hide the
  // buttons; a single Read brings them back.
  for (int i = 0; i < 30; ++i) controls.FrameDrawn();
  EXPECT_FALSE(controls.TouchButtonsInUse());
  controls.Read(input);
  EXPECT_TRUE(controls.TouchButtonsInUse());
}

}  // namespace
}  // namespace rr
