// The controls page of a wave level's pause panel at the three phone screens: every button on it
// lies on the screen, is a tap target of at least 48 px at 800x480, and no two overlap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/ControlsPage.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiSystem.h"

namespace rr {
namespace {

// The parameter is the screen size in pixels, so the test runs once for each size, with a fresh
// engine and level.
class ControlsLayout : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  void SetUp() override {
    Prefs::OpenInMemory();
    PhysicsSystem::Install(engine, std::string(RR_SOURCE_DIR) + "/content");
    ASSERT_TRUE(Scenes::System().LoadNow("Level1"));
    // One frame runs before the test opens the page, so that the level's components have had an
    // update.
    engine.RunFrame(1.0f / 60.0f);
  }
  void TearDown() override { Prefs::Close(); }
  Engine engine;
};

TEST_P(ControlsLayout, EveryButtonFitsAndIsBigEnough) {
  Node* controls = engine.ActiveScene()->Find("LevelHud/Controls");
  ASSERT_NE(controls, nullptr);
  controls->Get<ControlsPage>()->Open();
  engine.RunFrame(1.0f / 60.0f);
  const glm::vec2 screen(GetParam());
  // Build lays the canvas out for this screen size; the LastRect values read below come from it,
  // so it must follow Open.
  UiSystem::Ensure().Build(screen);
  const float scale = engine.ActiveScene()->Find("LevelHud")->Get<Canvas>()->Scale(screen);
  // The limit grows with the screen height: 48 px at 480, 72 px at 720, 108 px at 1080.
  const float minHeight = 48.0f * screen.y / 480.0f;
  std::vector<std::pair<std::string, Rect>> shown;
  for (Button* b : controls->FindAllInChildren<Button>()) {
    Node& n = b->GetNode();
    // LastRect is in canvas units; the scale turns it into screen pixels.
    const Rect r = n.Get<RectLayout>()->LastRect().Scaled(scale);
    EXPECT_GE(r.min.x, -0.5f) << n.Path();
    EXPECT_GE(r.min.y, -0.5f) << n.Path();
    EXPECT_LE(r.max.x, screen.x + 0.5f) << n.Path();
    EXPECT_LE(r.max.y, screen.y + 0.5f) << n.Path();
    EXPECT_GE(r.Size().y, minHeight) << n.Path() << " is too small a tap target";
    // Comparing with the earlier buttons only tests each pair once. The comparisons are strict, so
    // buttons that merely touch pass.
    for (const auto& [other, rect] : shown)
      EXPECT_FALSE(r.min.x < rect.max.x && rect.min.x < r.max.x && r.min.y < rect.max.y && rect.min.y < r.max.y)
          << n.Path() << " overlaps " << other;
    shown.push_back({n.Path(), r});
  }
  // Without this count the loop would also pass on a page that shows no buttons.
  EXPECT_EQ(shown.size(), 9u) << "six keys, DEFAULTS, SAVE and BACK";
}

INSTANTIATE_TEST_SUITE_P(Screens, ControlsLayout,
                         ::testing::Values(glm::ivec2(2400, 1080), glm::ivec2(1280, 720), glm::ivec2(800, 480)));

}  // namespace
}  // namespace rr
