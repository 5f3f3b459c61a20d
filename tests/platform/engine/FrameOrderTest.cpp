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
  void Render() override { Journal().push_back("system:Render"); }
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

}  // namespace
}  // namespace rr::test
