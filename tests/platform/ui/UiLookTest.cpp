// Builds a menu of every widget, paints it on the CPU and writes it to a PNG to be looked at;
// the checks sample what a player would see.
#include "RasterForTests.h"
#include "UiTestFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/DropDown.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"

#include <filesystem>

namespace rr {
namespace {

TextLabel& Label(UiElement& parent, const std::string& text, const RectLayout& layout, float size,
                 TextAlign align = TextAlign::Center) {
  TextLabel& label = parent.AddChild("Label", layout).Add<TextLabel>();
  label.text = text;
  label.style.size = size;
  label.style.align = align;
  label.style.verticalAlign = TextVerticalAlign::Middle;
  return label;
}

class UiLookTest : public UiTest, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  void BuildMenu() {
    UiElement& panel = canvas.root.AddChild("Panel", RectLayout::At({0.5f, 0.5f}, {0, 0}, {700, 560}));
    panel.Add<ImageWidget>().color = {0.12f, 0.14f, 0.18f, 0.95f};
    Label(panel, "Options", RectLayout::At({0.5f, 0}, {0, 40}, {600, 60}), 44).bold = true;

    UiElement& start = panel.AddChild("Start", RectLayout::At({0.5f, 0}, {-130, 110}, {220, 64}));
    start.Add<Button>().color = {0.85f, 0.35f, 0.15f, 1};
    Label(start, "Start", RectLayout::Stretch(), 30);
    UiElement& locked = panel.AddChild("Locked", RectLayout::At({0.5f, 0}, {130, 110}, {220, 64}));
    Button& lockedButton = locked.Add<Button>();
    lockedButton.color = {0.85f, 0.35f, 0.15f, 1};
    lockedButton.interactable = false;
    Label(locked, "Locked", RectLayout::Stretch(), 30);

    Label(panel, "Music", RectLayout::At({0, 0}, {40, 200}, {200, 40}), 26, TextAlign::Left);
    UiElement& music = panel.AddChild("Music", RectLayout::At({0, 0}, {250, 212}, {400, 18}));
    slider = &music.Add<Slider>();
    slider->SetValue(0.65f);

    Label(panel, "Full screen", RectLayout::At({0, 0}, {40, 260}, {200, 40}), 26, TextAlign::Left);
    toggle = &panel.AddChild("FullScreen", RectLayout::At({0, 0}, {250, 262}, {36, 36})).Add<Toggle>();
    toggle->SetIsOn(true);

    Label(panel, "Quality", RectLayout::At({0, 0}, {40, 320}, {200, 40}), 26, TextAlign::Left);
    dropDown = &panel.AddChild("Quality", RectLayout::At({0, 0}, {250, 320}, {300, 40})).Add<DropDown>();
    dropDown->options = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    dropDown->SetValue(3);

    UiElement& ring = panel.AddChild("Ring", RectLayout::At({1, 1}, {-40, -40}, {90, 90}));
    ImageWidget& ringImage = ring.Add<ImageWidget>();
    ringImage.color = {0.3f, 0.8f, 1.0f, 1};
    ringImage.fillMethod = FillMethod::Radial;
    ringImage.SetFillAmount(0.7f);
    UiElement& bar = panel.AddChild("Loading", RectLayout::At({0, 1}, {40, -60}, {400, 24}));
    ImageWidget& barImage = bar.Add<ImageWidget>();
    barImage.color = {0.95f, 0.8f, 0.2f, 1};
    barImage.fillMethod = FillMethod::Horizontal;
    barImage.SetFillAmount(0.4f);
    Label(panel, "Play\nWave 3", RectLayout::At({0, 1}, {40, -100}, {400, 70}), 24, TextAlign::Left);
  }
  Slider* slider = nullptr;
  Toggle* toggle = nullptr;
  DropDown* dropDown = nullptr;
};

TEST_P(UiLookTest, MenuLooksRight) {
  {
    const glm::ivec2 size = GetParam();
    BuildMenu();
    Screen(size);
    Frame();
    Click(ScreenCenter(*canvas.root.FindPath("Panel/Quality")));  // opens the list
    ASSERT_TRUE(dropDown->IsOpen());
    Frame([&] { input.MovePointer(ScreenCenter(*canvas.root.FindPath("Panel/Start"))); });
    Frame();
    const RasterImage image = Rasterize(frame.lists, size.x, size.y, {0.3f, 0.45f, 0.3f});
    const auto path = std::filesystem::temp_directory_path() /
                      ("rr_ui_menu_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png");
    ASSERT_TRUE(WritePng(image, path.string())) << path;
    std::cout << "wrote " << path.string() << "\n";
    const float scale = canvas.scaling.Scale(glm::vec2(size));
    auto pixel = [&](const char* element, glm::vec2 at01) {
      const Rect r = canvas.root.FindPath(element)->LastRect().Scaled(scale);
      const glm::vec2 p = r.min + r.Size() * at01;
      return image.At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // The open list's backdrop keeps the start button from being hovered: its plain colour.
    // The locked one is faded.
    const glm::vec3 startColor = pixel("Panel/Start", {0.05f, 0.1f});
    EXPECT_NEAR(startColor.r, 0.85f, 0.02f);
    const glm::vec3 lockedColor = pixel("Panel/Locked", {0.05f, 0.1f});
    EXPECT_LT(lockedColor.r, 0.6f);
    // Slider: filled left of 65 %, empty right of it.
    EXPECT_GT(pixel("Panel/Music", {0.3f, 0.5f}).g, 0.6f);
    EXPECT_LT(pixel("Panel/Music", {0.9f, 0.5f}).g, 0.3f);
    // Loading bar: filled at 20 %, panel colour at 45 % (further right the open list covers it).
    EXPECT_GT(pixel("Panel/Loading", {0.2f, 0.5f}).r, 0.9f);
    EXPECT_LT(pixel("Panel/Loading", {0.45f, 0.5f}).r, 0.2f);
    // The open list lies over the loading bar.
    const Rect list = canvas.root.FindPath("Panel/Quality")->LastRect().Scaled(scale);
    EXPECT_GT(image.At(static_cast<int>(list.min.x + 5), static_cast<int>(list.max.y + list.Size().y * 4.5f)).r, 0.95f);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, UiLookTest, ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(2400, 1080)));

}  // namespace
}  // namespace rr
