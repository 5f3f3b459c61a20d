/*
 * Runs short play scripts in an engine and checks in which frame each step takes effect. Start
 * parses a script and adds the system that plays it; Watch adds a node whose per-frame hook notes
 * what the game sees, so the list of notes has one entry per frame that ran. Most timing tests
 * compare that list with the expected frames. The remaining tests check how a run ends: by quit,
 * by a step that fails, by running out of frames, or by reaching the end of the script.
 */
#include <gtest/gtest.h>

#include "../engine/EngineTestTypes.h"
#include "ToolsFixture.h"
#include "platform/engine/Time.h"
#include "platform/input/DrivingControls.h"
#include "platform/tools/PlayScriptSystem.h"

namespace rr::test {
namespace {

struct Play : ToolsFixture {
  // The text must be a valid script, since the result is dereferenced right after the check. The
  // returned system belongs to the engine, so the reference is good only until the engine is
  // reset.
  PlayScriptSystem& Start(const std::string& text) {
    std::string error;
    auto script = PlayScript::Parse(text, "t.play", Input::Main().Config(), error);
    EXPECT_TRUE(script) << error;
    return engine->AddSystem<PlayScriptSystem>(std::move(*script));
  }
  // What the game's per-frame hooks see, one entry per frame.
  std::vector<std::string> seen;
  Recorder& Watch(std::function<std::string()> what) {
    Recorder& r = engine->CreateNode("Watcher").Add<Recorder>();
    // The hook holds a pointer to the fixture and its own copy of the function, so a temporary
    // lambda can be passed in.
    r.onEveryFrame = [this, what](Recorder&) { seen.push_back(what()); };
    return r;
  }
};

TEST_F(Play, KeysCountInTheFramesTheScriptPutsThemIn) {
  Start("press A\nwait 2\nrelease A\npress Submit\nquit\n");
  Watch([] {
    const Input& in = Input::Main();
    return std::string(in.GetKeyDown(KeyCode::A) ? "down " : "") + (in.GetKey(KeyCode::A) ? "held " : "") +
           (in.GetKeyUp(KeyCode::A) ? "up " : "") + (in.GetButtonDown("Submit") ? "submit" : "");
  });
  Frames(10);
  EXPECT_TRUE(engine->QuitRequested());
  // A goes down in frame 1, and wait 2 carries the script to frame 3, where the release, Submit
  // and quit all happen. The frame that quits still runs its hooks, hence three entries.
  EXPECT_EQ(seen, (std::vector<std::string>{"down held ", "held ", "up submit"}));
}

TEST_F(Play, DriveReachesTheDrivingControls) {
  Start("drive 0.75 0.25 -0.5\nwait 1\ndrive 0 0 0\nwait 1\nquit\n");
  Watch([] {
    DrivingInput d = ReadDrivingInput();
    auto text = [](float v) { return std::to_string(v + 0.0f); };  // -0 reads as 0
    return text(d.throttle) + " " + text(d.brake) + " " + text(d.steer);
  });
  Frames(10);
  // The second drive takes effect in frame 2 and quit comes in frame 3. The third entry shows that
  // the controls keep their last values when no step changes them.
  EXPECT_EQ(seen, (std::vector<std::string>{"0.750000 0.250000 -0.500000", "0.000000 0.000000 0.000000",
                                            "0.000000 0.000000 0.000000"}));
}

TEST_F(Play, WaitUntilGoesOnInTheFrameAfterTheLine) {
  Recorder& r = engine->CreateNode("Talker").Add<Recorder>();
  r.onEveryFrame = [](Recorder&) {
    if (Time::FrameCount() == 5) Log::Info("Engine ready at last");
  };
  auto& play = Start("wait until \"ready at\" 20\npress Space\nquit\n");
  Watch([] { return std::string(Input::Main().GetKeyDown(KeyCode::Space) ? "down" : "-"); });
  Frames(30);
  EXPECT_FALSE(play.Failed()) << play.Failure();
  // The line is logged by a hook in frame 5, so the script finds it in frame 6 and Space goes down
  // there: five idle entries, then one down. The text sought may stand in the middle of a line.
  EXPECT_EQ(seen, (std::vector<std::string>{"-", "-", "-", "-", "-", "down"}));
}

TEST_F(Play, WaitsByFramesAndBySeconds) {
  Start("wait 0.5s\npress Space\nwait 3\nrelease Space\nquit\n");
  Frames(100);
  EXPECT_EQ(Time::FrameCount(), 34u) << "0.5 s at 60 frames a second ends at frame 31, then 3 frames";
}

TEST_F(Play, AStepThatCannotBeDoneStopsTheRunNamingItsLine) {
  struct Case {
    const char* script;
    int frames;
    const char* failure;
  } cases[] = {
      {"wait 2\nwait until Never 10\nquit\n", 50,
       "play script t.play:2 (wait until Never 10): no log line containing \"Never\" within 10 frames"},
      {"wait until Never 0.25s\n", 50,
       "play script t.play:1 (wait until Never 0.25s): no log line containing \"Never\" within 0.25 seconds"},
      {"wait 1\nexpect \"said once\"\nexpect \"said once\"\nquit\n", 50,
       "play script t.play:3 (expect \"said once\"): no log line containing \"said once\" was written since the "
       "previous expect"},
      {"dump /nonexistent/dir/d.json\n", 5,
       "play script t.play:1 (dump /nonexistent/dir/d.json): cannot write the dump file '/nonexistent/dir/d.json'"},
      {"wait 100\nquit\n", 5,
       "play script t.play:1 (wait 100): the run ended (frame 5) before this step was done; give the run more "
       "frames (--frames) or end the script with quit"},
  };
  // Frame limits decide which failure is met. With 50 frames the script reaches its own time limit
  // first; with 5, the step wait 100 is cut short by the end of the run.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Each case gets a new engine, so no earlier script is still playing and the frame count
    // starts over; the last case names frame 5 in its message.
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->AddSystem<FramePump>(nullptr);
    engine->OpenScene("Test");
    auto& play = Start(c.script);
    Log::Info("said once");
    Frames(c.frames);
    // Turns a step that is still waiting into a failure. Where a step has already failed, the
    // first message must be kept.
    play.RunEnded();
    EXPECT_TRUE(play.Failed());
    EXPECT_EQ(play.Failure(), c.failure);
    EXPECT_TRUE(Log::Contains(c.failure)) << "the failure is one log line";
    EXPECT_TRUE(engine->QuitRequested());
  }
}

TEST_F(Play, AScriptThatRanToItsEndHasNotFailed) {
  auto& play = Start("wait 2\n");
  Frames(5);
  // The end of the run counts as a failure only if steps are left; here wait 2 was over well
  // within the five frames.
  play.RunEnded();
  EXPECT_TRUE(play.Finished());
  EXPECT_FALSE(play.Failed());
  EXPECT_FALSE(engine->QuitRequested()) << "without quit the game goes on";
}

}  // namespace
}  // namespace rr::test
