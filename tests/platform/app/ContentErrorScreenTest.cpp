/*
 * Drives the content error screen through failed scene loads and reads what it offers the player.
 * The fixture writes a small content tree with a deliberately broken Level, and each test loads
 * scenes, runs frames and invokes the main button's click handler directly. The button's caption
 * and effect depend on which scene is active and on whether the garage itself loads.
 */
#include <gtest/gtest.h>

#include "platform/app/ContentErrorScreen.h"
#include "platform/content/ContentErrors.h"
#include "platform/engine/Log.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/Button.h"
#include "support/TempContent.h"

namespace rr::test {
namespace {

class ErrorScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::StartCapture();
    content.Write("build.json", R"({"format":1,"scenes":["Boot","Garage","Level"]})");
    content.Write("scenes/Boot.json", R"({"format":1,"nodes":[{"name":"BootScreen"}]})");
    content.Write("scenes/Garage.json", R"({"format":1,"nodes":[{"name":"Showroom"}]})");
    // The JSON stops inside the nodes array, so loading this scene always fails at parsing.
    content.Write("scenes/Level.json", "{\"format\":1,\"nodes\":[");
    Scenes::System();
    // The error list is shared by the whole process; without this, errors from an earlier test
    // would count in the next.
    ContentErrors::Reset();
    screen = &engine.AddSystem<ContentErrorScreen>();
  }
  void TearDown() override { Log::StopCapture(); }
  // Looks a button up by its node's name and returns null if there is none.
  Button* Find(const std::string& name) {
    for (Button* b : engine.FindAll<Button>())
      if (b->GetNode().Name() == name) return b;
    return nullptr;
  }
  TempContent content;
  // Declared after content, so the engine is destroyed first, while the content object still
  // exists. The screen pointer is only borrowed from the engine.
  Engine engine;
  ContentErrorScreen* screen = nullptr;
};

TEST_F(ErrorScreen, ALevelThatFailsToLoadShowsTheErrorAndLeadsBackToTheGarage) {
  ASSERT_TRUE(Scenes::System().LoadNow("Boot"));
  engine.RunFrame(1.0f / 60);
  EXPECT_FALSE(screen->Shown());
  int before = ContentErrors::Count();
  Scenes::Load("Level");
  engine.RunFrame(1.0f / 60);
  EXPECT_GT(ContentErrors::Count(), before);
  ASSERT_TRUE(screen->Shown());
  EXPECT_EQ(screen->MainButtonCaption(), "Back to the garage");
  Button* main = Find("Main");
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->submitDefault);  // Enter and gamepad A press it
  main->onClick.Invoke();
  engine.RunFrame(1.0f / 60);
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(Scenes::ActiveName(), "Garage");
  EXPECT_FALSE(screen->Shown());
}

TEST_F(ErrorScreen, WhenTheGarageItselfFailsTheWayOutIsQuit) {
  ASSERT_TRUE(Scenes::System().LoadNow("Boot"));
  // Replacing the file after SetUp works because the garage has not been loaded yet.
  content.Write("scenes/Garage.json", "not json");
  Scenes::Load("Level");
  engine.RunFrame(1.0f / 60);
  ASSERT_TRUE(screen->Shown());
  Find("Main")->onClick.Invoke();  // back to the garage, which fails too
  engine.RunFrame(1.0f / 60);
  engine.RunFrame(1.0f / 60);
  ASSERT_TRUE(screen->Shown());
  EXPECT_EQ(screen->MainButtonCaption(), "Quit");
  Find("Main")->onClick.Invoke();
  EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(ErrorScreen, ErrorsOfStartUpShowOnTheFirstFrame) {
  // Reported before any scene or frame exists; loading a good scene afterwards must not hide it.
  ContentErrors::Report("input/axes.json: JSON syntax error at byte 3: expected valid JSON");
  ASSERT_TRUE(Scenes::System().LoadNow("Boot"));
  engine.RunFrame(1.0f / 60);
  EXPECT_TRUE(screen->Shown());
}

TEST_F(ErrorScreen, OnTheGarageThePlayerCarriesOn) {
  // A failed load leaves the active scene in place, so here the garage is still running behind the
  // error.
  ASSERT_TRUE(Scenes::System().LoadNow("Garage"));
  Scenes::Load("Level");
  engine.RunFrame(1.0f / 60);
  ASSERT_TRUE(screen->Shown());
  EXPECT_EQ(screen->MainButtonCaption(), "Carry on");  // the garage is what is shown already
  Find("Main")->onClick.Invoke();
  engine.RunFrame(1.0f / 60);
  EXPECT_FALSE(screen->Shown());
  EXPECT_EQ(Scenes::ActiveName(), "Garage");
}

}  // namespace
}  // namespace rr::test
