/*
 * Drives an engine by hand, frame by frame, and checks which hooks components get, in what order
 * and at what moment. The tests build nodes with Recorder components, run a frame or change a
 * node, then compare the shared journal with an expected list. Take empties the journal as it
 * reads it, so each comparison covers just what happened since the last one. Frames of length 0
 * keep physics steps out of the lists, while frames of 1/60 s bring in one step each.
 */
#include <gtest/gtest.h>

#include "EngineTestTypes.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace rr::test {
namespace {

class LifeCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    // The journal outlives each test, and the engine member is destroyed only after TearDown, so
    // entries left by an earlier test must be dropped here.
    Journal().clear();
    Log::StartCapture();
  }
  void TearDown() override { Log::StopCapture(); }
  std::vector<std::string> Take() {
    auto j = Journal();
    Journal().clear();
    return j;
  }
  // A detached node with recorders, added to the scene in one go like a loaded scene.
  static std::shared_ptr<Node> MakeTree() {
    auto root = Node::Make("root");
    root->Add<Recorder>().label = "a";
    auto child = Node::Make("child");
    child->Add<Recorder>().label = "b";
    // The local pointer to the child ends with this function, so the tree relies on the parent to
    // keep the child alive.
    child->SetParent(root.get(), false);
    return root;
  }
  Engine engine;
};

using J = std::vector<std::string>;

TEST_F(LifeCycle, SceneStartCreatesAndEnablesAllBeforeAnyFirstFrame) {
  engine.AddToScene(MakeTree());
  EXPECT_EQ(Take(), (J{"a:Created", "a:Enabled", "b:Created", "b:Enabled"}));
  engine.RunFrame(1.0f / 60);
  // Hooks run in phases across the whole tree: both first frames come before either physics step,
  // and both steps before either EveryFrame.
  EXPECT_EQ(Take(), (J{"a:FirstFrame", "b:FirstFrame", "a:PhysicsStep", "b:PhysicsStep", "a:EveryFrame",
                       "b:EveryFrame"}));
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(Take(), (J{"a:PhysicsStep", "b:PhysicsStep", "a:EveryFrame", "b:EveryFrame"}));
}

TEST_F(LifeCycle, NodeInstantiatedDuringEveryFrameJoinsFromItsFirstFrameNextFrame) {
  auto tmpl = Node::Make("tmpl");
  tmpl->Add<Recorder>().label = "t";
  Node& host = engine.CreateNode("host");
  auto& r = host.Add<Recorder>();
  r.label = "h";
  bool spawned = false;
  r.onEveryFrame = [&](Recorder&) {
    if (!spawned) {
      spawned = true;
      // The copy takes the template's label before its hooks run, so it logs "t:Created" and not
      // the default "r:Created".
      engine.Instantiate(*tmpl, Pose{{1, 2, 3}, {}});
    }
  };
  engine.RunFrame(0.0f);
  // The label is set after Add, so the first two hooks still saw the default label.
  EXPECT_EQ(Take(), (J{"r:Created", "r:Enabled", "h:FirstFrame", "h:EveryFrame", "t:Created", "t:Enabled"}));
  engine.RunFrame(0.0f);
  EXPECT_EQ(Take(), (J{"t:FirstFrame", "h:EveryFrame", "t:EveryFrame"}));
}

TEST_F(LifeCycle, NodeDestroyedInsideAHookLivesToTheEndOfTheFrame) {
  Node& victim = engine.CreateNode("victim");
  victim.Add<Recorder>().label = "v";
  Handle<Node> handle = &victim;
  Node& killer = engine.CreateNode("killer");
  auto& k = killer.Add<Recorder>();
  k.label = "k";
  bool armed = false;
  k.onEveryFrame = [&](Recorder&) {
    // Once the victim is gone the handle is empty, so the third frame does not dereference it or
    // destroy the node again.
    if (armed && handle) engine.Destroy(*handle.Get());
  };
  engine.RunFrame(0.0f);  // first frames
  Take();
  armed = true;
  engine.RunFrame(0.0f);
  EXPECT_EQ(Take(), (J{"v:EveryFrame", "k:EveryFrame", "v:Disabled", "v:Destroyed"}));
  EXPECT_FALSE(handle);
  engine.RunFrame(0.0f);
  EXPECT_EQ(Take(), (J{"k:EveryFrame"}));
}

TEST_F(LifeCycle, NodeActivatedLaterIsCreatedThenAndGetsItsFirstFrameNextFrame) {
  auto n = Node::Make("late");
  n->SetActive(false);
  n->Add<Recorder>().label = "l";
  Node& late = engine.AddToScene(n);
  engine.RunFrame(0.0f);
  // A component on an inactive node gets no hook at all, not even Created.
  EXPECT_TRUE(Take().empty());
  late.SetActive(true);
  EXPECT_EQ(Take(), (J{"l:Created", "l:Enabled"}));
  engine.RunFrame(0.0f);
  EXPECT_EQ(Take(), (J{"l:FirstFrame", "l:EveryFrame"}));
  late.SetActive(false);
  EXPECT_EQ(Take(), (J{"l:Disabled"}));
  late.SetActive(true);
  // The second activation brings only Enabled, because Created runs once in a component's life.
  EXPECT_EQ(Take(), (J{"l:Enabled"}));
}

TEST_F(LifeCycle, ComponentDisabledAndEnabledAgainSkipsFramesWhileOff) {
  Node& n = engine.CreateNode("n");
  auto& r = n.Add<Recorder>();
  r.label = "c";
  engine.RunFrame(0.0f);
  Take();
  r.SetEnabled(false);
  engine.RunFrame(0.0f);
  r.SetEnabled(true);
  engine.RunFrame(0.0f);
  // Turning it back on does not repeat FirstFrame, and the middle frame leaves no entry.
  EXPECT_EQ(Take(), (J{"c:Disabled", "c:Enabled", "c:EveryFrame"}));
}

TEST_F(LifeCycle, ComponentFirstEnabledLateGetsFirstFrameBeforeEveryFrame) {
  auto n = Node::Make("n");
  auto& r = n->Add<Recorder>();
  r.label = "d";
  r.SetEnabled(false);
  engine.AddToScene(n);
  engine.RunFrame(0.0f);
  // On an active node a disabled component is still created; only Enabled and FirstFrame wait
  // until it is switched on.
  EXPECT_EQ(Take(), (J{"d:Created"}));
  r.SetEnabled(true);
  engine.RunFrame(0.0f);
  EXPECT_EQ(Take(), (J{"d:Enabled", "d:FirstFrame", "d:EveryFrame"}));
}

TEST_F(LifeCycle, DelayedDestructionWaitsForGameTimeAndPauseHoldsIt) {
  Node& n = engine.CreateNode("n");
  Handle<Node> h = &n;
  engine.Destroy(n, 1.0f);
  // 59 frames of 1/60 s make about 0.98 s, just short of the delay. The 100 frames at scale 0 add
  // nothing, so a single frame more at normal scale completes the second.
  for (int i = 0; i < 59; ++i) engine.RunFrame(1.0f / 60);
  EXPECT_TRUE(h);
  Time::SetScale(0.0f);
  for (int i = 0; i < 100; ++i) engine.RunFrame(1.0f / 60);
  EXPECT_TRUE(h);
  Time::SetScale(1.0f);
  engine.RunFrame(1.0f / 60);
  EXPECT_FALSE(h);
}

TEST_F(LifeCycle, PhysicsStepsAreBoundedPerFrame) {
  Node& n = engine.CreateNode("n");
  n.Add<Recorder>().label = "p";
  engine.RunFrame(0.0f);
  Take();
  // With the default limit the 5 s frame would be cut to a third of a second, about 20 steps'
  // worth, before the step cap was put to the test.
  Time::SetMaximumDelta(10.0f);
  engine.RunFrame(5.0f);  // 300 steps' worth
  int steps = 0;
  for (auto& e : Take()) steps += e == "p:PhysicsStep";
  EXPECT_EQ(steps, Engine::kMaxPhysicsStepsPerFrame);
}

TEST_F(LifeCycle, FrameTimeIsClampedAndScaled) {
  engine.RunFrame(1.0f);
  EXPECT_EQ(Time::Delta(), 1.0f / 3.0f) << "the longest frame is a third of a second";
  Time::SetScale(0.5f);
  engine.RunFrame(0.1f);
  // 0.1 s at scale 0.5 gives 0.05 s of game time, while the unscaled delta keeps the full 0.1 s.
  EXPECT_NEAR(Time::Delta(), 0.05f, 1e-6);
  EXPECT_NEAR(Time::UnscaledDelta(), 0.1f, 1e-6);
}

TEST_F(LifeCycle, ClosingASceneRunsDisabledAndDestroyedAndEmptiesHandles) {
  Scene& s = engine.OpenScene("level", 2);
  Node& n = engine.AddToScene(MakeTree(), &s);
  Handle<Node> h = &n;
  Take();
  engine.CloseScene(s);
  // Disabled goes from parent to child and Destroyed from child to parent, so a parent outlasts
  // the nodes below it.
  EXPECT_EQ(Take(), (J{"a:Disabled", "b:Disabled", "b:Destroyed", "a:Destroyed"}));
  EXPECT_FALSE(h);
}

TEST_F(LifeCycle, KeptNodesSurviveClosingScenes) {
  Scene& s = engine.OpenScene("level", 2);
  Node& n = engine.AddToScene(Node::Make("keeper"), &s);
  engine.KeepAcrossLoads(n);
  Handle<Node> h = &n;
  engine.CloseAllScenes();
  EXPECT_TRUE(h);
  EXPECT_TRUE(n.ActiveInHierarchy());
}

}  // namespace
}  // namespace rr::test
