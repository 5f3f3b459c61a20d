/*
 * Steps the boot scene of the shared fixture frame by frame and checks what it leaves behind: a
 * stored menu index of 0, an empty bar for the first tenth of a second, then a bar that never
 * falls until the garage is the active scene. The scenes are files the fixture writes, so the
 * failing garage is made by overwriting its file before Boot is loaded. ShownFill is a plain
 * function of the progress and is checked without an engine.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "flow/FirstScene.h"
#include "flow/FlowFixture.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/TextLabel.h"

namespace rr::test {
namespace {

using BootScreen = FlowFixture;

TEST_F(BootScreen, ResetsMenuIndexAndLoadsTheGarageOnlyAfterATenthOfASecond) {
  Prefs::SetInt(FirstScene::kMenuIndexKey, 5);
  ASSERT_TRUE(Scenes::System().LoadNow("Boot"));
  Frame();
  // The fallback of -1 tells a missing key from a stored 0, so deleting the key would not pass.
  EXPECT_EQ(Prefs::GetInt(FirstScene::kMenuIndexKey, -1), 0);
  auto* boot = engine.ActiveScene()->Find("Boot")->Get<FirstScene>();
  // Six frames of 1/60 s are the tenth of a second: no load has begun, the bar is empty.
  Frames(5);
  EXPECT_EQ(Scenes::ActiveName(), "Boot");
  EXPECT_FLOAT_EQ(boot->percent, 0.0f);
  // From then on the bar rises with the garage's load (30 nodes, 8 a frame) and the garage takes over.
  std::vector<float> fills;
  ImageWidget* bar = engine.ActiveScene()->Find("Boot/Bar")->Get<ImageWidget>();
  for (int i = 0; i < 12 && Scenes::ActiveName() == "Boot"; ++i) {
    Frame();
    // The frame may just have replaced the scene, and the bar belongs to the boot scene, so it is
    // read only while Boot is still active.
    if (Scenes::ActiveName() == "Boot") fills.push_back(bar->FillAmount());
  }
  EXPECT_EQ(Scenes::ActiveName(), "MainMenu");
  ASSERT_GE(fills.size(), 3u);
  EXPECT_GT(fills.back(), fills[1]);
  for (size_t i = 1; i < fills.size(); ++i) EXPECT_GE(fills[i], fills[i - 1]);
}

TEST_F(BootScreen, MenuIndexIsZeroAfterEveryStart) {
  for (int stored : {0, 3, -7}) {
    Prefs::SetInt(FirstScene::kMenuIndexKey, stored);
    ASSERT_TRUE(Scenes::System().LoadNow("Boot"));
    Frame();
    EXPECT_EQ(Prefs::GetInt(FirstScene::kMenuIndexKey, -1), 0) << "stored " << stored;
  }
}

TEST(BootScreenBar, FollowsTheProgressBelowNinetyPercentAndIsFullFromThere) {
  // The step lies at 0.9: 0.89 is shown unchanged, 0.9 gives 0.9 / 0.9 = 1. A progress of 1.0
  // gives about 1.11, so ShownFill itself does not clamp.
  for (auto [progress, shown] : std::vector<std::tuple<float, float>>{
           {0.0f, 0.0f}, {0.5f, 0.5f}, {0.85f, 0.85f}, {0.89f, 0.89f}, {0.9f, 1.0f}, {1.0f, 1.0f / 0.9f}})
    EXPECT_FLOAT_EQ(FirstScene::ShownFill(progress), shown) << "progress " << progress;
}

TEST_F(BootScreen, AGarageThatDoesNotLoadLeavesTheBootScreenSayingSo) {
  content.Write("scenes/MainMenu.json", R"({"format":1,"nodes":[{"name":"X","components":[{"type":"NoSuchThing"}]}]})");
  ASSERT_TRUE(Scenes::System().LoadNow("Boot"));
  Frames(12);
  EXPECT_EQ(Scenes::ActiveName(), "Boot");
  // Exactly one line: a load tried again in every frame would log the same path several times.
  EXPECT_EQ(LogCount("scenes/MainMenu.json: /nodes/0/components/0/type"), 1);
  auto* status = engine.ActiveScene()->Find("Boot/Status")->Get<TextLabel>();
  EXPECT_NE(status->text.find("could not be loaded"), std::string::npos);
}

}  // namespace
}  // namespace rr::test
