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

// Runs the same menu at several screen sizes, given as the test parameter. BuildMenu works in
// canvas units, so the checks go through ScreenRect to find the pixels.
class UiLookTest : public UiTest, public ::testing::WithParamInterface<glm::ivec2> {
 protected:
  // Adds a text with a rectangle of its own. The node is named "Label" whatever the text says, so
  // "Panel/Music" finds the slider and not the text "Music" beside it.
  TextLabel& Label(Node& parent, const std::string& text, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size,
                   float fontSize, TextAlign align = TextAlign::Center) {
    TextLabel& label = Place(parent, "Label", anchor, offset, size).Add<TextLabel>();
    label.text = text;
    label.fontSize = fontSize;
    label.align = align;
    label.verticalAlign = TextVerticalAlign::Middle;
    return label;
  }
  // Adds a text without a RectLayout, which fills its parent, so the caption is centred on the
  // button it belongs to.
  TextLabel& Caption(Node& parent, const std::string& text, float fontSize) {
    TextLabel& label = engine.CreateNode("Label", &parent).Add<TextLabel>();
    label.text = text;
    label.fontSize = fontSize;
    label.align = TextAlign::Center;
    label.verticalAlign = TextVerticalAlign::Middle;
    return label;
  }
  // Builds the panel and its widgets and sets the slider, toggle and dropDown pointers. It has to
  // run before the first Frame, since the test reads rectangles that a build produces.
  void BuildMenu() {
    Node& panel = Place("Panel", {0.5f, 0.5f}, {0, 0}, {700, 560});
    panel.Add<ImageWidget>().color = {0.12f, 0.14f, 0.18f, 0.95f};
    Label(panel, "Options", {0.5f, 0}, {0, 40}, {600, 60}, 44).bold = true;

    // The anchor is also the pivot, so an offset of -130 with width 220 spans -240 to -20 from the
    // panel's middle; "Locked" mirrors it, leaving a gap of 40.
    Node& start = Place(panel, "Start", {0.5f, 0}, {-130, 110}, {220, 64});
    start.Add<Button>().color = {0.85f, 0.35f, 0.15f, 1};
    Caption(start, "Start", 30);
    Node& locked = Place(panel, "Locked", {0.5f, 0}, {130, 110}, {220, 64});
    Button& lockedButton = locked.Add<Button>();
    lockedButton.color = {0.85f, 0.35f, 0.15f, 1};
    lockedButton.interactable = false;
    Caption(locked, "Locked", 30);

    Label(panel, "Music", {0, 0}, {40, 200}, {200, 40}, 26, TextAlign::Left);
    slider = &Place(panel, "Music", {0, 0}, {250, 212}, {400, 18}).Add<Slider>();
    slider->SetValue(0.65f);

    Label(panel, "Full screen", {0, 0}, {40, 260}, {200, 40}, 26, TextAlign::Left);
    toggle = &Place(panel, "FullScreen", {0, 0}, {250, 262}, {36, 36}).Add<Toggle>();
    toggle->SetIsOn(true);

    Label(panel, "Quality", {0, 0}, {40, 320}, {200, 40}, 26, TextAlign::Left);
    dropDown = &Place(panel, "Quality", {0, 0}, {250, 320}, {300, 40}).Add<DropDown>();
    // The options go in before SetValue, which keeps the index within the list; index 3 is "High".
    dropDown->options = {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    dropDown->SetValue(3);

    // Anchored to the bottom-right corner, so negative offsets move it inwards.
    ImageWidget& ringImage = Place(panel, "Ring", {1, 1}, {-40, -40}, {90, 90}).Add<ImageWidget>();
    ringImage.color = {0.3f, 0.8f, 1.0f, 1};
    ringImage.fillMethod = FillMethod::Radial;
    ringImage.SetFillAmount(0.7f);
    ImageWidget& barImage = Place(panel, "Loading", {0, 1}, {40, -60}, {400, 24}).Add<ImageWidget>();
    barImage.color = {0.95f, 0.8f, 0.2f, 1};
    barImage.fillMethod = FillMethod::Horizontal;
    barImage.SetFillAmount(0.4f);
    Label(panel, "Play\nWave 3", {0, 1}, {40, -100}, {400, 70}, 24, TextAlign::Left);
  }
  // Owned by their nodes and null until BuildMenu has run.
  Slider* slider = nullptr;
  Toggle* toggle = nullptr;
  DropDown* dropDown = nullptr;
};

TEST_P(UiLookTest, MenuLooksRight) {
  {
    const glm::ivec2 size = GetParam();
    BuildMenu();
    Screen(size);
    // Gives the widgets their rectangles, which the click below needs.
    Frame();
    Click(ScreenCenter(*canvasNode->Find("Panel/Quality")));  // opens the list
    ASSERT_TRUE(dropDown->IsOpen());
    // Puts the pointer on the start button while the list is open, to show that the button does
    // not light up.
    Frame([&] { input.MovePointer(ScreenCenter(*canvasNode->Find("Panel/Start"))); });
    Frame();
    const RasterImage image = Rasterize(ui->Lists(), size.x, size.y, {0.3f, 0.45f, 0.3f});
    // The size is part of the name, so the runs do not overwrite each other's picture.
    const auto path = std::filesystem::temp_directory_path() /
                      ("rr_ui_menu_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png");
    ASSERT_TRUE(WritePng(image, path.string())) << path;
    std::cout << "wrote " << path.string() << "\n";
    // Reads the picture at a fraction of a widget's rectangle: {0.05, 0.1} is near its top-left
    // corner, away from the centred caption.
    auto pixel = [&](const char* element, glm::vec2 at01) {
      const Rect r = ScreenRect(*canvasNode->Find(element));
      const glm::vec2 p = r.min + r.Size() * at01;
      return image.At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // The open list's backdrop keeps the start button from being hovered: its plain colour.
    // The locked one is faded.
    const glm::vec3 startColor = pixel("Panel/Start", {0.05f, 0.1f});
    // The tolerance is tight enough to notice a hover: the 0.92 tint seen in the demo canvas test
    // would give about 0.78.
    EXPECT_NEAR(startColor.r, 0.85f, 0.02f);
    const glm::vec3 lockedColor = pixel("Panel/Locked", {0.05f, 0.1f});
    // Starts from the same 0.85 as the start button, so a lower red comes from the disabled state.
    EXPECT_LT(lockedColor.r, 0.6f);
    // Slider: filled left of 65 %, empty right of it.
    EXPECT_GT(pixel("Panel/Music", {0.3f, 0.5f}).g, 0.6f);
    EXPECT_LT(pixel("Panel/Music", {0.9f, 0.5f}).g, 0.3f);
    // Loading bar: filled at 20 %, panel colour at 45 % (further right the open list covers it).
    EXPECT_GT(pixel("Panel/Loading", {0.2f, 0.5f}).r, 0.9f);
    // The bar is filled to 40 %, so 45 % is just past the fill. That is 220 units into the panel,
    // still left of the list at 250; the panel's own red is 0.12.
    EXPECT_LT(pixel("Panel/Loading", {0.45f, 0.5f}).r, 0.2f);
    // The open list lies over the loading bar.
    const Rect list = ScreenRect(*canvasNode->Find("Panel/Quality"));
    // Five pixels in from the left, at 4.5 box heights below the box: the middle of the fifth row
    // of the open list.
    EXPECT_GT(image.At(static_cast<int>(list.min.x + 5), static_cast<int>(list.max.y + list.Size().y * 4.5f)).r, 0.95f);
  }
}

// The second screen is wider in proportion (20:9 against 16:9), so widths and heights scale by
// different factors.
INSTANTIATE_TEST_SUITE_P(Screens, UiLookTest, ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(2400, 1080)));

}  // namespace
}  // namespace rr
