/*
 * Checks that a scene can be loaded over several frames while the open scene stays in charge. The
 * fixture writes a small content tree, opens Boot and limits building to ten nodes a frame; the
 * tests then start a load, run frames one by one and look at the returned operation, the active
 * scene and the component journal. They cover a held switch, an immediate switch, a scene with an
 * error and a missing file. The last test needs no fixture: it builds shipped scenes in small
 * steps and compares them, as text, with the same scenes loaded whole.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/EngineTestTypes.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/SceneSystem.h"
#include "support/TempContent.h"

namespace rr::test {
namespace {

// A level of 40 root nodes, each with one child: the load is built a few nodes per frame.
std::string BigLevel() {
  // The loop puts commas only between entries, and the final entry brings its own leading comma.
  // Last refers to N0/C, which comes near the start of the file, so the reference spans nodes
  // built in different frames.
  std::string nodes;
  for (int i = 0; i < 40; ++i) {
    if (i) nodes += ",";
    nodes += R"({"name":"N)" + std::to_string(i) + R"(","children":[{"name":"C","components":[{"type":"Recorder","label":"n"}]}]})";
  }
  return R"({"format":1,"nodes":[)" + nodes + R"(,{"name":"Last","components":[{"type":"Recorder","label":"last","target":"N0/C"}]}]})";
}

// The content is declared before the engine, so it is destroyed after it and outlives the scenes
// loaded from it. Boot is opened only once its files are written, and the journal is emptied first
// so that later entries come from the test.
struct AsyncSceneLoadTest : ::testing::Test {
  void SetUp() override {
    content.Write("build.json", R"({"format":1,"scenes":["Boot","Big","Broken"]})");
    content.Write("scenes/Boot.json", R"({"format":1,"nodes":[{"name":"B"}]})");
    content.Write("scenes/Big.json", BigLevel());
    content.Write("scenes/Broken.json", R"({"format":1,"nodes":[{"name":"X","components":[{"type":"NoSuchType"}]}]})");
    Journal().clear();
    ASSERT_TRUE(Scenes::System().LoadNow("Boot"));
    Scenes::System().SetAsyncNodesPerFrame(10);
  }
  TempContent content;
  Engine engine;
};

TEST_F(AsyncSceneLoadTest, ProgressRisesOverFramesAndNothingOfTheSceneRunsUntilItSwitches) {
  auto op = Scenes::LoadAsync("Big");
  ASSERT_TRUE(op);
  // Without this the operation would switch scenes as soon as it was ready, and the plateau at 0.9
  // could not be observed.
  op->SetAllowActivation(false);
  std::vector<float> seen;
  for (int i = 0; i < 12; ++i) {
    engine.RunFrame(1.0f / 60);
    seen.push_back(op->Progress());
  }
  // 81 nodes at 10 a frame: at least eight frames of rising progress, then held at 0.9.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_GT(seen[0], 0.0f);
  // Index 6 is the seventh frame: at most 7 x 10 = 70 of the 81 nodes are built, so the load
  // cannot be waiting for its switch yet.
  EXPECT_LT(seen[6], 0.9f);
  EXPECT_FLOAT_EQ(seen.back(), 0.9f);
  EXPECT_TRUE(Journal().empty());  // no component of the level is created before the switch
  EXPECT_EQ(Scenes::ActiveName(), "Boot");

  op->SetAllowActivation(true);
  // All nodes are built by now, so a single frame is enough for the switch.
  engine.RunFrame(1.0f / 60);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(Scenes::ActiveName(), "Big");
  auto* last = engine.ActiveScene()->Find("Last")->Get<Recorder>();
  EXPECT_EQ(last->target.Get(), engine.ActiveScene()->Find("N0/C"));  // references resolved
}

TEST_F(AsyncSceneLoadTest, AllowedLoadSwitchesInTheFrameItIsReady) {
  // A limit of 1000 is above the level's 81 nodes, so the whole build fits in one frame;
  // activation is left at its default, which must allow the switch.
  Scenes::System().SetAsyncNodesPerFrame(1000);
  auto op = Scenes::LoadAsync("Big");
  engine.RunFrame(1.0f / 60);
  EXPECT_TRUE(op->IsDone());
  EXPECT_EQ(Scenes::ActiveName(), "Big");
}

TEST_F(AsyncSceneLoadTest, BrokenSceneFailsWithItsErrorsAndTheOpenSceneStays) {
  Log::StartCapture();
  auto op = Scenes::LoadAsync("Broken");
  ASSERT_TRUE(op);
  for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60);
  // The lines are copied before capture stops, and the checks come after it, so a failing ASSERT
  // cannot leave capture switched on for later tests.
  auto lines = Log::Captured();
  Log::StopCapture();
  EXPECT_TRUE(op->HasFailed());
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(Scenes::ActiveName(), "Boot");
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].text.find("scenes/Broken.json: /nodes/0/components/0/type"), std::string::npos);
  // A load queued behind the broken one still runs.
  auto next = Scenes::LoadAsync("Big");
  // 81 nodes at ten a frame need nine frames; twelve leave some room.
  for (int i = 0; i < 12; ++i) engine.RunFrame(1.0f / 60);
  EXPECT_TRUE(next->IsDone());
}

TEST_F(AsyncSceneLoadTest, MissingFileFailsWithoutAThrowFromTheWorker) {
  // Gone is listed in the build but has no scene file, so the load is accepted and the failure
  // comes from reading the file.
  content.Write("build.json", R"({"format":1,"scenes":["Boot","Gone"]})");
  Log::StartCapture();
  auto op = Scenes::LoadAsync("Gone");
  ASSERT_TRUE(op);
  engine.RunFrame(1.0f / 60);
  Log::StopCapture();
  EXPECT_TRUE(op->HasFailed());
  EXPECT_EQ(Scenes::ActiveName(), "Boot");
}

// A node tree as text: names, tags, positions, component types and children, in order.
std::string Outline(const Node& n, int depth = 0) {
  // One space of indent per level keeps a child apart from a sibling, so two trees with the same
  // nodes nested differently give different text. Children follow their parent in order, which
  // makes order part of the comparison too.
  std::string out = std::string(depth, ' ') + n.Name() + " [" + n.Tag() + "] " + std::to_string(n.LocalPosition().x) + ",";
  out += std::to_string(n.LocalPosition().y) + "," + std::to_string(n.LocalPosition().z) + ":";
  for (auto& c : n.Components()) out += " " + std::string(c->Type() ? c->Type()->name : "?");
  out += "\n";
  for (size_t i = 0; i < n.ChildCount(); ++i) out += Outline(n.Child(i), depth + 1);
  return out;
}

TEST(SteppedSceneLoad, BuildsTheShippedScenesExactlyAsAWholeFileParseDoes) {
  Engine engine;
  PhysicsSystem::Install(engine);  // the layer names
  Resources::SetContentDirectory(std::string(RR_SOURCE_DIR) + "/content");
  for (const char* scene : {"MainMenu", "Town", "FreeDriveFarm"}) {
    std::string whole;
    for (auto& root : Resources::LoadSceneRoots(scene)) whole += Outline(*root);
    SceneFileLoad load(scene, true);
    int steps = 0;
    while (!load.Step(5)) ++steps;
    ASSERT_TRUE(load.Errors().empty()) << scene;
    std::string stepped;
    for (auto& root : load.TakeRoots()) stepped += Outline(*root);
    // Only unfinished steps are counted. More than ten of them show that the scene really was
    // built in pieces, without which the comparison would prove little.
    EXPECT_GT(steps, 10) << scene;
    // Two empty outlines would compare equal, so the reference must hold something.
    EXPECT_FALSE(whole.empty()) << scene;
    EXPECT_EQ(stepped, whole) << scene;
  }
}

}  // namespace
}  // namespace rr::test
