// The shipped garage (content/scenes/MainMenu.json) laid out at the three phone screens: nothing
// leaves the screen, the blocks of the screen do not overlap, every shown button is a tap target
// of at least 48 px at 800x480, and the top bar keeps room for one more menu button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "garage/GarageDeveloperPanel.h"
#include "garage/TQ_MainMenuManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"

namespace rr {
namespace {

class GarageLayout : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  void SetUp() override {
    Prefs::OpenInMemory();
    PhysicsSystem::Install(engine, std::string(RR_SOURCE_DIR) + "/content");
    GarageDeveloperPanel::SetAllowed(true);  // the developer panel must fit too
    ASSERT_TRUE(Scenes::System().LoadNow("MainMenu"));
    ui = &UiSystem::Ensure();
    for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60.0f);
    garage = TQ_MainMenuManager::Instance();
    ASSERT_NE(garage, nullptr);
  }
  void TearDown() override {
    GarageDeveloperPanel::SetAllowed(false);
    Prefs::Close();
  }
  void Build() {
    engine.RunFrame(1.0f / 60.0f);
    ui->Build(glm::vec2(GetParam()));
  }
  Node& N(const std::string& path) {
    Node* n = engine.ActiveScene()->Find("Garage/" + path);
    EXPECT_NE(n, nullptr) << path;
    return *n;
  }
  Rect ScreenRect(Node& n) {
    Canvas* canvas = engine.ActiveScene()->Find("Garage")->Get<Canvas>();
    return n.Get<RectLayout>()->LastRect().Scaled(canvas->Scale(glm::vec2(GetParam())));
  }
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f && b.min.y < a.max.y - 0.5f;
  }
  // Every shown button of the canvas lies on the screen and is big enough to tap.
  void CheckButtons(const std::string& where) {
    const glm::vec2 screen(GetParam());
    const float minHeight = 48.0f * screen.y / 480.0f;
    int count = 0;
    for (Button* b : engine.FindAll<Button>()) {
      Node& n = b->GetNode();
      if (!n.ActiveInHierarchy()) continue;
      ++count;
      const Rect r = ScreenRect(n);
      EXPECT_GE(r.min.x, -0.5f) << where << ": " << n.Path() << " leaves the screen";
      EXPECT_GE(r.min.y, -0.5f) << where << ": " << n.Path() << " leaves the screen";
      EXPECT_LE(r.max.x, screen.x + 0.5f) << where << ": " << n.Path() << " leaves the screen";
      EXPECT_LE(r.max.y, screen.y + 0.5f) << where << ": " << n.Path() << " leaves the screen";
      EXPECT_GE(r.Size().y, minHeight) << where << ": " << n.Path() << " is too small a tap target";
    }
    EXPECT_GT(count, 0) << where;
  }
  void CheckApart(const std::vector<std::string>& blocks, const std::string& where) {
    std::vector<std::pair<std::string, Rect>> shown;
    for (const std::string& path : blocks)
      if (N(path).ActiveInHierarchy()) shown.push_back({path, ScreenRect(N(path))});
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(Overlap(shown[i].second, shown[j].second)) << where << ": " << shown[i].first << " overlaps " << shown[j].first;
  }

  Engine engine;
  UiSystem* ui = nullptr;
  TQ_MainMenuManager* garage = nullptr;
};

const std::vector<std::string> kBlocks = {
    "TopBar/Title", "TopBar/Coins", "TopBar/Continue", "TopBar/Menus/Options", "TopBar/Menus/Credits", "TopBar/Menus/Quit",
    "Stats", "Developer", "Weapons", "BottomBar/Waves", "BottomBar/Browse/Previous", "BottomBar/Browse/Name",
    "BottomBar/Browse/Next", "BottomBar/Play", "BottomBar/Buy"};

TEST_P(GarageLayout, ShowroomFitsTheScreen) {
  Build();
  CheckButtons("showroom");
  CheckApart(kBlocks, "showroom");
  // Room for a CONTINUE button (200 canvas units and a gap) between the coins and OPTIONS.
  const float scale = engine.ActiveScene()->Find("Garage")->Get<Canvas>()->Scale(glm::vec2(GetParam()));
  EXPECT_GE(ScreenRect(N("TopBar/Menus/Options")).min.x - ScreenRect(N("TopBar/Coins")).max.x, 212.0f * scale);
  // The same with the vehicle for sale.
  garage->SelectNext();
  Build();
  EXPECT_TRUE(N("BottomBar/Buy").ActiveInHierarchy());
  CheckButtons("vehicle for sale");
  CheckApart(kBlocks, "vehicle for sale");
}

// The top bar's coin count keeps inside its box and clear of its "COINS" caption however many
// digits it has, up to the largest balance the store can hold.
TEST_P(GarageLayout, TheCoinCountFitsItsBoxAtAnyBalance) {
  for (int coins : {0, 1234567, 12345678, 2147483647}) {
    SCOPED_TRACE(coins);
    Prefs::SetInt("Currency", coins);
    Build();
    TextLabel* amount = N("TopBar/Coins/Amount").Get<TextLabel>();
    ASSERT_NE(amount, nullptr);
    ASSERT_EQ(amount->text, std::to_string(coins));
    const Rect box = N("TopBar/Coins/Amount").Get<RectLayout>()->LastRect();
    EXPECT_LE(amount->GetFont().Measure(amount->text, amount->StyleIn(box)).x, box.Size().x + 0.5f)
        << "the count runs out of its box";
    CheckApart({"TopBar/Coins/Icon", "TopBar/Coins/Caption", "TopBar/Coins/Amount"}, "coins");
    const Rect outer = ScreenRect(N("TopBar/Coins"));
    const Rect inner = ScreenRect(N("TopBar/Coins/Amount"));
    EXPECT_TRUE(outer.Contains(inner.min) && outer.Contains(inner.max));
  }
  const TextLabel* amount = N("TopBar/Coins/Amount").Get<TextLabel>();
  Prefs::SetInt("Currency", 400);
  Build();
  EXPECT_EQ(amount->StyleIn(N("TopBar/Coins/Amount").Get<RectLayout>()->LastRect()).size, amount->fontSize)
      << "a short count keeps its size";
}

TEST_P(GarageLayout, MenusFitTheScreen) {
  for (const char* menu : {"WaveMenu", "OptionsMenu", "CreditsMenu", "ConfirmErase"}) {
    garage->OpenMenu(&N(menu));
    Build();
    CheckButtons(menu);
    garage->OpenMenu(&N(menu));
  }
  // The wave list's copies stand in their line, apart.
  garage->OpenMenu(&N("WaveMenu"));
  Build();
  std::vector<std::string> waves;
  Node& line = N("WaveMenu/Panel/Lines/Line0");
  for (size_t i = 0; i < line.ChildCount(); ++i) waves.push_back("WaveMenu/Panel/Lines/Line0/" + line.Child(i).Name());
  EXPECT_EQ(line.ChildCount(), 10u);
  std::vector<Rect> rects;
  for (size_t i = 0; i < line.ChildCount(); ++i) rects.push_back(ScreenRect(line.Child(i)));
  for (size_t i = 1; i < rects.size(); ++i) EXPECT_FALSE(Overlap(rects[i - 1], rects[i])) << "wave " << i;
  // Every copy of every line lies inside the panel (more waves in content need a taller panel).
  const Rect panel = ScreenRect(N("WaveMenu/Panel"));
  for (int l = 0; l < 3; ++l) {
    Node& each = N("WaveMenu/Panel/Lines/Line" + std::to_string(l));
    for (size_t i = 0; i < each.ChildCount(); ++i) {
      const Rect r = ScreenRect(each.Child(i));
      EXPECT_TRUE(panel.Contains(r.min) && panel.Contains(r.max)) << "line " << l << " wave " << i << ": grow WaveMenu/Panel";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, GarageLayout,
                         ::testing::Values(glm::ivec2(2400, 1080), glm::ivec2(1280, 720), glm::ivec2(800, 480)));

}  // namespace
}  // namespace rr
