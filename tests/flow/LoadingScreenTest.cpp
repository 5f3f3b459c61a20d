/*
 * Takes the loading screen through its stages: the icon in the first frame, then the information
 * panel while the level loads a few nodes a frame, then a full bar and a wait for the release. The
 * level is named in LoadLevel::levelName before the scene is loaded. With a missing or unnamed
 * level the same release leads back to the garage, and the hint tells the player why.
 */
#include <gtest/gtest.h>

#include "flow/FlowFixture.h"
#include "flow/GameLoading.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/TextLabel.h"

namespace rr::test {
namespace {

// Find and Hint search the active scene, so the paths under Loading resolve only until the level
// has taken over.
struct LoadingScreen : FlowFixture {
  // Opens the loading screen for `level` and runs its first frame (the load starts).
  void Open(const std::string& level) {
    LoadLevel::levelName = level;
    // The frames are stepped by the tests, so the first Frame() after Open is the one that shows
    // the icon.
    ASSERT_TRUE(Scenes::System().LoadNow("Loading"));
  }
  Node* Find(const std::string& path) { return engine.ActiveScene()->Find(path); }
  std::string Hint() { return Find("Loading/Info/Hint")->Get<TextLabel>()->text; }
};

TEST_F(LoadingScreen, ShowsTheIconFirstThenHoldsTheReadyLevelBehindTheInformationPanel) {
  Open("Level");
  Frame();
  EXPECT_TRUE(Find("Loading/Icon")->ActiveSelf());
  EXPECT_FALSE(Find("Loading/Info")->ActiveSelf());
  Frame();
  EXPECT_FALSE(Find("Loading/Icon")->ActiveSelf());
  EXPECT_TRUE(Find("Loading/Info")->ActiveSelf());
  EXPECT_EQ(Find("Loading/Info/Title")->Get<TextLabel>()->text, "Level");
  Frames(30);  // long past the end of the load
  EXPECT_EQ(Scenes::ActiveName(), "Loading");
  // The bar is full while Loading is still the active scene, which shows that the finished level
  // is being held back.
  EXPECT_FLOAT_EQ(Find("Loading/Info/Bar")->Get<ImageWidget>()->FillAmount(), 1.0f);
  EXPECT_EQ(Hint(), "Press SPACE or tap here to start");
  Tap(KeyCode::Space);
  EXPECT_EQ(Scenes::ActiveName(), "Level");
}

TEST_F(LoadingScreen, ASpaceInTheFirstFrameDoesNotReleaseTheLevel) {
  Open("Level");
  // The press falls into the first frame and the release into the second. The 30 frames that
  // follow outlast the load, so the early press is neither obeyed nor remembered.
  Frame([](Input& in) { in.PressKey(KeyCode::Space); });
  Frame([](Input& in) { in.ReleaseKey(KeyCode::Space); });
  Frames(30);
  EXPECT_EQ(Scenes::ActiveName(), "Loading");
}

TEST_F(LoadingScreen, OnlyTheReleaseKeyOrATapReleases) {
  Open("Level");
  Frames(30);
  // The level is ready by now, so a key that counted would switch at once. Mouse0 is among them
  // because a tap counts only through the panel's button, which calls Release.
  for (KeyCode other : {KeyCode::Return, KeyCode::A, KeyCode::Escape, KeyCode::Mouse0}) Tap(other);
  Frames(2);
  EXPECT_EQ(Scenes::ActiveName(), "Loading");
  Find("Loading")->Get<GameLoading>()->Release();  // the information panel's button
  Frame();
  EXPECT_EQ(Scenes::ActiveName(), "Level");
}

TEST_F(LoadingScreen, AKeyPressedBeforeTheLevelIsReadySwitchesTheMomentItIs) {
  Open("Level");
  Frames(2);
  Tap(KeyCode::Space);  // 30 nodes at 8 a frame: not ready yet
  EXPECT_EQ(Scenes::ActiveName(), "Loading");
  // No second press: these frames only let the load finish, and the earlier press then opens the
  // level.
  Frames(4);
  EXPECT_EQ(Scenes::ActiveName(), "Level");
}

TEST_F(LoadingScreen, ALevelNotInTheBuildIsOneErrorLineAndTheReleaseGoesBackToTheGarage) {
  Open("Nowhere");
  Frames(3);
  EXPECT_EQ(LogCount("Scene 'Nowhere' is not in the build list"), 1);
  int errors = 0;
  for (auto& line : Log::Captured()) errors += line.level == LogLevel::Error;
  // The total is counted as well, so the missing level may not cause any further error beside its
  // own line.
  EXPECT_EQ(errors, 1);
  EXPECT_NE(Hint().find("The level Nowhere is not in this game."), std::string::npos);
  EXPECT_EQ(Scenes::ActiveName(), "Loading");
  Tap(KeyCode::Space);
  Frame();
  EXPECT_EQ(Scenes::ActiveName(), "MainMenu");
}

TEST_F(LoadingScreen, NoLevelNamedSaysThereIsNothingToContinue) {
  // Open cannot be used here, as it would set a name.
  LoadLevel::levelName.reset();
  ASSERT_TRUE(Scenes::System().LoadNow("Loading"));
  Frames(3);
  EXPECT_NE(Hint().find("There is no level to continue yet."), std::string::npos);
  Tap(KeyCode::Space);
  Frame();
  EXPECT_EQ(Scenes::ActiveName(), "MainMenu");
}

TEST_F(LoadingScreen, ALevelThatFailsToLoadSaysSo) {
  // Level stays in the build list and only its content is bad, which is why the hint differs from
  // the one for a level outside the build.
  content.Write("scenes/Level.json", R"({"format":1,"nodes":[{"name":"X","components":[{"type":"NoSuchThing"}]}]})");
  Open("Level");
  Frames(3);
  EXPECT_NE(Hint().find("The level Level could not be loaded."), std::string::npos);
  EXPECT_EQ(Scenes::ActiveName(), "Loading");
}

TEST(LoadingScreenTitle, SplitsTheSceneNameIntoWords) {
  // A space goes before a capital inside the name but not before the first letter, and a digit
  // does not start a new word, so Level1 stays whole.
  EXPECT_EQ(GameLoading::DisplayName("FreeDriveFarm"), "Free Drive Farm");
  EXPECT_EQ(GameLoading::DisplayName("Level1"), "Level1");
  EXPECT_EQ(GameLoading::DisplayName(""), "");
}

}  // namespace
}  // namespace rr::test
