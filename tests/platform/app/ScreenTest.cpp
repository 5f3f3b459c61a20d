/*
 * Checks the resolution choice and frame cap of Screen without a real display. Screen keeps its
 * settings in static state, so the fixture gives it a fake list of sizes before each test and puts
 * plain defaults back afterwards.
 */
#include <gtest/gtest.h>

#include "platform/app/Screen.h"
#include "platform/engine/Log.h"

namespace rr {
namespace {

struct ScreenFixture : ::testing::Test {
  void SetUp() override {
    Log::StartCapture();
    // The sizes are given out of order so that the sorting of Resolutions is really tested.
    Screen::SetHeadless({1280, 720}, {{1920, 1080}, {800, 480}, {1280, 720}});
  }
  void TearDown() override {
    Screen::SetHeadless({1280, 720}, {});
    Screen::SetFrameCap(60);
    Log::StopCapture();
  }
};

TEST_F(ScreenFixture, OffersItsResolutionsSmallestFirstAndSwitchesToTheNearest) {
  EXPECT_EQ(Screen::Resolutions(), (std::vector<Resolution>{{800, 480}, {1280, 720}, {1920, 1080}}));
  EXPECT_TRUE(Screen::SetResolution(1920, 1080, true));
  EXPECT_EQ(Screen::Current(), (Resolution{1920, 1080}));
  EXPECT_TRUE(Screen::FullScreen());
  EXPECT_TRUE(Log::Captured().empty()) << "an offered size says nothing";
  Screen::SetResolution(1366, 768, false);
  EXPECT_EQ(Screen::Current(), (Resolution{1280, 720}));
  EXPECT_EQ(Log::Count("Resolution 1366x768 is not offered by this screen; using 1280x720"), 1);
}

TEST_F(ScreenFixture, NearestResolutionWeighsPixelsAndShape) {
  const std::vector<Resolution> offered{{800, 600}, {1280, 720}, {1024, 768}};
  EXPECT_EQ(NearestResolution(offered, {1280, 700}), (Resolution{1280, 720}));
  // 1000x750 has the 4:3 shape of 1024x768 and is close to it in pixels.
  EXPECT_EQ(NearestResolution(offered, {1000, 750}), (Resolution{1024, 768}));
  // With nothing to choose from, the request itself comes back.
  EXPECT_EQ(NearestResolution({}, {640, 480}), (Resolution{640, 480}));
}

TEST_F(ScreenFixture, FrameCapIsZeroForUnlimitedOrTenTo240) {
  // Zero and below mean no cap; other values are clamped, so 3 becomes 10 and 1000 becomes 240.
  for (auto [asked, kept] : {std::pair{30, 30}, {60, 60}, {0, 0}, {-5, 0}, {3, 10}, {1000, 240}}) {
    Screen::SetFrameCap(asked);
    EXPECT_EQ(Screen::FrameCap(), kept) << asked;
  }
}

}  // namespace
}  // namespace rr
