/*
 * Builds a graphics menu from an inline scene and checks that its widgets, the shared
 * QualitySettings, the Prefs store and the Screen agree. Choosing a preset changes the engine at
 * once, while pressing Apply writes the details and the screen size to Prefs, from where
 * StoredOptions::RestoreAll brings them back after a Reset(). Tests of the menu call Load() before
 * they touch a widget; the test of bad stored values needs no menu and fills Prefs by hand. The
 * settings are shared by the whole process, so the level a test starts from matters to its
 * expectations.
 */
#include <gtest/gtest.h>

#include "OptionsFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/DropDown.h"
#include "platform/ui/Toggle.h"
#include "settings/QualitySettingsMenu.h"

namespace rr::test {
namespace {

// The component refers to its widgets by full path, so a child's name here has to match both that
// path and the short name the tests pass to D() or T().
constexpr const char* kMenu = R"({"format":1,"nodes":[
  {"name":"Menu","components":[{"type":"QualitySettingsMenu","resolutions":"Menu/Res","qualityPreset":"Menu/Preset",
     "antiAliasing":"Menu/AA","shadowQuality":"Menu/ShadowQ","shadowRes":"Menu/ShadowRes","textureRes":"Menu/Tex",
     "anisotropic":"Menu/Aniso","applyButton":"Menu/Apply","revertButton":"Menu/Revert",
     "fullscreenToggle":"Menu/Full","vSyncToggle":"Menu/VSync"}],
   "children":[
     {"name":"Res","components":[{"type":"DropDown"}]},{"name":"Preset","components":[{"type":"DropDown"}]},
     {"name":"AA","components":[{"type":"DropDown"}]},{"name":"ShadowQ","components":[{"type":"DropDown"}]},
     {"name":"ShadowRes","components":[{"type":"DropDown"}]},{"name":"Tex","components":[{"type":"DropDown"}]},
     {"name":"Aniso","components":[{"type":"DropDown"}]},{"name":"Apply","components":[{"type":"Button"}]},
     {"name":"Revert","components":[{"type":"Button"}]},{"name":"Full","components":[{"type":"Toggle"}]},
     {"name":"VSync","components":[{"type":"Toggle"}]}]}]})";

class GraphicsMenu : public OptionsFixture {
 protected:
  // A failed assertion in here leaves only Load(), not the test that called it, so the test body
  // still runs on.
  void Load() {
    LoadScene(kMenu);
    menu = N("Menu").Get<QualitySettingsMenu>();
    ASSERT_TRUE(menu);
  }
  // The result is dereferenced unchecked: the name must be a child of Menu that carries a
  // DropDown, and likewise a Toggle for T().
  DropDown& D(const std::string& name) { return *N("Menu/" + name).Get<DropDown>(); }
  Toggle& T(const std::string& name) { return *N("Menu/" + name).Get<Toggle>(); }
  QualitySettings& Q() { return QualitySettings::Shared(); }
  QualitySettingsMenu* menu = nullptr;
};

TEST_F(GraphicsMenu, FirstStartKeepsTheEngineButForcesAnisotropic16) {
  ASSERT_EQ(Q().Level(), 3);  // "Good": anisotropic 4, no vertical sync
  Load();
  EXPECT_EQ(Q().Level(), 3);
  EXPECT_EQ(Q().TextureLimit(), 0);
  EXPECT_EQ(Q().GetShadowResolution(), ShadowResolution::Medium);
  EXPECT_EQ(Q().Anisotropic(), AnisotropicMode::ForceOn);
  // The level itself has 4, so 16 at both ends can only come from the menu.
  EXPECT_EQ(Q().AnisotropicMin(), 16);
  EXPECT_EQ(Q().AnisotropicMax(), 16);
  // Entry 4 is the fifth of Off, 2x, 4x, 8x and 16x.
  EXPECT_EQ(D("Aniso").Value(), 4);
  EXPECT_EQ(D("Aniso").ShownText(), "16x");
  EXPECT_EQ(D("Preset").Value(), 3) << "the current level, selected without applying a preset";
  EXPECT_EQ(D("Preset").ShownText(), "Good");
  EXPECT_EQ(D("Tex").ShownText(), "VeryHigh");
  EXPECT_EQ(D("ShadowRes").ShownText(), "Medium");
  EXPECT_EQ(D("ShadowQ").ShownText(), "All");
  EXPECT_EQ(D("Res").ShownText(), "1280 x 720");
  EXPECT_FALSE(T("VSync").IsOn());
  // Had selecting entry 3 run the preset, the minimum would be 4 here, since preset 3 picks the 4x
  // entry.
  EXPECT_EQ(Q().AnisotropicMin(), 16) << "building the menu applied no preset";
}

TEST_F(GraphicsMenu, CaptionsOfTheLists) {
  Load();
  EXPECT_EQ(D("AA").options, (std::vector<std::string>{"Off", "2x Multi Sampling", "4x Multi Sampling", "8x Multi Sampling"}));
  EXPECT_EQ(D("Aniso").options, (std::vector<std::string>{"Off", "2x", "4x", "8x", "16x"}));
  // This list runs from the finest down, so the entry number equals the texture limit: limit 1 is
  // "High". The shadow resolutions below run the other way, from "Low" up.
  EXPECT_EQ(D("Tex").options, (std::vector<std::string>{"VeryHigh", "High", "Medium", "Low"}));
  EXPECT_EQ(D("ShadowQ").options, (std::vector<std::string>{"Disable", "HardOnly", "All"}));
  EXPECT_EQ(D("ShadowRes").options, (std::vector<std::string>{"Low", "Medium", "High", "VeryHigh"}));
  EXPECT_EQ(D("Res").options, (std::vector<std::string>{"800 x 480", "1280 x 720", "1920 x 1080"}));
  EXPECT_EQ(D("Preset").options,
            (std::vector<std::string>{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"}));
  // The lists hold four, three and four captions; a number or name outside them gives the text
  // "Error" instead of failing.
  EXPECT_EQ(QualitySettingsMenu::TextureResolutionNames(7), "Error");
  EXPECT_EQ(QualitySettingsMenu::ShadowQualityNames("Soft"), "Error");
  EXPECT_EQ(QualitySettingsMenu::ShadowResolutionNames("Huge"), "Error");
}

TEST_F(GraphicsMenu, LevelsWithOtherNamesShowError) {
  std::string error;
  // "Ultra" is none of the six known names and "fantastic" differs from "Fantastic" only in case,
  // so the match is exact. The list still gets one entry for each level, which keeps entry numbers
  // equal to level numbers.
  ASSERT_TRUE(Q().LoadJson(R"({"format":1,"levels":[{"name":"Fastest"},{"name":"Ultra"},{"name":"fantastic"}]})", "q.json", &error))
      << error;
  Load();
  EXPECT_EQ(D("Preset").options, (std::vector<std::string>{"Fastest", "Error", "Error"}));
}

TEST_F(GraphicsMenu, PresetTwoAppliesItsLevelAndDetailValues) {
  Load();
  // No Apply press follows: setting the list's value is enough to change the engine.
  D("Preset").SetValue(2);
  EXPECT_EQ(Q().Level(), 2);
  EXPECT_EQ(Q().TextureLimit(), 1);
  EXPECT_EQ(Q().GetShadowQuality(), ShadowQuality::All);
  EXPECT_EQ(Q().GetShadowResolution(), ShadowResolution::Medium);
  EXPECT_EQ(Q().VSyncCount(), 0);
  EXPECT_EQ(Q().AntiAliasing(), 0);
  EXPECT_EQ(Q().Anisotropic(), AnisotropicMode::ForceOn);
  // Only the minimum follows the preset's entry (1 is 2x); the maximum stays at 16.
  EXPECT_EQ(Q().AnisotropicMin(), 2);
  EXPECT_EQ(Q().AnisotropicMax(), 16);
  EXPECT_EQ(D("Aniso").Value(), 1);
  EXPECT_EQ(D("Tex").ShownText(), "High");
  EXPECT_EQ(D("AA").ShownText(), "Off");
  EXPECT_FALSE(T("VSync").IsOn());
}

TEST_F(GraphicsMenu, EachPresetsDetailValues) {
  Load();
  struct Case {
    int preset, vsync, aa, texture;
    ShadowQuality shadows;
    ShadowResolution resolution;
    int anisoEntry;
  };
  // Preset 2 has the test above. One menu runs through all the rows, so each preset must also
  // overwrite what the row before it left behind, such as the texture limit 2 of preset 1 before
  // preset 3 wants 0.
  const Case cases[] = {{0, 0, 0, 3, ShadowQuality::Disable, ShadowResolution::Low, 0},
                        {1, 0, 0, 2, ShadowQuality::HardOnly, ShadowResolution::Low, 0},
                        {3, 0, 0, 0, ShadowQuality::All, ShadowResolution::Medium, 2},
                        {4, 1, 2, 0, ShadowQuality::All, ShadowResolution::High, 3},
                        {5, 1, 4, 0, ShadowQuality::All, ShadowResolution::VeryHigh, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preset);
    D("Preset").SetValue(c.preset);
    EXPECT_EQ(Q().Level(), c.preset);
    EXPECT_EQ(Q().VSyncCount(), c.vsync);
    EXPECT_EQ(Q().AntiAliasing(), c.aa);
    EXPECT_EQ(Q().TextureLimit(), c.texture);
    EXPECT_EQ(Q().GetShadowQuality(), c.shadows);
    EXPECT_EQ(Q().GetShadowResolution(), c.resolution);
    EXPECT_EQ(D("Aniso").Value(), c.anisoEntry);
    // Entry 0 switches filtering off altogether; the other entries force it on.
    EXPECT_EQ(Q().Anisotropic(), c.anisoEntry == 0 ? AnisotropicMode::Off : AnisotropicMode::ForceOn);
    EXPECT_EQ(T("VSync").IsOn(), c.vsync > 0);
    // Turns a sample count into its entry: 0 is entry 0, 2 is entry 1 and 4 is entry 2. No preset
    // uses entry 3, the 8 samples.
    EXPECT_EQ(D("AA").Value(), c.aa == 0 ? 0 : c.aa == 2 ? 1 : 2);
  }
}

TEST_F(GraphicsMenu, RevertPutsThePresetsTableValuesBackNotTheStoredOnes) {
  Load();
  // Preset 4 stands for texture limit 0, all shadows at High, 2 samples, 8x anisotropic and
  // vertical sync on. Every change below moves away from one of these, so that Revert has
  // something to undo in each.
  D("Preset").SetValue(4);
  // Details changed by hand and applied: stored.
  D("Tex").SetValue(3);
  D("ShadowQ").SetValue(1);
  D("ShadowRes").SetValue(0);
  D("AA").SetValue(3);
  D("Aniso").SetValue(0);
  T("VSync").SetIsOn(false);
  N("Menu/Apply").Get<Button>()->Press();
  // The default of -1 tells a missing key from a stored 0, which is a valid value for several of
  // these settings.
  EXPECT_EQ(Prefs::GetInt("texRes", -1), 3);
  EXPECT_EQ(Prefs::GetString("shadowQuality"), "HardOnly");
  EXPECT_EQ(Prefs::GetString("shadowRes"), "Low");
  // The store keeps the sample count, not the entry: entry 3 is saved as 8. The shadow settings
  // are saved by name.
  EXPECT_EQ(Prefs::GetInt("aliasing", -1), 8);
  EXPECT_EQ(Prefs::GetInt("aniso", -1), 0);
  EXPECT_EQ(Prefs::GetInt("vSync", -1), 0);
  EXPECT_EQ(Q().TextureLimit(), 3);
  EXPECT_EQ(Q().Anisotropic(), AnisotropicMode::Off);

  N("Menu/Revert").Get<Button>()->Press();
  // From here on the expected values are the row of preset 4 again, not the ones just stored.
  EXPECT_EQ(Q().TextureLimit(), 0);
  EXPECT_EQ(Q().GetShadowQuality(), ShadowQuality::All);
  EXPECT_EQ(Q().GetShadowResolution(), ShadowResolution::High);
  EXPECT_EQ(Q().AntiAliasing(), 2);
  EXPECT_EQ(Q().VSyncCount(), 1);
  EXPECT_EQ(Q().AnisotropicMin(), 8);
  EXPECT_EQ(D("Tex").ShownText(), "VeryHigh");
  EXPECT_EQ(D("AA").ShownText(), "2x Multi Sampling");
  EXPECT_EQ(D("Aniso").ShownText(), "8x");
  EXPECT_TRUE(T("VSync").IsOn());
  // After a revert the engine and the store therefore differ: the limit is 0 in one and 3 in the
  // other.
  EXPECT_EQ(Prefs::GetInt("texRes", -1), 3) << "revert stores nothing";
}

TEST_F(GraphicsMenu, AppliedSettingsAndResolutionComeBackAtTheNextStart) {
  Load();
  D("Preset").SetValue(1);
  // Entry 2 is what preset 1 sets anyway; the samples (0 to 2) and the anisotropic entry (Off to
  // 8x) are real changes on top of the preset.
  D("Tex").SetValue(2);
  D("AA").SetValue(1);
  D("Aniso").SetValue(3);
  D("Res").SetValue(2);
  T("Full").SetIsOn(true);
  N("Menu/Apply").Get<Button>()->Press();
  EXPECT_EQ(Screen::Current(), (Resolution{1920, 1080}));
  EXPECT_TRUE(Screen::FullScreen());

  // A new run: the engine starts from its content default and the headless screen.
  Reset();
  // With true the stored screen size is restored too; with false, further down, the screen keeps
  // its starting size.
  StoredOptions::RestoreAll(true);
  EXPECT_EQ(Q().Level(), 1);
  EXPECT_EQ(Q().TextureLimit(), 2);
  EXPECT_EQ(Q().AntiAliasing(), 2);
  EXPECT_EQ(Q().AnisotropicMin(), 8);
  // Not touched by hand, so this is the value of preset 1 coming back.
  EXPECT_EQ(Q().GetShadowQuality(), ShadowQuality::HardOnly);
  EXPECT_EQ(Screen::Current(), (Resolution{1920, 1080}));
  EXPECT_TRUE(Screen::FullScreen());

  // Prefs outlives Reset(), which is what lets the same stored options be restored a second time.
  Reset();
  StoredOptions::RestoreAll(false);
  EXPECT_EQ(Screen::Current(), (Resolution{1280, 720})) << "a window size on the command line wins";
}

TEST_F(GraphicsMenu, StoredValuesTheEngineCannotDoFallBackWithOneLineEach) {
  Prefs::SetString("shadowQuality", "Soft");
  Prefs::SetString("shadowRes", "Huge");
  Prefs::SetInt("aliasing", 6);
  Prefs::SetInt("texRes", 9);
  Prefs::SetInt("screenWidth", 1366);
  Prefs::SetInt("screenHeight", 768);
  Prefs::SetInt("qualityLevel", 12);
  StoredOptions::RestoreAll(true);
  // Levels run from 0 to 5, so 12 is cut to the last one.
  EXPECT_EQ(Q().Level(), 5);
  EXPECT_EQ(Q().GetShadowQuality(), ShadowQuality::All);
  // The engine's default level has Medium shadows. VeryHigh belongs to level 5, so the level has
  // to be restored before the shadow names are looked at, for "keeping" to mean this value.
  EXPECT_EQ(Q().GetShadowResolution(), ShadowResolution::VeryHigh);
  // 6 lies midway between 4 and 8 samples and goes down to 4.
  EXPECT_EQ(Q().AntiAliasing(), 4);
  EXPECT_EQ(Q().TextureLimit(), 3);
  // The screen offers 800 x 480, 1280 x 720 and 1920 x 1080, and 1366 x 768 is none of them.
  EXPECT_EQ(Screen::Current(), (Resolution{1280, 720}));
  // An exact count of one means that a bad value is reported, and not repeated.
  for (const char* line : {"Stored \"qualityLevel\" 12 is not a quality level; using 5",
                           "Stored \"shadowQuality\" 'Soft' names none of its values; keeping All",
                           "Stored \"shadowRes\" 'Huge' names none of its values; keeping VeryHigh",
                           "Stored \"aliasing\" 6 is not a sample count; using 4",
                           "Stored \"texRes\" 9 is not a texture level; using 3",
                           "Resolution 1366x768 is not offered by this screen; using 1280x720"})
    EXPECT_EQ(Log::Count(line), 1) << line;
}

}  // namespace
}  // namespace rr::test
