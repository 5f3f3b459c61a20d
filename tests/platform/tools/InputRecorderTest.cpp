/*
 * Records a run with lively input and replays the recording in a second engine, expecting the same
 * input in the same frames. One system produces input from the frame number, the recorder writes
 * it to a play script, and a probe turns what the game can read into one line of text per frame.
 * The replay loads that script into a fresh engine with its own probe, and the two lists of lines
 * are compared. The recording must be ended before it is loaded, and the first probe's lines must
 * be copied before its engine goes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "ToolsFixture.h"
#include "platform/engine/Time.h"
#include "platform/tools/InputRecorder.h"
#include "platform/tools/PlayScriptSystem.h"

namespace rr::test {
namespace {

// A restless player: each frame some keys go down or up (some both in one frame), sticks and
// triggers move, the mouse moves and scrolls, fingers touch, drag and lift, and taps happen.
class RestlessPlayer : public EngineSystem {
 public:
  // Everything depends on the frame number alone, so each run produces the same input. The
  // differing periods make the actions overlap in changing ways: in frame 5, for example, the tap
  // falls while finger 7 is still down.
  void BeginFrame() override {
    Input& in = Input::Main();
    const std::uint64_t f = Time::FrameCount();
    // True once in every n frames, when the remainder equals phase; phase must be below n or it
    // never happens.
    auto every = [&](std::uint64_t n, std::uint64_t phase = 0) { return f % n == phase; };
    if (every(7)) in.PressKey(KeyCode::UpArrow);
    if (every(7, 4)) in.ReleaseKey(KeyCode::UpArrow);
    if (every(11)) {
      in.PressKey(KeyCode::Space);  // down and up within the frame
      in.ReleaseKey(KeyCode::Space);
    }
    if (every(13, 1)) in.PressKey(JoystickButtonCode(2, 3));
    if (every(13, 9)) in.ReleaseKey(JoystickButtonCode(2, 3));
    // The remainder runs from 0 to 16, which gives the stick's full range: 0 / 8 - 1 = -1 and 16 /
    // 8 - 1 = 1.
    if (every(5)) in.SetGamepadAxis(GamepadAxis::LeftX, static_cast<float>(f % 17) / 8.0f - 1.0f, 1);
    // Ninths such as 1/9 have no exact binary or short decimal form, so they test whether the
    // recording writes numbers precisely enough.
    if (every(9)) in.SetGamepadAxis(GamepadAxis::RightTrigger, static_cast<float>(f % 10) / 9.0f, 3);
    if (every(3)) in.MovePointer({static_cast<float>(f) * 1.5f, 400.0f - static_cast<float>(f)});
    if (every(19)) in.ScrollWheel(f % 2 ? 1.0f : -2.0f);
    if (every(23, 2)) in.TouchDown(7, {100.0f, 200.0f});
    if (every(23, 4)) in.TouchMove(7, {130.0f, 180.5f});
    if (every(23, 8)) in.TouchUp(7);
    if (every(29, 5)) in.Tap({640.0f, 360.0f});
  }
};

// Everything the game can read of the input, frame by frame.
class InputProbe : public EngineSystem {
 public:
  void PollInput() override {
    const Input& in = Input::Main();
    std::ostringstream s;
    // Held, down and up are written as separate letters, since a key can go down and up in one
    // frame without being held at its end. Code 32 in that state reads 32du.
    for (int code = 1; code <= kMaxKeyCode; ++code)
      if (in.GetKey(code) || in.GetKeyDown(code) || in.GetKeyUp(code))
        s << code << (in.GetKey(code) ? "h" : "") << (in.GetKeyDown(code) ? "d" : "") << (in.GetKeyUp(code) ? "u" : "")
          << " ";
    // Joysticks count from 1. Axes at rest are skipped, so a line shows only what is deflected.
    for (int j = 1; j <= kJoysticks; ++j)
      for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a)
        if (float v = in.GamepadAxisValue(static_cast<GamepadAxis>(a), j); v != 0.0f) s << "j" << j << "a" << a << "=" << v << " ";
    s << "m" << in.MousePosition().x << "," << in.MousePosition().y << " d" << in.MouseDelta().x << ","
      << in.MouseDelta().y << " w" << in.MouseWheel();
    for (const Touch& t : in.Touches())
      s << " t" << t.position.x << "," << t.position.y << "p" << static_cast<int>(t.phase) << (t.beganThisFrame ? "b" : "")
        << "d" << t.delta.x << "," << t.delta.y;
    // A named axis is read as well, so the comparison also covers a value looked up by name and
    // not only raw keys and sticks.
    s << " H" << in.GetAxis("Horizontal");
    frames.push_back(s.str());
  }
  std::vector<std::string> frames;
};

struct Recording : ToolsFixture {
  std::string path = (std::filesystem::temp_directory_path() / ("rr-rec-" + std::to_string(::getpid()) + ".play")).string();
  ~Recording() override { std::filesystem::remove(path); }
};

TEST_F(Recording, AReplayGivesTheGameTheSameInputInTheSameFrames) {
  engine->AddSystem<RestlessPlayer>();
  auto& recorder = engine->AddSystem<InputRecorder>(path, std::vector<std::string>{"test recording"});
  ASSERT_TRUE(recorder.IsOpen());
  auto& original = engine->AddSystem<InputProbe>();
  Frames(150);
  // Ends the recording before the file is read back; the quit expected at the end of the replay
  // has to be in it by then.
  recorder.RunEnded();
  // A copy is needed: the probe belongs to the engine, and the reset below destroys it together
  // with its list.
  std::vector<std::string> recorded = original.frames;

  // The old engine is destroyed before the new one is built. Assigning the new one directly would
  // construct it while the old one still existed.
  engine.reset();
  FreshInput();
  engine = std::make_unique<Engine>();
  engine->AddSystem<FramePump>(nullptr);
  engine->OpenScene("Test");
  std::string error;
  auto script = PlayScript::Load(path, Input::Main().Config(), error);
  ASSERT_TRUE(script) << error;
  auto& play = engine->AddSystem<PlayScriptSystem>(std::move(*script));
  auto& replayed = engine->AddSystem<InputProbe>();
  // 1000 is only a ceiling, well above the 150 recorded frames. The script's quit has to end the
  // run, or the sizes below would differ.
  Frames(1000);
  EXPECT_FALSE(play.Failed()) << play.Failure();
  EXPECT_TRUE(engine->QuitRequested()) << "the recording ends with quit";
  // Stops the test on a mismatch, so the loop below never reads past the end of the shorter list.
  ASSERT_EQ(replayed.frames.size(), recorded.size()) << "the replay stops after the same frame";
  for (size_t i = 0; i < recorded.size(); ++i) EXPECT_EQ(replayed.frames[i], recorded[i]) << "frame " << i + 1;
}

TEST_F(Recording, AnUnwritableFileIsReported) {
  auto& recorder = engine->AddSystem<InputRecorder>("/nonexistent/dir/r.play", std::vector<std::string>{});
  EXPECT_FALSE(recorder.IsOpen());
}

}  // namespace
}  // namespace rr::test
