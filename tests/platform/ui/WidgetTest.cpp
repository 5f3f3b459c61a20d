/*
 * Drives the widgets, canvases and font text of the UI and checks their values, events and the
 * quads they produce. Many tests place widgets on the fixture's canvas, run Frame once to get
 * rectangles, then send mouse or touch input and read what changed. Frame routes the pointer
 * before it builds, so input meets the layout of the previous frame. At the default 1280 x 720
 * screen one canvas unit is one pixel, which is why positions can be written as plain numbers. The
 * headless tests call engine.RunFrame instead.
 */
#include "UiTestFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DropDown.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"

#include <cmath>
#include <limits>

namespace rr {
namespace {

// Adds nothing to UiTest; it gives these tests a suite name of their own.
class WidgetUiTest : public UiTest {};

TEST_F(WidgetUiTest, SliderValueStaysInRange) {
  Slider& s = Place("Bar", {0, 0}, {0, 0}, {100, 10}).Add<Slider>();
  // Collects each event, so the list compared below also shows which calls were silent.
  std::vector<float> changes;
  s.onValueChanged.AddListener([&](float v) { changes.push_back(v); });
  // Leaves the value where it is and fires no event; the first recorded change is the 100 that
  // follows.
  s.SetMaxValue(100);
  s.SetValue(150);
  EXPECT_EQ(s.Value(), 100);
  s.SetValue(-5);
  EXPECT_EQ(s.Value(), 0);
  s.SetValue(70);
  s.SetMaxValue(30);  // lowering the maximum pulls the value down, as a worn weapon's bar does
  EXPECT_EQ(s.Value(), 30);
  s.SetValue(30);     // no change, no event
  // Not a number lands on 0, here the minimum, and counts as a change from 30.
  s.SetValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(s.Value(), 0);
  EXPECT_EQ(changes, (std::vector<float>{100, 0, 70, 30, 0}));
  s.wholeNumbers = true;
  // With wholeNumbers on, 2.6 is rounded to 3 and not cut to 2.
  s.SetValue(2.6f);
  EXPECT_EQ(s.Value(), 3);
  // Raising the minimum lifts the value from 3 to 10 and sends an event, as the later check of
  // changes.back() relies on.
  s.SetMinValue(10);
  EXPECT_EQ(s.Value(), 10);
  EXPECT_FLOAT_EQ(s.NormalizedValue(), 0.0f);
  s.SetValueWithoutNotify(20);
  EXPECT_EQ(changes.back(), 10) << "no event without notify";
  // The range is now 10 to 30, so 20 is (20 - 10) / (30 - 10) = 0.5.
  EXPECT_FLOAT_EQ(s.NormalizedValue(), 0.5f);
}

TEST_F(WidgetUiTest, RemovingAddedListenersLeavesAuthoredOnes) {
  Button& b = Place("Buy", {0, 0}, {0, 0}, {100, 10}).Add<Button>();
  std::vector<std::string> calls;
  b.onClick.AddAuthoredListener([&] { calls.push_back("authored"); });
  b.onClick.AddListener([&] { calls.push_back("added 1"); });
  // AddListener returns a handle, which RemoveListener takes to drop this one listener.
  const int second = b.onClick.AddListener([&] { calls.push_back("added 2"); });
  b.Press();
  EXPECT_EQ(calls, (std::vector<std::string>{"authored", "added 1", "added 2"}));
  b.onClick.RemoveListener(second);
  // Clears what is left of the added listeners, here "added 1"; the event stays usable and takes
  // new ones afterwards.
  b.onClick.RemoveAddedListeners();
  b.onClick.AddListener([&] { calls.push_back("added 3"); });
  calls.clear();
  b.Press();
  EXPECT_EQ(calls, (std::vector<std::string>{"authored", "added 3"}));
  EXPECT_EQ(b.onClick.AuthoredListenerCount(), 1);
  // A listener that removes the others while the click runs does not disturb this click.
  b.onClick.AddListener([&] { b.onClick.RemoveAddedListeners(); });
  calls.clear();
  b.Press();
  b.Press();
  // The first press runs "authored" and "added 3", then the remover, which takes itself out too.
  // The second press finds the authored listener alone.
  EXPECT_EQ(calls, (std::vector<std::string>{"authored", "added 3", "authored"}));
}

TEST_F(WidgetUiTest, ButtonClicksOnlyWhenPressedAndReleasedOnIt) {
  Node& e = Place("Ok", {0.5f, 0.5f}, {0, 0}, {200, 60});
  Button& b = e.Add<Button>();
  // Sits on the same node as the button and counts what the node is told, apart from the button's
  // own event.
  PointerCounter& notes = e.Add<PointerCounter>();
  int clicks = 0;
  b.onClick.AddListener([&] { ++clicks; });
  Frame();
  Click(ScreenCenter(e));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(notes.clicks, 1);
  EXPECT_EQ(notes.enters, 1);
  EXPECT_TRUE(b.IsHovered());
  // Pressed on the button, released off it: no click.
  Frame([&] { input.PressKey(KeyCode::Mouse0); });
  EXPECT_TRUE(b.IsPressed());
  // Move and release fall in the same frame; the release is judged at the new position, off the
  // button.
  Frame([&] { input.MovePointer({5, 5}); input.ReleaseKey(KeyCode::Mouse0); });
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(notes.exits, 1);
  EXPECT_FALSE(b.IsHovered());
  // Not interactable: the pointer still lands on it, but nothing is clicked.
  b.interactable = false;
  Click(ScreenCenter(e));
  EXPECT_EQ(clicks, 1);
  // Shows that the click did meet a disabled button and was not simply a miss.
  EXPECT_EQ(b.StateTint(), b.colors.disabled);
  // A touch tap clicks as the mouse does.
  b.interactable = true;
  // The mouse was left off the button, so this click comes from the touch alone; a second frame
  // passes before the count is read.
  Frame([&] { input.Tap(ScreenCenter(e)); });
  Frame();
  EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetUiTest, CaptionPressesItsButton) {
  Node& e = Place("Ok", {0.5f, 0.5f}, {0, 0}, {200, 60});
  Button& b = e.Add<Button>();
  // The icon is a child and is drawn over the button's middle, so it is what the pointer hits.
  Node& icon = Place(e, "Icon", {0.5f, 0.5f}, {0, 0}, {40, 40});
  icon.Add<ImageWidget>();  // catches the pointer, but the press belongs to the button
  int clicks = 0;
  b.onClick.AddListener([&] { ++clicks; });
  Frame();
  Click(ScreenCenter(icon));
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetUiTest, SliderFollowsTheDrag) {
  Node& e = Place("Volume", {0, 0}, {100, 100}, {400, 20});
  Slider& s = e.Add<Slider>();
  s.SetMaxValue(10);
  s.wholeNumbers = true;
  Frame();
  // The bar runs from x = 100 to 500, so 200 is a quarter of the way: 0.25 * 10 = 2.5, rounded up
  // to 3.
  Frame([&] { input.MovePointer({200, 110}); input.PressKey(KeyCode::Mouse0); });
  EXPECT_EQ(s.Value(), 3) << "2.5 rounds to a whole number";
  // The pointer is also below the bar here, so the drag goes on outside the rectangle it began in,
  // with the value held at 10.
  Frame([&] { input.MovePointer({2000, 300}); });  // dragged far past the end
  EXPECT_EQ(s.Value(), 10);
  // x = 100 is the left end, so the value of 0 can come from nothing but the position in the
  // release frame.
  Frame([&] { input.ReleaseKey(KeyCode::Mouse0); input.MovePointer({100, 110}); });
  EXPECT_EQ(s.Value(), 0) << "the release position still counts";
  // Were the drag still running, this position would give 5.
  Frame([&] { input.MovePointer({300, 110}); });
  EXPECT_EQ(s.Value(), 0) << "no drag after the release";
}

TEST_F(WidgetUiTest, ToggleFlipsOnClick) {
  Node& e = Place("VSync", {0, 0}, {10, 10}, {40, 40});
  Toggle& t = e.Add<Toggle>();
  std::vector<bool> values;
  t.onValueChanged.AddListener([&](bool on) { values.push_back(on); });
  Frame();
  // The toggle starts off, so two clicks record true, then false; the quiet change that follows
  // adds no entry.
  Click(ScreenCenter(e));
  Click(ScreenCenter(e));
  t.SetIsOnWithoutNotify(true);
  EXPECT_EQ(values, (std::vector<bool>{true, false}));
  EXPECT_TRUE(t.IsOn());
}

TEST_F(WidgetUiTest, DropDownOpensAndASelectionFiresItsEvent) {
  Node& e = Place("Quality", {0, 0}, {100, 100}, {300, 40});
  // Starts right at the lower edge of the box (100 + 40) and covers the area where the list will
  // open.
  Node& below = Place("Below", {0, 0}, {100, 140}, {300, 200});
  Button& hidden = below.Add<Button>();  // sits under the open list
  int hiddenClicks = 0;
  hidden.onClick.AddListener([&] { ++hiddenClicks; });
  // The button is built after the drop-down, so it draws over it; the open list still covers it.
  DropDown& d = e.Add<DropDown>();
  d.options = {"Low", "Medium", "High"};
  // The options were assigned directly, so the shown text has to be refreshed by hand.
  d.RefreshShownValue();
  std::vector<int> chosen;
  d.onValueChanged.AddListener([&](int i) { chosen.push_back(i); });
  EXPECT_EQ(d.ShownText(), "Low");
  Frame();
  Click({250, 120});
  EXPECT_TRUE(d.IsOpen());
  // The list begins at y = 140 with rows of 40; the third spans 220 to 260 and is hit at 240.
  Click({250, 100 + 40 + 40 * 2 + 20});  // the third row
  EXPECT_FALSE(d.IsOpen());
  EXPECT_EQ(chosen, std::vector<int>{2});
  EXPECT_EQ(d.ShownText(), "High");
  EXPECT_EQ(hiddenClicks, 0) << "the open list took the click";
  // Clicking elsewhere closes the list without choosing.
  Click({250, 120});
  // Far from both the box and the list; the list closes and chosen stays as it was.
  Click({1000, 600});
  EXPECT_FALSE(d.IsOpen());
  EXPECT_EQ(chosen, std::vector<int>{2});
  // The shown text waits for RefreshShownValue after a quiet change.
  d.options = {"Off", "2x", "4x"};
  // Neither the new options nor the quiet index change the text: it still shows "High" until the
  // refresh.
  d.SetValueWithoutNotify(1);
  EXPECT_EQ(d.ShownText(), "High");
  d.RefreshShownValue();
  EXPECT_EQ(d.ShownText(), "2x");
  // Index 7 is pulled back to 2, the last option, and an event goes out with the corrected index.
  d.SetValue(7);
  EXPECT_EQ(d.Value(), 2);
  EXPECT_EQ(chosen, (std::vector<int>{2, 2}));
}

TEST_F(WidgetUiTest, CanvasGroupBlocksOrPassesInput) {
  Node& buttonElement = Place("Start", {0.5f, 0.5f}, {0, 0}, {200, 60});
  Button& button = buttonElement.Add<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  // A popup panel over the button.
  Node& popup = engine.CreateNode("Popup", canvasNode);  // no RectLayout: fills the canvas
  CanvasGroup& group = popup.Add<CanvasGroup>();
  // The image is what catches the pointer. It was created after the button, so it lies over it,
  // and it belongs to the popup's group.
  engine.CreateNode("Background", &popup).Add<ImageWidget>().color = {0, 0, 0, 0.5f};
  Frame();
  Click(ScreenCenter(buttonElement));
  EXPECT_EQ(clicks, 0) << "the panel over the button takes the click";
  group.blocksInput = false;
  Frame();  // the pointer meets what was drawn last frame
  Click(ScreenCenter(buttonElement));
  EXPECT_EQ(clicks, 1) << "a group that lets input through";
  // Out of the way from here on, so the clicks below test the button's own group.
  popup.SetActive(false);
  // A group that is not interactable keeps the controls below it from reacting.
  CanvasGroup& buttonGroup = buttonElement.Add<CanvasGroup>();
  buttonGroup.interactable = false;
  Frame();
  Click(ScreenCenter(buttonElement));
  EXPECT_EQ(clicks, 1);
  // The button's own flag was not touched; IsInteractable takes the group into account.
  EXPECT_FALSE(button.IsInteractable());
  buttonGroup.interactable = true;
  buttonGroup.alpha = 0.5f;
  Frame();
  Click(ScreenCenter(buttonElement));
  EXPECT_EQ(clicks, 2);
  ASSERT_FALSE(ui->Lists()[0].quads.empty());
  // The popup is inactive, so the last quad belongs to the button, whose alpha is multiplied by
  // the group's 0.5.
  EXPECT_FLOAT_EQ(ui->Lists()[0].quads.back().color.a, 0.5f) << "the group fades what it holds";
}

// A world canvas takes its size from worldSize and its place from its node, and its list carries a
// transform from canvas units to world space.
TEST_F(WidgetUiTest, WorldCanvasIsAPanelAtItsNodeWithNoPointerTargets) {
  Node& bar = engine.CreateNode("HealthBar");
  bar.SetPosition({5, 2, 3});
  Canvas& world = bar.Add<Canvas>();
  world.worldSpace = true;
  world.worldSize = {200, 40};
  world.worldUnitsPerUnit = 0.01f;
  Place(bar, "Fill", {0, 0}, {0, 0}, {100, 40}).Add<Button>();
  Frame();
  const DrawList2D* list = nullptr;
  // The fixture's screen canvas may be listed as well, so the world one is picked by its flag and
  // not by its position.
  for (const DrawList2D& l : ui->Lists())
    if (l.worldSpace) list = &l;
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->quads.size(), 1u);
  // The canvas's top-left lands up and to the left of the node, its centre on it.
  const glm::vec4 topLeft = list->transform * glm::vec4(list->quads[0].min, 0, 1);
  // 200 x 40 units at 0.01 make a panel of 2 x 0.4, so the corner is 1 left of the node and 0.2
  // above it. Canvas y grows downwards and world y upwards, hence the plus.
  EXPECT_NEAR(topLeft.x, 5 - 1.0f, 1e-4);
  EXPECT_NEAR(topLeft.y, 2 + 0.2f, 1e-4);
  const glm::vec4 centre = list->transform * glm::vec4(100, 20, 0, 1);
  EXPECT_NEAR(glm::distance(glm::vec3(centre), glm::vec3(5, 2, 3)), 0.0f, 1e-4);
  // The panel does hold a button, and the screen canvas is empty, so a target here could come from
  // nothing but the world canvas.
  EXPECT_TRUE(ui->Targets().empty()) << "world panels are not worked by the pointer";
}

struct CanvasSize {
  glm::ivec2 size;
};

class AnchorHitTest : public UiTest, public ::testing::WithParamInterface<CanvasSize> {};

// A button anchored to the bottom-right corner and a bar stretched along the top stay in place
// on every screen, and the pointer finds them there.
TEST_P(AnchorHitTest, AnchoredWidgetsAreHitWhereTheyAreDrawn) {
  // Set before the first build, because the anchors are resolved against the screen size.
  Screen(GetParam().size);
  Node& corner = Place("Pause", {1, 1}, {-20, -20}, {100, 50});
  int cornerClicks = 0;
  corner.Add<Button>().onClick.AddListener([&] { ++cornerClicks; });
  Node& top = engine.CreateNode("Bar", canvasNode);
  RectLayout& bar = top.Add<RectLayout>();
  bar.anchorMin = {0, 0};
  bar.anchorMax = {1, 0};
  bar.pivot = {0.5f, 0};
  bar.position = {0, 10};
  // On a stretched axis the size is added to the span between the anchors: -40 makes the bar 40
  // units narrower than the canvas, 20 at each side. The height has no span, so 30 is the height
  // itself.
  bar.size = {-40, 30};
  int topClicks = 0;
  top.Add<Button>().onClick.AddListener([&] { ++topClicks; });
  Frame();
  // Rectangles are in pixels and the layout in canvas units, so the expected margins are
  // multiplied by this.
  const float scale = Scale();
  const glm::vec2 s(screen);
  // Bottom-right: 20 units in from both edges, 100 x 50 units.
  const Rect cornerPx = ScreenRect(corner);
  EXPECT_NEAR(cornerPx.max.x, s.x - 20 * scale, 1e-3);
  EXPECT_NEAR(cornerPx.max.y, s.y - 20 * scale, 1e-3);
  EXPECT_NEAR(cornerPx.Size().x, 100 * scale, 1e-3);
  const Rect topPx = ScreenRect(top);
  EXPECT_NEAR(topPx.min.x, 20 * scale, 1e-3);
  EXPECT_NEAR(topPx.max.x, s.x - 20 * scale, 1e-3);
  EXPECT_NEAR(topPx.min.y, 10 * scale, 1e-3);
  // Two pixels inside the corner; the next click is two pixels outside the opposite one, so the
  // hit area must match the drawn one closely.
  Click(cornerPx.max - glm::vec2(2));
  Click(cornerPx.min - glm::vec2(2));  // just outside
  Click({topPx.max.x - 2, topPx.Center().y});
  Click({s.x - 2, topPx.Center().y});  // right of the bar's end
  EXPECT_EQ(cornerClicks, 1);
  EXPECT_EQ(topClicks, 1);
}

// Wide, very wide and nearly square screens, so that the scale and the canvas's proportions both
// vary.
INSTANTIATE_TEST_SUITE_P(Screens, AnchorHitTest,
                         ::testing::Values(CanvasSize{{1280, 720}}, CanvasSize{{2400, 1080}},
                                           CanvasSize{{800, 600}}));

TEST(CanvasScalingTest, BlendsWidthAndHeight) {
  CanvasScaling s;
  s.referenceResolution = {1280, 720};
  s.match = 0.0f;
  // The width is twice the reference and the height equal to it: match 0 follows the width, match
  // 1 the height.
  EXPECT_FLOAT_EQ(s.Scale({2560, 720}), 2.0f);
  s.match = 1.0f;
  EXPECT_FLOAT_EQ(s.Scale({2560, 720}), 1.0f);
  s.match = 0.5f;
  // Ratios 2 and 0.5 blend to 1, which is the geometric mean; a plain average would give 1.25.
  EXPECT_FLOAT_EQ(s.Scale({2560, 360}), 1.0f);
  EXPECT_FLOAT_EQ(s.Scale({2560, 1440}), 2.0f);
  s.mode = CanvasScaleMode::ConstantPixelSize;
  s.pixelScale = 1.5f;
  // The reference size and match no longer play a part in this mode, which uses pixelScale as it
  // is.
  EXPECT_FLOAT_EQ(s.Scale({2560, 1440}), 1.5f);
}

// A headless frame builds only what the pointers need; asking for the lists completes them.
TEST_F(WidgetUiTest, AHeadlessFrameBuildsTargetsAndTheListsWhenAsked) {
  Node& buttonNode = Place("Start", {0.5f, 0.5f}, {0, 0}, {200, 60});
  Button& button = buttonNode.Add<Button>();
  TextLabel& label = Place(buttonNode, "Caption", {0.5f, 0.5f}, {0, 0}, {200, 60}).Add<TextLabel>();
  label.text = "START";
  Node& panel = engine.CreateNode("HealthBar");
  Canvas& world = panel.Add<Canvas>();
  world.worldSpace = true;
  world.worldSize = {100, 10};
  engine.CreateNode("Fill", &panel).Add<ImageWidget>();
  // Goes through the engine's own frame and not the fixture's Frame, which would call Build
  // itself.
  engine.RunFrame(1.0f / 60.0f);
  ASSERT_FALSE(ui->Targets().empty());
  // The last target is the topmost one; whichever part of the button it is, the press is taken by
  // the button.
  EXPECT_EQ(UiSystem::PressTaker(ui->Targets().back()), &button) << "the pointers have their targets";
  const std::vector<DrawList2D>& lists = ui->Lists();
  ASSERT_EQ(lists.size(), 2u);
  // The test does not count on the order of the two lists.
  const DrawList2D& screen = lists[0].worldSpace ? lists[1] : lists[0];
  // One quad for the face and five for the letters make at least six.
  EXPECT_GT(screen.quads.size(), 5u) << "the button's face and the letters of START";
  EXPECT_TRUE(lists[0].worldSpace || lists[1].worldSpace) << "the world panel is listed too";
}

// Headless, the screen canvases are found apart from the world's; each frame still asks which
// of them are live and still on the screen.
TEST_F(WidgetUiTest, AHeadlessFrameFollowsTheScreenCanvasesAsTheyComeAndGo) {
  Button& first = Place("First", {0.25f, 0.5f}, {0, 0}, {100, 60}).Add<Button>();
  Node& otherNode = engine.CreateNode("Other");
  // The higher sort order puts this canvas after the first one, which fixes the order expected
  // below.
  otherNode.Add<Canvas>().sortOrder = 1;
  Button& second = Place(otherNode, "Second", {0.75f, 0.5f}, {0, 0}, {100, 60}).Add<Button>();
  // World panels with buttons of their own; if they were taken for screen canvases, their buttons
  // would show up in pressable.
  for (int i = 0; i < 3; ++i) {
    Node& bar = engine.CreateNode("Bar");
    Canvas& world = bar.Add<Canvas>();
    world.worldSpace = true;
    engine.CreateNode("Fill", &bar).Add<Button>();
  }
  // Lists the widgets that would take a press, in target order, leaving out targets that have no
  // such widget.
  auto pressable = [&] {
    std::vector<Widget*> out;
    for (const HitTarget& t : ui->Targets())
      if (Widget* w = UiSystem::PressTaker(t)) out.push_back(w);
    return out;
  };
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(pressable(), (std::vector<Widget*>{&first, &second})) << "in sort order, no world panel";
  otherNode.SetActive(false);
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(pressable(), (std::vector<Widget*>{&first}));
  otherNode.SetActive(true);
  // From here on canvasNode, canvas and first refer to destroyed objects and must not be used.
  engine.Destroy(*canvasNode);
  engine.RunFrame(1.0f / 60.0f);
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(pressable(), (std::vector<Widget*>{&second}));
  // Moving a live canvas into the world has to take its button out of the targets at the next
  // frame.
  otherNode.Get<Canvas>()->worldSpace = true;
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(pressable().empty());
}

TEST_F(WidgetUiTest, ImageShowsOnlyTheFilledPart) {
  // Keeps units and pixels equal although the canvas is built for a screen of 400 x 400.
  canvas->scaling.mode = CanvasScaleMode::ConstantPixelSize;
  ImageWidget& image = Place("Bar", {0, 0}, {0, 0}, {200, 20}).Add<ImageWidget>();
  image.fillMethod = FillMethod::Horizontal;
  image.SetFillAmount(1.5f);
  EXPECT_EQ(image.FillAmount(), 1.0f);
  image.SetFillAmount(0.25f);
  ui->Build({400, 400});
  ASSERT_EQ(ui->Lists()[0].quads.size(), 1u);
  // A quarter of 200 is 50. The texture range is cut by the same share, so the picture is cropped
  // and not squeezed.
  EXPECT_EQ(ui->Lists()[0].quads[0].max, glm::vec2(50, 20));
  EXPECT_EQ(ui->Lists()[0].quads[0].uvMax.x, 0.25f);
  image.fillMethod = FillMethod::Radial;
  ui->Build({400, 400});
  // A radial fill cannot be cut out of a rectangle, so the quad carries a mask image whose alpha
  // marks the filled part.
  ASSERT_TRUE(ui->Lists()[0].quads[0].image);
  EXPECT_TRUE(ui->Lists()[0].quads[0].alphaTexture);
  const Image& mask = *ui->Lists()[0].quads[0].image;
  // Byte 3 of the four per pixel is the alpha.
  auto alphaAt = [&](int x, int y) { return mask.rgba[(y * mask.width + x) * 4 + 3]; };
  // The fill is still 0.25 and starts with the top right quarter; the opposite quarter, checked
  // next, stays clear.
  EXPECT_EQ(alphaAt(mask.width * 3 / 4, mask.height / 4), 255) << "the first quarter, top right";
  EXPECT_EQ(alphaAt(mask.width / 4, mask.height * 3 / 4), 0);
  image.SetFillAmount(0.0f);
  ui->Build({400, 400});
  // An empty fill adds no quad at all, not one of zero size.
  EXPECT_TRUE(ui->Lists()[0].quads.empty());
}

TEST(FontText, MeasuresAndAlignsLines) {
  const Font& font = Font::Regular();
  ASSERT_TRUE(font.Loaded());
  TextStyle style;
  style.size = 32;
  const glm::vec2 one = font.Measure("Wave 1", style);
  const glm::vec2 two = font.Measure("Play\nWave 1", style);
  EXPECT_GT(one.x, 32 * 2);
  // The width is that of the widest line, and "Play" is the shorter of the two; the height grows
  // by whole lines.
  EXPECT_FLOAT_EQ(two.x, one.x);
  EXPECT_FLOAT_EQ(two.y, 2 * one.y);
  EXPECT_FLOAT_EQ(font.LineWidth("ab", 64), 2 * font.LineWidth("ab", 32));
  // The limit is one unit more than the first words need, so "5" no longer fits and moves on; the
  // space at the break is dropped.
  EXPECT_EQ(font.BreakLines("You have to earn 5 more coins", 32, font.LineWidth("You have to earn", 32) + 1),
            (std::vector<std::string>{"You have to earn", "5 more coins"}));
  DrawList2D list;
  style.align = TextAlign::Right;
  font.Draw(list, "Hi", {{0, 0}, {300, 100}}, style, 2.0f);
  ASSERT_EQ(list.quads.size(), 2u);
  EXPECT_TRUE(list.quads[0].alphaTexture);
  EXPECT_EQ(list.quads[0].image, font.Atlas());
  // The rectangle is given in units and the quads come out in pixels: 300 * 2 = 600. The tolerance
  // leaves room for the space beside the last glyph.
  EXPECT_NEAR(list.quads[1].max.x, 600, 2 * 4) << "right-aligned, in pixels at scale 2";
  EXPECT_LT(list.quads[0].max.y, 2 * 50) << "top-aligned";
}

// A label that may shrink draws a line too wide for its rectangle at the size that just fits,
// and leaves a line that fits, and wrapped text, at the authored size.
TEST(FontText, AFittingLabelShrinksOnlyALineTooWideForItsRectangle) {
  Engine engine;
  TextLabel& label = engine.CreateNode("Coins").Add<TextLabel>();
  label.fontSize = 32;
  label.fitWidth = true;
  label.text = "2147483647";
  const float full = label.GetFont().LineWidth(label.text, 32);
  // Half the width the text needs at size 32. Width grows in step with the size, so the fitting
  // size is 16.
  const Rect narrow{{0, 0}, {full / 2, 40}};
  EXPECT_NEAR(label.StyleIn(narrow).size, 16.0f, 0.01f);
  EXPECT_NEAR(label.GetFont().Measure(label.text, label.StyleIn(narrow)).x, full / 2, 0.5f);
  // One unit wider than the text needs, so nothing shrinks, and the label is not enlarged to fill
  // the rectangle either.
  EXPECT_EQ(label.StyleIn({{0, 0}, {full + 1, 40}}).size, 32.0f);
  label.fitWidth = false;
  EXPECT_EQ(label.StyleIn(narrow).size, 32.0f) << "only when asked";
  label.fitWidth = true;
  label.wrap = true;
  EXPECT_EQ(label.StyleIn(narrow).size, 32.0f) << "wrapped text breaks its lines instead";
}

}  // namespace
// A run nobody watches builds nothing at the render point: no one presses or reads the targets.
TEST_F(WidgetUiTest, ARunNobodyWatchesBuildsNothingAtTheRenderPoint) {
  Place("Panel", {0.5f, 0.5f}, {0, 0}, {200, 60}).Add<ImageWidget>();
  engine.RunFrame(1.0f / 60.0f);
  ASSERT_EQ(ui->Targets().size(), 1u);
  // The widget placed next is not picked up while this is set: the three frames leave the targets
  // of the earlier build in place.
  engine.SetUnseen(true);
  Place("Other", {0.2f, 0.2f}, {0, 0}, {100, 60}).Add<ImageWidget>();
  for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(ui->Targets().size(), 1u);
  engine.SetUnseen(false);
  engine.RunFrame(1.0f / 60.0f);
  // One frame after being seen again, the targets are rebuilt and include the widget added in
  // between.
  EXPECT_EQ(ui->Targets().size(), 2u);
}

}  // namespace rr

