/*
 * Loads the quality levels from the content file and checks that choosing a level sets each detail
 * value, that details can be changed alone, and that bad input is refused. SetLevel and the single
 * setters change the same state, which ToRenderSettings converts into what the renderer takes.
 * Failures are reported through an error string by LoadJson and through the log by SetLevel.
 */
#include "platform/engine/Log.h"
#include "platform/render/QualitySettings.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

QualitySettings FromContent() {
  QualitySettings q;
  // EXPECT and not ASSERT, because a fatal assertion can be used only in a function returning
  // void. After a failed load the object is still returned, and the tests go on with it.
  EXPECT_TRUE(q.Load(std::string(RR_SOURCE_DIR) + "/content/render/quality.json"));
  return q;
}

}  // namespace

TEST(QualitySettings, ContentHasTheSixLevelsInOrderAndStartsAtItsDefault) {
  QualitySettings q = FromContent();
  EXPECT_EQ(q.LevelNames(), (std::vector<std::string>{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"}));
  EXPECT_EQ(q.Level(), 3);
}

TEST(QualitySettings, EachLevelAppliesItsDetailValues) {
  QualitySettings q = FromContent();
  struct Case {
    int level, vsync, aa, texture;
    ShadowQuality shadows;
    ShadowResolution resolution;
    int shadowMap, anisoMin;
  };
  // The rows follow the field order of Case. The texture limit runs against the level, from 3 at
  // the lowest to 0 from level 3 up. The shadow map size is checked through ShadowMapSize, so it
  // covers that mapping as well as the level.
  const Case cases[] = {
      {0, 0, 0, 3, ShadowQuality::Disable, ShadowResolution::Low, 512, 0},
      {1, 0, 0, 2, ShadowQuality::HardOnly, ShadowResolution::Low, 512, 0},
      {2, 0, 0, 1, ShadowQuality::All, ShadowResolution::Medium, 1024, 2},
      {3, 0, 0, 0, ShadowQuality::All, ShadowResolution::Medium, 1024, 4},
      {4, 1, 2, 0, ShadowQuality::All, ShadowResolution::High, 2048, 8},
      {5, 1, 4, 0, ShadowQuality::All, ShadowResolution::VeryHigh, 4096, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    ASSERT_TRUE(q.SetLevel(c.level));
    EXPECT_EQ(q.Level(), c.level);
    EXPECT_EQ(q.VSyncCount(), c.vsync);
    EXPECT_EQ(q.AntiAliasing(), c.aa);
    EXPECT_EQ(q.TextureLimit(), c.texture);
    EXPECT_EQ(q.GetShadowQuality(), c.shadows);
    EXPECT_EQ(q.GetShadowResolution(), c.resolution);
    RenderSettings r = q.ToRenderSettings();
    EXPECT_EQ(ShadowMapSize(r.shadowResolution), c.shadowMap);
    EXPECT_EQ(r.anisotropyMin, c.anisoMin);
    EXPECT_EQ(r.msaaSamples, c.aa);
  }
}

TEST(QualitySettings, DetailsSetAloneAndWithoutCostlyChanges) {
  QualitySettings q = FromContent();
  q.SetLevel(5);
  // An unsupported sample count drops to the next lower supported one, so 3 becomes 2. The texture
  // limit below is clamped, so 9 becomes 3.
  q.SetAntiAliasing(3);
  EXPECT_EQ(q.AntiAliasing(), 2);
  q.SetTextureLimit(9);
  EXPECT_EQ(q.TextureLimit(), 3);
  q.SetAnisotropic(AnisotropicMode::ForceOn, 2, 16);
  EXPECT_EQ(q.ToRenderSettings().anisotropyMin, 2);
  q.SetAnisotropic(AnisotropicMode::Off);
  EXPECT_EQ(q.ToRenderSettings().anisotropyMin, 0);
  q.SetAntiAliasing(8);
  // With false, the level changes but anti-aliasing stays. Level 0 has it at 0, yet the 8 set by
  // hand remains, while shadow quality does follow the level.
  q.SetLevel(0, false);
  EXPECT_EQ(q.AntiAliasing(), 8) << "anti-aliasing is the costly change left out";
  EXPECT_EQ(q.GetShadowQuality(), ShadowQuality::Disable);
  // The version must rise with a change, so comparing it with a remembered number shows that
  // settings differ.
  std::uint64_t v = q.Version();
  q.SetShadowQuality(ShadowQuality::HardOnly);
  EXPECT_GT(q.Version(), v);
}

TEST(QualitySettings, NamesOfShadowValuesRoundTrip) {
  for (auto v : {ShadowQuality::Disable, ShadowQuality::HardOnly, ShadowQuality::All})
    EXPECT_EQ(ShadowQualityFromName(ShadowQualityName(v)), v);
  for (auto v : {ShadowResolution::Low, ShadowResolution::Medium, ShadowResolution::High, ShadowResolution::VeryHigh})
    EXPECT_EQ(ShadowResolutionFromName(ShadowResolutionName(v)), v);
  // An unknown name gives an empty result, not a default value.
  EXPECT_FALSE(ShadowQualityFromName("Soft"));
  EXPECT_FALSE(ShadowResolutionFromName("low"));
}

TEST(QualitySettings, BadFilesAndIndicesChangeNothingAndSaySo) {
  QualitySettings q = FromContent();
  q.SetLevel(1);
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"{", "q.json: : not valid JSON"},
      {R"({"format": 1, "levels": []})", "q.json: /levels: expected an array of at least one"},
      {R"({"format": 1, "levels": [{"name": "A", "antiAliasing": 3}]})", "q.json: /levels/0/antiAliasing: expected 0, 2, 4 or 8"},
      {R"({"format": 1, "levels": [{"name": "A", "shadowQuality": "Soft"}]})", "q.json: /levels/0/shadowQuality:"},
      {R"({"format": 1, "levels": [{"name": "A", "glow": 1}]})", "q.json: /levels/0/glow: unknown field"},
      {R"({"format": 1, "default": "B", "levels": [{"name": "A"}]})", "q.json: /default:"},
  };
  // One object takes all the bad texts in turn. The checks after the loop, six levels and level 1,
  // therefore show that no refused load left part of itself behind.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(q.LoadJson(c.text, "q.json", &error));
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
  }
  EXPECT_EQ(q.Levels().size(), 6u);
  EXPECT_EQ(q.Level(), 1);
  // SetLevel takes no error string, so its message can be seen only in the log.
  Log::StartCapture();
  EXPECT_FALSE(q.SetLevel(6));
  EXPECT_TRUE(Log::Contains("Quality level 6 does not exist: use 0 to 5 (the levels of content/render/quality.json)"));
  EXPECT_FALSE(q.Load("/nonexistent/quality.json"));
  Log::StopCapture();
  EXPECT_EQ(q.Level(), 1);
}

}  // namespace rr
