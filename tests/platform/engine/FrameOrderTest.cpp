// One whole frame, recorded: a system at every fixed point, components' hooks, a posted
// notification, a routine waiting a frame and a destruction, checked against the order written
// at the top of Engine.h.
#include <gtest/gtest.h>

#include "EngineTestTypes.h"

namespace rr::test {
namespace {

class RecordingSystem : public EngineSystem {
 public:
  void BeginFrame() override { Journal().push_back("system:BeginFrame"); }
  void PollInput() override { Journal().push_back("system:PollInput"); }
  void DeliverNotifications() override { Journal().push_back("system:DeliverNotifications"); }
  void StepPhysics(float) override { Journal().push_back("system:StepPhysics"); }
  void Render() override {
    Journal().push_back(Engine::Current().Drawing() ? "system:Render" : "system:Render(not drawn)");
  }
  void BeginShownFrame() override { Journal().push_back("system:BeginShownFrame"); }
  void PollLiveInput() override { Journal().push_back("system:PollLiveInput"); }
};

// Hands out a fixed number of recorded frames per shown frame.
class CountingPacer : public FramePacer {
 public:
  int frames = 0;
  void FramesToRun(float, std::vector<float>& lengths) override {
    Journal().push_back("pacer:" + std::to_string(frames));
    lengths.assign(static_cast<size_t>(frames), 1.0f / 60.0f);
  }
};

Routine ResumeNextFrame() {
  co_await NextFrame();
  Journal().push_back("routine:resumed");
}

TEST(FrameOrder, OneFrameRunsTheStepsWrittenInEngineH) {
  Engine engine;
  engine.OpenScene("level");
  engine.AddSystem<RecordingSystem>();
  auto& a = engine.CreateNode("a").Add<Recorder>();
  a.label = "a";
  auto& b = engine.CreateNode("b").Add<Recorder>();
  b.label = "b";
  engine.RunFrame(1.0f / 60.0f);  // a and b have had their first frame

  Journal().clear();
  auto& c = engine.CreateNode("c").Add<Recorder>();
  c.label = "c";
  a.StartRoutine(ResumeNextFrame());
  engine.PostNotification([] { Journal().push_back("notification"); });
  engine.Destroy(b.GetNode());
  Journal().clear();  // c's Created and Enabled ran at once, outside the frame

  engine.RunFrame(1.5f / 60.0f);  // one whole physics step
  EXPECT_EQ(Journal(), (std::vector<std::string>{
                           "system:BeginFrame",                                  // 0
                           "system:PollInput",                                   // 1
                           "system:DeliverNotifications", "notification",        // 2
                           "c:FirstFrame",                                       // 3
                           "a:PhysicsStep", "b:PhysicsStep", "c:PhysicsStep",    // 4
                           "system:StepPhysics",                                 //
                           "a:EveryFrame", "b:EveryFrame", "c:EveryFrame",       // 5
                           "routine:resumed",                                    // 6
                           "b:Disabled", "b:Destroyed",                          // 7
                           "system:Render",                                      // 8
                       }));
}

TEST(FrameOrder, APacedShownFrameRunsLiveInputThenItsRecordedFramesDrawingOnlyTheLast) {
  Engine engine;
  engine.OpenScene("level");
  engine.AddSystem<RecordingSystem>();
  engine.CreateNode("a").Add<Recorder>().label = "a";
  engine.RunShownFrame(1.0f / 60.0f);  // no pacer: one plain frame
  CountingPacer pacer;
  engine.SetPacer(&pacer);
  auto frame = [](const char* render) {
    return std::vector<std::string>{"system:BeginFrame", "system:PollInput", "system:DeliverNotifications",
                                    "a:PhysicsStep", "system:StepPhysics", "a:EveryFrame", render};
  };
  pacer.frames = 2;
  Journal().clear();
  engine.RunShownFrame(1.0f / 60.0f);
  std::vector<std::string> expected = {"system:BeginShownFrame", "system:PollLiveInput", "pacer:2"};
  for (auto& line : frame("system:Render(not drawn)")) expected.push_back(line);
  for (auto& line : frame("system:Render")) expected.push_back(line);
  EXPECT_EQ(Journal(), expected);

  pacer.frames = 0;  // slow motion or pause: the live controls redraw, the game does not run
  Journal().clear();
  engine.RunShownFrame(1.0f / 60.0f);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"system:BeginShownFrame", "system:PollLiveInput", "pacer:0",
                                                 "system:Render"}));
  EXPECT_EQ(engine.ShownFrames(), 3u);
  engine.SetPacer(nullptr);
}

}  // namespace
}  // namespace rr::test
