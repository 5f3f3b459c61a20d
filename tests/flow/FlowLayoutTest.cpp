// The shipped boot screen, loading screen and free-drive HUD laid out at the three phone screens:
// their blocks stay on the screen and apart, and every shown button is a tap target of at least
// 48 px at 800x480.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/GamePauseMenu.h"
#include "flow/LoadLevel.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiSystem.h"

namespace rr::test {
namespace {

// The parameter is the screen size in pixels, and each TEST_P runs once for every size. Open loads
// a scene and remembers its canvas, Build runs a frame and lays it out, and the checks read the
// rectangles of that last layout. After a change to the scene, Build has to run again before the
// next check.
class FlowLayout : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  void SetUp() override {
    Prefs::OpenInMemory();
    PhysicsSystem::Install(engine, std::string(RR_SOURCE_DIR) + "/content");
    ui = &UiSystem::Ensure();
  }
  void TearDown() override {
    LoadLevel::levelName.reset();
    Prefs::Close();
  }
  // Loads the scene, runs its first frames, and lays out the canvas `canvas` at the screen size.
  void Open(const std::string& scene, const std::string& canvas, int frames = 3) {
    ASSERT_TRUE(Scenes::System().LoadNow(scene));
    // Build adds one more frame, so the default of 3 gives four frames before the first check.
    for (int i = 0; i < frames; ++i) engine.RunFrame(1.0f / 60.0f);
    canvasPath = canvas;
    Build();
  }
  void Build() {
    // The frame comes first so that what the components show or hide in it is already part of the
    // layout.
    engine.RunFrame(1.0f / 60.0f);
    ui->Build(glm::vec2(GetParam()));
  }
  // The path is relative to the canvas given to Open and must exist, as the node is dereferenced
  // after the check.
  Node& N(const std::string& path) {
    Node* n = engine.ActiveScene()->Find(canvasPath + "/" + path);
    EXPECT_NE(n, nullptr) << path;
    return *n;
  }
  // LastRect is in canvas units; the canvas scale for this screen size turns it into pixels. It
  // holds the result of the latest Build, so it is meaningless before one.
  Rect ScreenRect(Node& n) {
    Canvas* canvas = engine.ActiveScene()->Find(canvasPath)->Get<Canvas>();
    return n.Get<RectLayout>()->LastRect().Scaled(canvas->Scale(glm::vec2(GetParam())));
  }
  void CheckOnScreen(const Rect& r, const std::string& what) {
    // The half pixel on each side absorbs rounding from the scaling.
    const glm::vec2 screen(GetParam());
    EXPECT_GE(r.min.x, -0.5f) << what << " leaves the screen";
    EXPECT_GE(r.min.y, -0.5f) << what << " leaves the screen";
    EXPECT_LE(r.max.x, screen.x + 0.5f) << what << " leaves the screen";
    EXPECT_LE(r.max.y, screen.y + 0.5f) << what << " leaves the screen";
  }
  // The shown blocks lie on the screen and do not overlap each other.
  void CheckBlocks(const std::vector<std::string>& blocks, const std::string& where) {
    std::vector<std::pair<std::string, Rect>> shown;
    // Hidden blocks are left out, so a list may name blocks that are not shown at the moment. The
    // assertion below keeps a list with nothing shown from passing unnoticed.
    for (const std::string& path : blocks)
      if (N(path).ActiveInHierarchy()) shown.push_back({path, ScreenRect(N(path))});
    ASSERT_FALSE(shown.empty()) << where;
    for (size_t i = 0; i < shown.size(); ++i) {
      CheckOnScreen(shown[i].second, where + ": " + shown[i].first);
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const Rect& a = shown[i].second;
        const Rect& b = shown[j].second;
        // Two rectangles overlap only if their ranges cross on both axes, by more than half a
        // pixel. With a ending at x = 100, a b starting at 99.6 is still apart (99.6 < 99.5 is
        // false), one starting at 99.4 is not.
        bool overlap = a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f &&
                       b.min.y < a.max.y - 0.5f;
        EXPECT_FALSE(overlap) << where << ": " << shown[i].first << " overlaps " << shown[j].first;
      }
    }
  }
  void CheckButtons(const std::string& where) {
    // The limit grows with the screen height: 48 px at 480, 72 px at 720 and 108 px at 1080. Only
    // the height of a button is held to it.
    const float minHeight = 48.0f * static_cast<float>(GetParam().y) / 480.0f;
    for (Button* b : engine.FindAll<Button>()) {
      Node& n = b->GetNode();
      if (!n.ActiveInHierarchy()) continue;
      // The scale is that of the canvas given to Open, so the shown buttons are expected to lie on
      // that canvas.
      const Rect r = ScreenRect(n);
      CheckOnScreen(r, where + ": " + n.Path());
      EXPECT_GE(r.Size().y, minHeight) << where << ": " << n.Path() << " is too small a tap target";
    }
  }

  Engine engine;
  UiSystem* ui = nullptr;
  std::string canvasPath;
};

TEST_P(FlowLayout, BootScreen) {
  // Two frames and the one in Build make 0.05 s, short of the tenth of a second after which
  // BootScreenTest expects the garage's load.
  Open("Boot", "Boot", 2);
  CheckBlocks({"Title", "Tagline", "Caption", "Bar", "Status", "Road"}, "boot");
}

TEST_P(FlowLayout, LoadingScreenIconThenInformationPanel) {
  // Set before the scene is loaded, because the loading screen takes the level from here.
  LoadLevel::levelName = "FreeDriveHighway";
  // No frames of its own, so that the first Build runs the second-long-lived state only once: the
  // icon gives way to the panel in the following frame.
  Open("Loading", "Loading", 0);
  Build();  // the first frame: the icon
  CheckBlocks({"Icon/Wheel", "Icon/Text", "Road"}, "loading icon");
  Build();
  CheckBlocks({"Info", "Road"}, "loading");
  // The children go in a list of their own; listed beside Info they would count as overlapping the
  // panel that holds them.
  CheckBlocks({"Info/Kicker", "Info/Title", "Info/Tip", "Info/Bar", "Info/Hint"}, "information panel");
  CheckButtons("information panel");
}

TEST_P(FlowLayout, FreeDriveHudAndItsPauseMenu) {
  Open("FreeDriveHighway", "Hud");
  CheckBlocks({"Banner", "Pause"}, "free drive");
  CheckButtons("free drive");
  engine.ActiveScene()->Find("Hud")->Get<GamePauseMenu>()->Pause();
  Build();
  CheckBlocks({"PauseMenu/Panel"}, "pause menu");
  CheckBlocks({"PauseMenu/Panel/Title", "PauseMenu/Panel/Resume", "PauseMenu/Panel/Garage",
               "PauseMenu/Panel/SaveQuit", "PauseMenu/Panel/Quit"},
              "pause menu");
  CheckButtons("pause menu");
  // TearDown does not clear this static flag, so it is cleared here before the next screen size
  // runs.
  GamePauseMenu::IsPaused = false;
}

// Three aspect ratios, 20:9, 16:9 and 5:3, so a block anchored for wide screens is also tried on a
// narrower one.
INSTANTIATE_TEST_SUITE_P(Phones, FlowLayout,
                         ::testing::Values(glm::ivec2(2400, 1080), glm::ivec2(1280, 720), glm::ivec2(800, 480)));

}  // namespace
}  // namespace rr::test
