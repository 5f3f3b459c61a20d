#include <gtest/gtest.h>

#include "hud/EnemyPointers.h"
#include "input/PhotoMode.h"
#include "support/InputFrames.h"
#include "support/ShippedLevel.h"

namespace rr::test {
namespace {

// A photo shows the world alone: the level's other screen canvases (the zombie pointers and the
// "N left" label) go with the menus while the photo mode runs, and come back after it.
TEST(PhotoModeInALevel, HidesEveryScreenCanvasButItsOwnOverlay) {
  Input::Main().Reset();
  ShippedLevel level("Highway");
  ASSERT_TRUE(level.Loaded());
  ASSERT_TRUE(level.Start());
  Engine& engine = level.engine();
  level.Frames(5);
  EnemyPointers* pointers = engine.FindFirst<EnemyPointers>();
  ASSERT_NE(pointers, nullptr);
  ASSERT_TRUE(pointers->leftBox->ActiveInHierarchy()) << "the label shows while the wave runs";
  TapKey(engine, KeyCode::Escape);
  PhotoMode* photo = engine.FindFirst<PhotoMode>();
  ASSERT_NE(photo, nullptr);
  photo->Enter();
  InputFrame(engine);
  ASSERT_TRUE(photo->Active());
  EXPECT_FALSE(pointers->GetNode().ActiveInHierarchy()) << "no pointers or counter in a photo";
  EXPECT_TRUE(photo->overlay->ActiveInHierarchy()) << "its own hint and BACK stay";
  photo->Exit();
  InputFrame(engine);
  EXPECT_TRUE(pointers->GetNode().ActiveInHierarchy());
  EXPECT_TRUE(pointers->leftBox->ActiveInHierarchy()) << "the label is back as it was";
  Input::Main().Reset();
}

}  // namespace
}  // namespace rr::test
