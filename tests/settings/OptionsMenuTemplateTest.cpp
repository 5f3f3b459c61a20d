/*
 * Runs the game's own options menu template, copied from the content folder into the throwaway
 * game, and works it by tab buttons, sliders and simulated keys. Results are read from page
 * visibility, the navigator's focus, the live quality settings and the stored preferences. Key
 * tests depend on the order of controls in the template, so moving or adding one there changes the
 * number of presses needed here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/InputFrames.h"
#include "OptionsFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/DropDown.h"
#include "platform/ui/Slider.h"
#include "platform/input/Input.h"
#include "platform/ui/Toggle.h"
#include "settings/OptionsNavigator.h"
#include "settings/OptionsPages.h"

namespace rr::test {
namespace {

// Returns the whole file as text. A file that can't be opened yields an empty string rather than
// an error here.
std::string GameFile(const std::string& rel) {
  std::ifstream in(std::string(RR_SOURCE_DIR) + "/content/" + rel);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The game's options menu template on a canvas, as the garage holds it.
class OptionsMenuTemplate : public OptionsFixture {
 protected:
  void SetUp() override {
    OptionsFixture::SetUp();
    // The files have to be in place before the scene loads, because the scene names the
    // OptionsMenu template and the input configuration is read from the copied axes file.
    for (const char* t : {"templates/OptionsMenu.json", "templates/KeyBindingRows.json", "input/axes.json"})
      content.Write(t, GameFile(t));
    LoadScene(R"({"format":1,"nodes":[{"name":"Canvas","components":[{"type":"Canvas"}],
                  "children":[{"template":"OptionsMenu","name":"Options"}]}]})");
    ASSERT_TRUE(Input::Main().LoadConfig(content.Path() + "/input/axes.json"));
  }
  void Frame(const std::function<void(Input&)>& input = {}) { InputFrame(engine, input); }
  void Tap(KeyCode key) { TapKey(engine, key); }
  OptionsNavigator& Navigator() { return *N("Canvas/Options").Get<OptionsNavigator>(); }
  // Also used for closed pages, so the lookup has to find inactive nodes as well.
  Node& Page(const std::string& name) { return N("Canvas/Options/Pages/" + name); }
  // Presses the button directly, without going through input or moving the focus by keys.
  void Tab(const std::string& name) { N("Canvas/Options/" + name + "Tab").Get<Button>()->Press(); }
};

TEST_F(OptionsMenuTemplate, TabsShowOnePageAtATime) {
  EXPECT_TRUE(Page("Sound").ActiveSelf());
  for (const char* p : {"Controls", "Graphics", "Display"}) EXPECT_FALSE(Page(p).ActiveSelf()) << p;
  Tab("Graphics");
  EXPECT_FALSE(Page("Sound").ActiveSelf());
  EXPECT_TRUE(Page("Graphics").ActiveSelf());
  EXPECT_EQ(N("Canvas/Options/Pages/Graphics/Preset").Get<DropDown>()->ShownText(), "Good")
      << "the graphics menu fills its lists when its page first opens";
  Tab("Display");
  EXPECT_EQ(N("Canvas/Options/Pages/Display/FrameCap").Get<DropDown>()->ShownText(), "60 fps");
  EXPECT_FALSE(Page("Graphics").ActiveSelf());
}

TEST_F(OptionsMenuTemplate, LeavingTheSoundPageStoresItsLevels) {
  N("Canvas/Options/Pages/Sound/Music").Get<Slider>()->SetValue(-6.0f);
  N("Canvas/Options/Pages/Sound/Master").Get<Slider>()->SetValue(0.5f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("MasterVolume", 0.0f), 0.5f);
  // The two sliders store at different times: the master level is written as soon as it changes,
  // the music level only when the page is left. The absence of the key is checked first to prove
  // that the tab switch writes it.
  EXPECT_FALSE(Prefs::HasKey("musicVolume"));
  Tab("Controls");
  EXPECT_FLOAT_EQ(Prefs::GetFloat("musicVolume", 0.0f), -6.0f);
}

TEST_F(OptionsMenuTemplate, KeysMoveTheFocusStepValuesAndSwitchPages) {
  Frame();
  Button& soundTab = *N("Canvas/Options/SoundTab").Get<Button>();
  EXPECT_TRUE(soundTab.submitDefault) << "with no focus, Enter presses the open page's tab, not what lies under the panel";
  for (int i = 0; i < 5; ++i) Tap(KeyCode::DownArrow);  // four tabs, then the master slider
  Slider& master = *N("Canvas/Options/Pages/Sound/Master").Get<Slider>();
  // Asserted, not just expected: if the focus were elsewhere, the following keys would change
  // another control and the later failures would mislead.
  ASSERT_EQ(Navigator().Focused(), &master);
  ASSERT_TRUE(Navigator().focusMark.Get());
  EXPECT_EQ(Navigator().focusMark.Get()->Parent(), &master.GetNode()) << "the mark stands by the focused control";
  EXPECT_TRUE(Navigator().focusMark.Get()->ActiveInHierarchy());
  EXPECT_FALSE(soundTab.submitDefault);
  Tap(KeyCode::LeftArrow);
  Tap(KeyCode::LeftArrow);
  // Two presses bring the level down to 0.9, and the preference follows without leaving the page.
  EXPECT_NEAR(master.Value(), 0.9f, 1e-5f);
  EXPECT_NEAR(Prefs::GetFloat("MasterVolume", 0.0f), 0.9f, 1e-5f);

  Tap(KeyCode::PageDown);
  Tap(KeyCode::PageDown);
  EXPECT_TRUE(Page("Graphics").ActiveSelf());
  // Switching pages drops the focus, so the count starts again from the first tab: four presses
  // for the tabs and a fifth for the first control.
  EXPECT_EQ(Navigator().Focused(), nullptr);
  for (int i = 0; i < 5; ++i) Tap(KeyCode::DownArrow);  // the tabs, then the preset list
  DropDown& preset = *N("Canvas/Options/Pages/Graphics/Preset").Get<DropDown>();
  ASSERT_EQ(Navigator().Focused(), &preset);
  Tap(KeyCode::RightArrow);
  EXPECT_EQ(QualitySettings::Shared().Level(), 4) << "the next preset, applied at once";
  // On a focused list Return steps to the next entry, as the right arrow does, taking the level
  // from 4 to 5. On the toggle further down it switches the value.
  Tap(KeyCode::Return);
  EXPECT_EQ(QualitySettings::Shared().Level(), 5);
  // Two presses, since one other control lies between the preset list and the full screen toggle.
  for (int i = 0; i < 2; ++i) Tap(KeyCode::DownArrow);
  Toggle& full = *N("Canvas/Options/Pages/Graphics/FullScreen").Get<Toggle>();
  ASSERT_EQ(Navigator().Focused(), &full);
  Tap(KeyCode::Return);
  EXPECT_TRUE(full.IsOn());
  Tap(KeyCode::PageUp);
  Tap(KeyCode::PageUp);
  EXPECT_TRUE(Page("Sound").ActiveSelf());
}

// Escape (a controller's B) closes an open list and nothing more: the list covers the panel,
// its close button included, so without this a keyboard had no way out but to choose.
TEST_F(OptionsMenuTemplate, EscapeClosesAnOpenListFirst) {
  Frame();
  Tab("Graphics");
  Frame();
  DropDown& preset = *N("Canvas/Options/Pages/Graphics/Preset").Get<DropDown>();
  // Remembered before the list opens, so that closing it can be told apart from choosing an entry.
  const int before = preset.Value();
  preset.Show();
  ASSERT_TRUE(preset.IsOpen());
  Tap(KeyCode::Escape);
  EXPECT_FALSE(preset.IsOpen());
  EXPECT_EQ(preset.Value(), before) << "closed, not chosen";
  EXPECT_TRUE(Page("Graphics").ActiveInHierarchy()) << "the panel stays";
}

}  // namespace
}  // namespace rr::test
