/*
 * Drives scene loading against a two-scene build list in a temporary folder: at once with LoadNow,
 * at the next frame with Load, and over several frames with LoadAsync. The tests call RunFrame
 * themselves, so they decide when a pending load may take effect. Recorder components leave their
 * callbacks in the Journal, which is cleared in SetUp so that each test reads only its own
 * entries.
 */
#include <gtest/gtest.h>

#include "../engine/EngineTestTypes.h"
#include "platform/engine/Log.h"
#include "platform/scene/SceneSystem.h"
#include "support/TempContent.h"

namespace rr::test {
namespace {

struct SceneLoad : ::testing::Test {
  void SetUp() override {
    // List order gives the build index: Boot is 0, and Level is the 1 used below.
    content.Write("build.json", R"({"format":1,"scenes":["Boot","Level"]})");
    content.Write("scenes/Boot.json", R"({"format":1,"nodes":[{"name":"B","components":[{"type":"Recorder","label":"boot"}]}]})");
    // A refers to a node that comes later in the file, so its reference can be resolved only once
    // that node exists.
    content.Write("scenes/Level.json", R"({"format":1,"nodes":[
      {"name":"A","components":[{"type":"Recorder","label":"a","target":"B/Child"}]},
      {"name":"B","children":[{"name":"Child","components":[{"type":"Recorder","label":"c"}]}]}]})");
    Journal().clear();
  }
  TempContent content;
  // Declared after content, so it is destroyed first, before the temporary content goes.
  Engine engine;
};

TEST_F(SceneLoad, LoadedSceneCreatesAndEnablesEverythingBeforeFirstFrames) {
  ASSERT_TRUE(Scenes::System().LoadNow("Level"));
  EXPECT_EQ(Journal(), (std::vector<std::string>{"a:Created", "a:Enabled", "c:Created", "c:Enabled"}));
  EXPECT_EQ(Scenes::ActiveBuildIndex(), 1);
  auto* a = engine.ActiveScene()->Find("A")->Get<Recorder>();
  EXPECT_EQ(a->target.Get(), engine.ActiveScene()->Find("B/Child"));
}

TEST_F(SceneLoad, LoadReplacesOpenScenesNextFrameAndKeptNodesSurvive) {
  ASSERT_TRUE(Scenes::System().LoadNow("Boot"));
  Node& keeper = engine.CreateNode("keeper");
  engine.KeepAcrossLoads(keeper);
  // Handles, unlike raw pointers, can be tested after their node is destroyed; they then read as
  // false.
  Handle<Node> boot = engine.ActiveScene()->Find("B");
  Handle<Node> kept = &keeper;
  EXPECT_TRUE(Scenes::Load(1));
  EXPECT_TRUE(boot);  // not before the next frame
  engine.RunFrame(0.0f);
  EXPECT_FALSE(boot);
  EXPECT_TRUE(kept);
  EXPECT_EQ(Scenes::ActiveName(), "Level");
}

TEST_F(SceneLoad, AsyncLoadHeldAtNinetyPercentSwitchesOnlyWhenAllowed) {
  ASSERT_TRUE(Scenes::System().LoadNow("Boot"));
  auto op = Scenes::LoadAsync("Level");
  ASSERT_TRUE(op);
  // Set before any frame runs, or the load could finish and switch scenes first.
  op->SetAllowActivation(false);
  int completed = 0;
  op->OnCompleted().Add([&] { ++completed; });
  for (int i = 0; i < 20; ++i) engine.RunFrame(1.0f / 60);
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(Scenes::ActiveName(), "Boot");
  op->SetAllowActivation(true);
  engine.RunFrame(1.0f / 60);
  EXPECT_TRUE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
  EXPECT_EQ(Scenes::ActiveName(), "Level");
  EXPECT_EQ(completed, 1);  // delivered in the same frame's notification step
}

TEST_F(SceneLoad, UnknownSceneIsOneClearError) {
  Log::StartCapture();
  EXPECT_FALSE(Scenes::Load("Nowhere"));
  EXPECT_EQ(Scenes::LoadAsync(7), nullptr);
  ASSERT_EQ(Log::Captured().size(), 2u);
  EXPECT_NE(Log::Captured()[0].text.find("'Nowhere' is not in the build list"), std::string::npos);
  Log::StopCapture();
}

}  // namespace
}  // namespace rr::test
