#include <gtest/gtest.h>

#include "platform/app/MemoryRelease.h"
#include "platform/engine/Log.h"
#include "platform/scene/SceneSystem.h"
#include "support/TempContent.h"

namespace rr::test {
namespace {

// Free pages go back once per change of the active scene, in the frame the switch is applied,
// and never on an ordinary frame (releasing walks the whole heap).
TEST(MemoryRelease, ReleasesOncePerSceneChangeInTheFrameOfTheSwitch) {
  Log::StartCapture();
  TempContent content;
  content.Write("build.json", R"({"format":1,"scenes":["Garage","Level"]})");
  content.Write("scenes/Garage.json", R"({"format":1,"nodes":[{"name":"Showroom"}]})");
  content.Write("scenes/Level.json", R"({"format":1,"nodes":[{"name":"Road"}]})");
  Engine engine;
  MemoryRelease& release = engine.AddSystem<MemoryRelease>(Scenes::System());
  ASSERT_TRUE(Scenes::System().LoadNow("Garage"));
  EXPECT_EQ(release.Releases(), 0) << "not in the middle of a load";
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(release.Releases(), 1);
  for (int i = 0; i < 5; ++i) engine.RunFrame(1.0f / 60);
  EXPECT_EQ(release.Releases(), 1);
  Scenes::Load("Level");
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(Scenes::ActiveName(), "Level");
  EXPECT_EQ(release.Releases(), 2);
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(release.Releases(), 2);
  Log::StopCapture();
}

}  // namespace
}  // namespace rr::test
