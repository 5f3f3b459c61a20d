/*
 * Checks routines, events, weak handles and messages against a hand-driven engine. Components
 * start coroutines that suspend on WaitSeconds or NextFrame, and RunFrame resumes them after that
 * frame's EveryFrame hooks. What the routines and handlers do is written to plain vectors, which
 * the tests compare with the expected order, and RoutineCount shows whether stopped or finished
 * routines are gone. The event tests need no engine and raise their events directly.
 */
#include <gtest/gtest.h>

#include "EngineTestTypes.h"
#include "platform/engine/Event.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace rr::test {
namespace {

class Waiter : public Component {
 public:
  std::vector<std::string> steps;
  // As a member coroutine it reaches steps through its component each time it resumes, so the
  // component must still exist then.
  Routine Wait(float seconds) {
    steps.push_back("start");
    co_await WaitSeconds(seconds);
    steps.push_back("waited");
    co_await NextFrame();
    steps.push_back("next");
  }
  void EveryFrame() override { steps.push_back("frame"); }
};

struct Routines : ::testing::Test {
  Engine engine;
};

TEST_F(Routines, FirstStepRunsInsideStartAndWaitsEndOnTheRightFrame) {
  Node& n = engine.CreateNode("n");
  auto& w = n.Add<Waiter>();
  engine.RunFrame(1.0f / 60);
  // Drops the "frame" entry of the frame above, so that "start" can be checked as the sole entry
  // before another frame runs.
  w.steps.clear();
  w.StartRoutine(w.Wait(1.5f));
  EXPECT_EQ(w.steps, std::vector<std::string>{"start"});
  int frames = 0;
  while (std::find(w.steps.begin(), w.steps.end(), "waited") == w.steps.end()) {
    engine.RunFrame(1.0f / 60);
    ++frames;
    // Stops the loop if the wait never ends, instead of hanging the test run.
    ASSERT_LT(frames, 200);
  }
  EXPECT_EQ(frames, 90);  // 1.5 s at 60 frames a second, not a frame late
  // Per-frame hooks come before routines within a frame.
  EXPECT_EQ(w.steps.back(), "waited");
  // The entry just before "waited" comes from the same frame's EveryFrame, which shows the hook
  // ran first.
  EXPECT_EQ(w.steps[w.steps.size() - 2], "frame");
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(w.steps.back(), "next");
  EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(Routines, TimeScaleZeroHoldsThem) {
  Node& n = engine.CreateNode("n");
  auto& w = n.Add<Waiter>();
  w.StartRoutine(w.Wait(0.5f));
  Time::SetScale(0.0f);
  for (int i = 0; i < 120; ++i) engine.RunFrame(1.0f / 60);
  EXPECT_EQ(std::count(w.steps.begin(), w.steps.end(), "waited"), 0);
  Time::SetScale(1.0f);
  // Half a second is 30 frames, and one more is allowed for rounding. The 120 frames at scale 0
  // must not have counted towards it.
  for (int i = 0; i < 31; ++i) engine.RunFrame(1.0f / 60);
  EXPECT_EQ(std::count(w.steps.begin(), w.steps.end(), "waited"), 1);
}

TEST_F(Routines, StopWithTheirNodeOrByHandle) {
  Node& n = engine.CreateNode("n");
  auto& w = n.Add<Waiter>();
  w.StartRoutine(w.Wait(0.1f));
  RoutineHandle second = w.StartRoutine(w.Wait(0.1f));
  EXPECT_EQ(engine.RoutineCount(), 2u);
  w.StopRoutine(second);
  EXPECT_EQ(engine.RoutineCount(), 1u);
  n.SetActive(false);
  EXPECT_EQ(engine.RoutineCount(), 0u);
  // Activating the node again does not bring its routines back: the 30 frames cover 0.5 s, well
  // past the 0.1 s wait, and "waited" never appears.
  n.SetActive(true);
  for (int i = 0; i < 30; ++i) engine.RunFrame(1.0f / 60);
  EXPECT_EQ(std::count(w.steps.begin(), w.steps.end(), "waited"), 0);

  w.StartRoutine(w.Wait(0.1f));
  engine.Destroy(n);
  // One frame is far shorter than the 0.1 s wait, so the routine goes because its node is
  // destroyed, not because it finished.
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(engine.RoutineCount(), 0u);
}

class SelfStopper : public Component {
 public:
  int after = 0;
  Routine Run() {
    co_await NextFrame();
    GetNode().SetActive(false);  // stops this very routine while it runs
    // Still runs, since a stopped routine carries on to its next co_await. It is not resumed from
    // there, so after stays at 1.
    ++after;
    co_await NextFrame();
    ++after;
  }
};

TEST_F(Routines, ARoutineThatDeactivatesItsOwnNodeEndsSafely) {
  Node& n = engine.CreateNode("n");
  auto& s = n.Add<SelfStopper>();
  s.StartRoutine(s.Run());
  engine.RunFrame(1.0f / 60);
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(s.after, 1);
  EXPECT_EQ(engine.RoutineCount(), 0u);
}

// A crowd's routines, each one frame at a time; one stops a later one in the pass both are due in.
class Ticker : public Component {
 public:
  // Must be set before the routine's first resume, which writes through it unchecked.
  std::vector<int>* log = nullptr;
  RoutineHandle victim;
  Routine Tick(int id, int times) {
    for (int i = 0; i < times; ++i) {
      co_await NextFrame();
      log->push_back(id);
      // An id of 0 means there is nobody to stop. Clearing the handle afterwards makes the stop
      // happen once.
      if (victim.id != 0) {
        StopRoutine(victim);
        victim = {};
      }
    }
  }
};

TEST_F(Routines, ManyDueInOneFrameResumeInTheOrderTheyBeganAndAStoppedOneStaysStopped) {
  std::vector<int> log;
  Node& n = engine.CreateNode("n");
  constexpr int kCount = 500;
  std::vector<Ticker*> tickers;
  std::vector<RoutineHandle> handles;
  for (int i = 0; i < kCount; ++i) {
    Ticker& t = n.Add<Ticker>();
    t.log = &log;
    tickers.push_back(&t);
    handles.push_back(t.StartRoutine(t.Tick(i, 2)));
  }
  // Routine 10 resumes before routine 400 in the same pass, so 400 is stopped while already due
  // and must not log even once. Each pass then logs 499 ids, 998 in all.
  tickers[10]->victim = handles[400];
  for (int frame = 0; frame < 2; ++frame) engine.RunFrame(1.0f / 60);
  std::vector<int> expected;
  for (int frame = 0; frame < 2; ++frame)
    for (int i = 0; i < kCount; ++i)
      if (i != 400) expected.push_back(i);
  EXPECT_EQ(log, expected);
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(engine.RoutineCount(), 0u);
}

// Handlers are removed by the pair of object and method, so each listener needs its own address
// for as long as it is connected.
struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void OnEvent(int v) { log->push_back(name + std::to_string(v)); }
};

TEST(Events, HandlersRemovedOrAddedWhileRaisedFollowTheSnapshotRule) {
  Event<int> e;
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"}, c{&log, "c"};
  e.Add(&a, &Listener::OnEvent);
  // Declared ahead of the handler, which captures it by reference: the connection is known only
  // once Add has returned.
  Connection selfRemover;
  selfRemover = e.Add([&](int v) {
    log.push_back("s" + std::to_string(v));
    e.Remove(selfRemover);      // itself
    e.Remove(&b, &Listener::OnEvent);  // one not yet called
    e.Add(&c, &Listener::OnEvent);     // joins from the next raise
  });
  e.Add(&b, &Listener::OnEvent);
  e.Raise(1);
  // b is connected after the self-remover, so it loses its turn within this raise, while c, added
  // during it, is not called yet.
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "s1"}));
  log.clear();
  e.Raise(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a2", "c2"}));
  e.Remove(&a, &Listener::OnEvent);
  e.Remove(&c, &Listener::OnEvent);
  EXPECT_EQ(e.Count(), 0u);
}

TEST(Events, ScopedConnectionRemovesOnScopeExit) {
  Event<> e;
  int calls = 0;
  {
    ScopedConnection<> c(e, [&] { ++calls; });
    e.Raise();
  }
  e.Raise();
  EXPECT_EQ(calls, 1);
}

TEST_F(Routines, WeakHandlesEmptyAfterDestructionOnly) {
  Node& n = engine.CreateNode("n");
  auto& r = n.Add<Recorder>();
  Handle<Recorder> hr = &r;
  // A handle to a derived component converts to one of its base, and both empty together when the
  // node dies.
  Handle<Component> hc = hr;
  Handle<Node> hn = &n;
  engine.Destroy(n);
  EXPECT_TRUE(hr);  // still there until the end of the frame
  engine.RunFrame(0.0f);
  EXPECT_FALSE(hr);
  EXPECT_FALSE(hc);
  EXPECT_FALSE(hn);
  EXPECT_EQ(hr.Get(), nullptr);
}

TEST_F(Routines, MessagesReachEveryDeclaringComponentAndMissingReceiversAreLogged) {
  Log::StartCapture();
  Node& n = engine.CreateNode("n");
  auto& a = n.Add<Recorder>();
  auto& b = n.Add<Recorder>();
  n.SendMessage("Bump", 3);
  n.SendMessage("Bump", 2.9f);  // reals truncate to the integer parameter
  // 3 from the first message and 2 from the truncated 2.9 make 5, on both recorders of the node.
  EXPECT_EQ(a.counter, 5);
  EXPECT_EQ(b.counter, 5);
  n.SendMessage("Nobody", {}, MessageMode::ReceiverOptional);
  EXPECT_TRUE(Log::Captured().empty());
  n.SendMessage("Nobody");
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_EQ(Log::Captured()[0].level, LogLevel::Error);
  Log::StopCapture();
}

}  // namespace
}  // namespace rr::test
