// The level HUD's numbers at the three phone screens: the points counter and the result panels'
// figures stay inside their boxes with the longest numbers a 32-bit count can show, and the
// figures of a row stay clear of their captions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/RectLayout.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiSystem.h"
#include "support/ShippedLevel.h"

namespace rr {
namespace {

class HudNumbersLayout : public ::testing::TestWithParam<glm::ivec2> {
 protected:
  void SetUp() override { ASSERT_TRUE(level.Loaded()); }
  Node& N(const std::string& path) {
    Node* n = level.engine().ActiveScene()->Find("LevelHud/" + path);
    EXPECT_NE(n, nullptr) << path;
    return *n;
  }
  // Shows `panel` alone (as the HUD does), writes the texts and lays the canvas out.
  void Show(const std::string& panel, const std::vector<std::pair<std::string, std::string>>& texts) {
    for (const char* p : {"Entrance", "GamePlay", "WaveOver", "GameOver"}) N(p).SetActive(p == panel);
    for (const auto& [path, text] : texts) N(path).Get<TextLabel>()->SetText(text);
    level.Frames(1);
    UiSystem::Ensure().Build(glm::vec2(GetParam()));
  }
  Rect R(const std::string& path) { return N(path).Get<RectLayout>()->LastRect(); }
  void CheckFits(const std::string& path) {
    const TextLabel& label = *N(path).Get<TextLabel>();
    const Rect box = R(path);
    EXPECT_LE(label.GetFont().Measure(label.text, label.StyleIn(box)).x, box.Size().x + 0.5f)
        << path << " (\"" << label.text << "\") runs out of its box";
  }
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f && b.min.y < a.max.y - 0.5f;
  }

  test::ShippedLevel level{"Level1"};
};

const std::string kLongest = "-2147483648";

TEST_P(HudNumbersLayout, ThePointsCounterKeepsTheLongestScoreInItsBox) {
  Show("GamePlay", {{"GamePlay/PointsBox/Coins", kLongest}});
  CheckFits("GamePlay/PointsBox/Coins");
}

TEST_P(HudNumbersLayout, TheResultPanelsKeepTheLongestFiguresInTheirRows) {
  for (const std::string panel : {"WaveOver", "GameOver"}) {
    SCOPED_TRACE(panel);
    const std::string p = panel + "/Panel/";
    Show(panel, {{p + "Killed", kLongest},
                 {p + "Earned", kLongest},
                 {p + "Bonus", kLongest},
                 {p + "Balance", "You have " + kLongest + " coins"}});
    for (const char* figure : {"Killed", "Earned", "Bonus", "Balance"}) CheckFits(p + figure);
    for (const auto& [caption, figure] :
         {std::pair{"Zombieskilled", "Killed"}, std::pair{"Points", "Earned"}, std::pair{"Wavebonus", "Bonus"}})
      EXPECT_FALSE(Overlap(R(p + caption), R(p + figure))) << caption << " overlaps " << figure;
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, HudNumbersLayout,
                         ::testing::Values(glm::ivec2(2400, 1080), glm::ivec2(1280, 720), glm::ivec2(800, 480)));

}  // namespace
}  // namespace rr
