/*
 * Drives the options panel and the sound page through a small scene built from JSON. Slider
 * changes and SetQuality calls go in, and the results are read from image colours, the quality
 * settings, the mixer, the listener and the preference store. Each test calls Load to create the
 * components. A second Load stands for the next scene, whose components must start from the stored
 * values. Listener, mixer and quality level live outside the scene, so the tests change them on
 * purpose to see which step puts them right.
 */
#include <gtest/gtest.h>

#include "../settings/OptionsFixture.h"
#include "audio/AudioManager.h"
#include "audio/TQ_Options.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/Slider.h"

namespace rr::test {
namespace {

// The options panel and the sound page as the game's templates wire them, in bare widgets.
constexpr const char* kPanel = R"({"format":1,"nodes":[
  {"name":"Options","components":[{"type":"TQ_Options","low":"Options/Low","med":"Options/Medium",
     "high":"Options/High","masterVolume":"Options/Master"}],
   "children":[
     {"name":"Low","components":[{"type":"ImageWidget"}]},
     {"name":"Medium","components":[{"type":"ImageWidget"}]},
     {"name":"High","components":[{"type":"ImageWidget"}]},
     {"name":"Other","components":[{"type":"ImageWidget"}]},
     {"name":"Master","components":[{"type":"Slider","onValueChanged":[{"target":"Options","component":"TQ_Options",
        "operation":"SetMasterVolume","argument":{"node":"Options/Master","component":"Slider"}}]}]}]},
  {"name":"Sound","components":[{"type":"AudioManager","musicSlider":"Sound/Music","sfxSlider":"Sound/Sfx"}],
   "children":[
     {"name":"Music","components":[{"type":"Slider","minValue":-80,"maxValue":0,
        "onValueChanged":[{"target":"Sound","component":"AudioManager","operation":"SetMusicVolume"}]}]},
     {"name":"Sfx","components":[{"type":"Slider","minValue":-80,"maxValue":0,
        "onValueChanged":[{"target":"Sound","component":"AudioManager","operation":"SetSfxVolume"}]}]}]}]})";

// The panel paints the highlighted image green and the others grey. White is what an image keeps
// when the panel has not painted it, so it tells "left alone" from "not chosen".
const glm::vec4 kGreen{0, 1, 0, 1}, kGrey{0.5f, 0.5f, 0.5f, 1}, kUnset{1, 1, 1, 1};

class Options : public OptionsFixture {
 protected:
  void Load() { LoadScene(kPanel); }
  TQ_Options& Panel() { return *N("Options").Get<TQ_Options>(); }
  ImageWidget& Image(const std::string& name) { return *N("Options/" + name).Get<ImageWidget>(); }
  Slider& S(const std::string& path) { return *N(path).Get<Slider>(); }
  // The order is low, medium, high, and the expected lists below rely on it. "Other" is left out
  // because the panel has no field wired to it.
  std::vector<glm::vec4> Colours() { return {Image("Low").color, Image("Medium").color, Image("High").color}; }
  // Switching the node off and on runs its components' enabling again without loading the scene
  // anew, so stored values and object references stay as they are.
  void Reopen(const std::string& path) {
    N(path).SetActive(false);
    N(path).SetActive(true);
  }
};

// Listener and mixer get odd values before the load, so the full volume and the 0 dB expected
// afterwards can only come from the load itself.
TEST_F(Options, FreshStoreShowsFullMasterAndZeroMixersAndPlaysAtFullVolume) {
  AudioListener::SetVolume(0.3f);
  Mixer::SetParameter("musicVolume", -20.0f);
  Load();
  EXPECT_FLOAT_EQ(S("Options/Master").Value(), 1.0f);
  EXPECT_FLOAT_EQ(S("Sound/Music").Value(), 0.0f);
  EXPECT_FLOAT_EQ(S("Sound/Sfx").Value(), 0.0f);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
  EXPECT_FLOAT_EQ(*Mixer::GetParameter("musicVolume"), 0.0f) << "the first frame puts the stored 0 dB on the mixer";
}

TEST_F(Options, EnablingHighlightsTheCurrentLevelsToggle) {
  Load();
  struct Case {
    int level;
    std::vector<glm::vec4> colours;
  };
  // Six levels share three toggles, and the pattern repeats after three: level 4 gives 4 % 3 = 1,
  // the medium image, just as level 1 does.
  const Case cases[] = {{0, {kGreen, kGrey, kGrey}}, {3, {kGreen, kGrey, kGrey}}, {1, {kGrey, kGreen, kGrey}},
                        {4, {kGrey, kGreen, kGrey}}, {2, {kGrey, kGrey, kGreen}}, {5, {kGrey, kGrey, kGreen}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // The level changes without the panel being told, so the new colours must come from the
    // reopening in the next step.
    QualitySettings::Shared().SetLevel(c.level);
    Reopen("Options");
    EXPECT_EQ(Colours(), c.colours);
  }
}

TEST_F(Options, ALevelBeyondTheSixLeavesTheColoursAsTheyWere) {
  std::string levels;
  // Writes the entries L0 to L6, with a comma before each but the first. The default L6 has index
  // 6, one past the last level that has a toggle.
  for (int i = 0; i < 7; ++i) levels += std::string(i ? "," : "") + R"({"name":"L)" + std::to_string(i) + R"("})";
  std::string error;
  ASSERT_TRUE(QualitySettings::Shared().LoadJson(R"({"format":1,"default":"L6","levels":[)" + levels + "]}", "q.json", &error))
      << error;
  Load();
  EXPECT_EQ(Colours(), (std::vector<glm::vec4>{kUnset, kUnset, kUnset}));
}

TEST_F(Options, HighWithTheDefaultLevelsSetsLevelTwoAndStoresIt) {
  Load();  // the fixture's settings asset leaves mobileQualityOptions at its defaults
  int raised = 0;
  // The subscription belongs to the type and not to one panel, and the lambda refers to the local
  // counter, so it must be given up before the counter goes out of scope.
  Connection c = TQ_Options::SubscribeOptionsChanged([&] { ++raised; });
  Panel().SetQuality(&Image("High"));
  EXPECT_EQ(QualitySettings::Shared().Level(), 2);
  EXPECT_EQ(Colours(), (std::vector<glm::vec4>{kGrey, kGrey, kGreen}));
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(Prefs::GetInt("qualityLevel", -1), 2) << "the choice is there after a restart";
  EXPECT_EQ(Prefs::GetInt("texRes", -1), 1);

  // "Other" is a real image but not one of the three choices: it turns green and the old choice
  // grey, while the level stays at 2.
  Panel().SetQuality(&Image("Other"));
  EXPECT_EQ(QualitySettings::Shared().Level(), 2) << "an unknown name only moves the highlight";
  EXPECT_EQ(Image("Other").color, kGreen);
  EXPECT_EQ(Image("High").color, kGrey);
  EXPECT_EQ(raised, 2) << "raised also when the name matched none";
  TQ_Options::UnsubscribeOptionsChanged(c);
  Panel().SetQuality(&Image("Low"));
  EXPECT_EQ(raised, 2);
}

TEST_F(Options, MasterVolumeIsStoredAtOnceAndUsedByTheNextLoad) {
  Load();
  // Setting the slider fires its onValueChanged event, which calls SetMasterVolume through the
  // wiring in kPanel. The test never calls the panel directly.
  S("Options/Master").SetValue(0.25f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("MasterVolume", -1.0f), 0.25f);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.25f);
  // The listener goes back to full volume first; otherwise the 0.25 after the load could simply be
  // left over from the slider.
  AudioListener::SetVolume(1.0f);
  Load();
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.25f);
  EXPECT_FLOAT_EQ(S("Options/Master").Value(), 0.25f);
  AudioListener::SetVolume(1.0f);
  StoredOptions::RestoreAll(false);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.25f) << "the game's start restores it too";
}

TEST_F(Options, ClosingTheSoundPageStoresBothMixerLevelsAndSaves) {
  Load();
  S("Sound/Music").SetValue(-12.0f);
  S("Sound/Sfx").SetValue(-30.0f);
  EXPECT_FLOAT_EQ(*Mixer::GetParameter("musicVolume"), -12.0f);
  EXPECT_FALSE(Prefs::HasKey("musicVolume")) << "stored only when the page closes";
  // Disabling the page is the step that writes both levels. Until then the sliders have changed
  // only the mixer.
  N("Sound").SetActive(false);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("musicVolume", 0.0f), -12.0f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("sfxVolume", 0.0f), -30.0f);
  // Clears the levels held by the mixer, which leaves the preference store as the only place the
  // next load can take -12 and -30 from.
  Mixer::Reset();
  Load();  // the closed page stores nothing more as its scene goes
  EXPECT_FLOAT_EQ(*Mixer::GetParameter("musicVolume"), -12.0f) << "the next scene's first frame restores the mixer";
  EXPECT_FLOAT_EQ(*Mixer::GetParameter("sfxVolume"), -30.0f);
  EXPECT_FLOAT_EQ(S("Sound/Music").Value(), -12.0f) << "the page shows the stored levels";
  EXPECT_FLOAT_EQ(S("Sound/Sfx").Value(), -30.0f);
}

}  // namespace
}  // namespace rr::test
