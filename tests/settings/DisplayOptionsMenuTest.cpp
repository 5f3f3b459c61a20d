/*
 * Loads a small scene holding the display options menu, a scaled canvas and a shaking camera, then
 * works the menu's drop-downs by index. A choice is followed from the list to the live setting, to
 * the stored preference and, for the HUD and the shake, to what a frame makes of it. The fixture's
 * reset supplies the starting values the first test expects in the lists.
 */
#include <gtest/gtest.h>

#include "OptionsFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DropDown.h"
#include "platform/input/Input.h"
#include "settings/DisplayOptionsMenu.h"
#include "settings/HudScale.h"

namespace rr::test {
namespace {

// The menu refers to its lists by node path, such as "Menu/Scale", so these names must agree with
// the children below and with the paths that `D` builds.
constexpr const char* kScene = R"({"format":1,"nodes":[
  {"name":"Menu","components":[{"type":"DisplayOptionsMenu","renderScale":"Menu/Scale","frameCap":"Menu/Cap",
     "cameraShake":"Menu/Shake","hudScale":"Menu/Hud"}],
   "children":[{"name":"Scale","components":[{"type":"DropDown"}]},{"name":"Cap","components":[{"type":"DropDown"}]},
     {"name":"Shake","components":[{"type":"DropDown"}]},{"name":"Hud","components":[{"type":"DropDown"}]}]},
  {"name":"Hud","components":[{"type":"Canvas","scaling":{"referenceResolution":[1280,720]}},{"type":"HudScale"}]},
  {"name":"Camera","components":[{"type":"StressReceiver"}]}]})";

class PhoneOptions : public OptionsFixture {
 protected:
  DropDown& D(const std::string& name) { return *N("Menu/" + name).Get<DropDown>(); }
};

TEST_F(PhoneOptions, ListsShowTheCurrentSettings) {
  LoadScene(kScene);
  EXPECT_EQ(D("Scale").options, (std::vector<std::string>{"50%", "60%", "70%", "80%", "90%", "100%"}));
  EXPECT_EQ(D("Scale").ShownText(), "100%");
  EXPECT_EQ(D("Cap").options, (std::vector<std::string>{"30 fps", "60 fps", "Unlimited"}));
  EXPECT_EQ(D("Cap").ShownText(), "60 fps");
  EXPECT_EQ(D("Shake").options, (std::vector<std::string>{"Off", "Half", "Full"}));
  EXPECT_EQ(D("Shake").ShownText(), "Full");
  EXPECT_EQ(D("Hud").options, (std::vector<std::string>{"80%", "90%", "100%", "110%"}));
  EXPECT_EQ(D("Hud").ShownText(), "100%");
}

TEST_F(PhoneOptions, EachChoiceAppliesAtOnceAndIsStoredUnderItsKey) {
  LoadScene(kScene);
  D("Scale").SetValue(0);
  EXPECT_FLOAT_EQ(QualitySettings::Shared().RenderScale(), 0.5f);
  EXPECT_FLOAT_EQ(QualitySettings::Shared().ToRenderSettings().renderScale, 0.5f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("renderScale", 0.0f), 0.5f);
  // Index 2 is "Unlimited", held as a cap of 0. Reading the preference with a default of -1 tells
  // a stored 0 from a missing key; the shake check below does the same.
  D("Cap").SetValue(2);
  EXPECT_EQ(Screen::FrameCap(), 0);
  EXPECT_EQ(Prefs::GetInt("frameCap", -1), 0);
  D("Hud").SetValue(3);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("hudScale", 0.0f), 1.1f);
  // The canvas is read after a frame has run. A larger HUD means a smaller reference resolution:
  // 1280 / 1.1 is about 1163.6 and 720 / 1.1 about 654.5.
  engine.RunFrame(1.0f / 60.0f);
  glm::vec2 reference = N("Hud").Get<Canvas>()->scaling.referenceResolution;
  EXPECT_NEAR(reference.x, 1280 / 1.1f, 0.01f) << "a tenth larger";
  EXPECT_NEAR(reference.y, 720 / 1.1f, 0.01f);
  D("Shake").SetValue(0);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("cameraShake", -1.0f), 0.0f);
  StressReceiver& shake = *N("Camera").Get<StressReceiver>();
  shake.InduceStress(1.0f);
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(N("Camera").LocalPosition(), glm::vec3(0.0f)) << "shake off holds the camera still";
  // No new stress is added here: what was induced while the shake was off is still there, and
  // shows as an offset once the strength is half.
  D("Shake").SetValue(1);
  engine.RunFrame(1.0f / 60.0f);
  EXPECT_GT(glm::length(shake.LastPositionOffset()), 0.0f);
  EXPECT_NEAR(StressReceiver::StrengthScale(), 0.5f, 1e-6f);

  // Puts the live settings back to their defaults but leaves the preferences alone, so the values
  // expected below can only come from `RestoreAll` reading them.
  Reset();
  StoredOptions::RestoreAll(false);
  EXPECT_FLOAT_EQ(QualitySettings::Shared().RenderScale(), 0.5f);
  EXPECT_EQ(Screen::FrameCap(), 0);
  EXPECT_FLOAT_EQ(StoredOptions::HudScale(), 1.1f);
  EXPECT_FLOAT_EQ(StressReceiver::StrengthScale(), 0.5f);
  LoadScene(kScene);
  EXPECT_EQ(D("Scale").ShownText(), "50%") << "the lists show what was restored";
  EXPECT_EQ(D("Shake").ShownText(), "Half");
}

TEST_F(PhoneOptions, HudScaleIsHeldBackWhereThePanelsWouldLeaveTheScreen) {
  LoadScene(kScene);
  HudScale& hud = *N("Hud").Get<HudScale>();
  hud.fitSize = {1000, 620};
  StoredOptions::SetHudScale(1.1f, false);
  // The unit heights follow from the geometric mean of the width and height ratios to 1280x720.
  // For 800x480 that is about 0.645, and 480 / 0.645 is about 744; 744 / 620 = 1.2 leaves room for
  // 1.1. For 2400x1080 it is about 1.677, which gives 644 units and a limit near 1.04.
  EXPECT_FLOAT_EQ(hud.ScaleFor({800, 480}), 1.1f) << "744 canvas units high: room for 110%";
  EXPECT_NEAR(hud.ScaleFor({2400, 1080}), 644.0f / 620.0f, 0.01f) << "644 units high: only as far as 620 fit";
  StoredOptions::SetHudScale(1.0f, false);
  // The limit only lowers a setting: 1.0 lies below 1.04, so it is returned unchanged and not
  // raised to fill the screen.
  EXPECT_FLOAT_EQ(hud.ScaleFor({2400, 1080}), 1.0f);
  EXPECT_FLOAT_EQ(hud.ScaleFor({0, 0}), 1.0f) << "no screen yet (headless): the setting as it is";
}

}  // namespace
}  // namespace rr::test
