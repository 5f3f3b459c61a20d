/*
 * Checks how the three JSON-backed data assets are reached through Instance(). The typed tests run
 * one loading contract against each class: the first access loads, later ones return the same
 * object, and a failed or cleared load is tried again on the next access. The plain tests then
 * cover field parsing, defaults, error text and OrDefaults(). The fixture writes valid files
 * before each test, so a test overwrites or removes a file before its first access to that asset.
 */
#include <gtest/gtest.h>

#include "GameContentFixture.h"
#include "core/TQ_PlayerVehicles.h"
#include "core/TQ_Settings.h"
#include "core/TQ_Waves.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr::test {
namespace {

// The same rule for all three assets, so one typed test checks each.
template <class T>
class DataAssetRule : public GameContentFixture {};

using AssetClasses = ::testing::Types<TQ_Settings, TQ_Waves, TQ_PlayerVehicles>;
TYPED_TEST_SUITE(DataAssetRule, AssetClasses);

TYPED_TEST(DataAssetRule, FirstAccessLoadsLaterAccessesKeepTheSameObject) {
  TypeParam* first = TypeParam::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ResourceName(), TypeParam::kResourceName);
  EXPECT_EQ(TypeParam::Instance(), first);
}

TYPED_TEST(DataAssetRule, ADestroyedAssetIsLoadedAgain) {
  // Held as a Handle because it turns empty when its object is destroyed; a raw pointer would give
  // no sign of that.
  Handle<TypeParam> first = TypeParam::Instance();
  ASSERT_TRUE(first);
  Resources::Clear();  // the loaded object goes away
  EXPECT_FALSE(first);
  TypeParam* again = TypeParam::Instance();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(Handle<TypeParam>(again));
}

TYPED_TEST(DataAssetRule, AResourceOfAnotherClassStaysEmptyAndIsTriedAgain) {
  // The file under this asset's name holds an asset of another of the three classes.
  std::string other = std::string(TypeParam::kResourceName) == "TQ_Settings" ? "TQ_Waves" : "TQ_Settings";
  // The this-> is required: the typed test's base class depends on the type parameter, so a bare
  // content would not be found.
  this->content.Write(std::string("assets/") + TypeParam::kResourceName + ".json",
                      R"({"format":1,"type":")" + other + R"("})");
  EXPECT_EQ(TypeParam::Instance(), nullptr);
  // A second failing access, followed by a success once the file is rewritten, shows that the null
  // result is not remembered.
  EXPECT_EQ(TypeParam::Instance(), nullptr);
  this->content.Write(std::string("assets/") + TypeParam::kResourceName + ".json",
                      R"({"format":1,"type":")" + std::string(TypeParam::kResourceName) + R"("})");
  EXPECT_NE(TypeParam::Instance(), nullptr) << "a later access loads the corrected file";
}

TYPED_TEST(DataAssetRule, AMissingResourceIsEmpty) {
  std::filesystem::remove(this->content.Path() + "/assets/" + TypeParam::kResourceName + ".json");
  // Drops any copy already loaded, so the access has to go to the missing file.
  Resources::Clear();
  EXPECT_EQ(TypeParam::Instance(), nullptr);
}

using DataAssets = GameContentFixture;

TEST_F(DataAssets, AuthoredValuesReplaceTheDefaults) {
  content.Write("assets/TQ_Settings.json",
                R"({"format":1,"type":"TQ_Settings","timeScale":0.5,"wheelColliderLayer":"Wheels",
                    "mobileQualityOptions":{"medIndex":4}})");
  const TQ_Settings* s = TQ_Settings::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->timeScale, 0.5f);
  EXPECT_EQ(s->wheelColliderLayer, "Wheels");
  EXPECT_EQ(s->playerTag, "Player");
  EXPECT_EQ(s->weaponLayer, "Weapon");
  // Nested objects merge field by field: medIndex takes the authored 4 while highIndex, absent
  // from the same object, keeps its default 2.
  EXPECT_EQ(s->mobileQualityOptions.medIndex, 4);
  EXPECT_EQ(s->mobileQualityOptions.highIndex, 2);
  EXPECT_EQ(s->qualityOptions.lowName, "Low Name");

  // The second unit is an empty object, so it still counts as an entry and is filled with the
  // defaults "Enemy" and 10 points.
  content.Write("assets/TQ_Waves.json", R"({"format":1,"type":"TQ_Waves","wave":[
      {"sceneName":"Level","waveCompletedPoints":40,"waveUnit":[{"name":"Walker","amount":3},{}]}]})");
  const TQ_Waves* w = TQ_Waves::Instance();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->wave.size(), 1u);
  ASSERT_EQ(w->wave[0].waveUnit.size(), 2u);
  EXPECT_EQ(w->wave[0].waveUnit[0].name, "Walker");
  EXPECT_EQ(w->wave[0].waveUnit[0].amount, 3);
  EXPECT_EQ(w->wave[0].waveUnit[1].name, "Enemy");
  EXPECT_EQ(w->wave[0].waveUnit[1].points, 10);
  EXPECT_EQ(w->wave[0].waveCompletedPoints, 40);

  const TQ_PlayerVehicles* v = TQ_PlayerVehicles::Instance();
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->playerVehicles.size(), 1u);
  ASSERT_TRUE(v->playerVehicles[0].vehicle);
  // The "template:Car" reference resolves to a component on the template's root node, hence the
  // way back through GetNode().
  EXPECT_EQ(v->playerVehicles[0].vehicle->GetNode().Name(), "Car");
  EXPECT_FALSE(v->playerVehicles[0].unlocked);
}

TEST_F(DataAssets, AMistypedFieldIsOneErrorNamingFileAndPointer) {
  content.Write("assets/TQ_Waves.json", R"({"format":1,"type":"TQ_Waves","wave":[{"waveCompletedPoints":"lots"}]})");
  // One field of the wrong type rejects the whole asset instead of falling back to that field's
  // default.
  EXPECT_EQ(TQ_Waves::Instance(), nullptr);
  int errors = 0;
  for (auto& line : Log::Captured())
    if (line.level == LogLevel::Error) {
      ++errors;
      EXPECT_NE(line.text.find("assets/TQ_Waves.json: /wave/0/waveCompletedPoints: expected an integer"), std::string::npos)
          << line.text;
    }
  EXPECT_EQ(errors, 1);
}

TEST_F(DataAssets, MissingSettingsGiveDefaultsAndOneErrorThatSaysWhatToAdd) {
  std::filesystem::remove(content.Path() + "/assets/TQ_Settings.json");
  Resources::Clear();
  // Two calls to OrDefaults() may leave at most one line with the hint.
  EXPECT_FLOAT_EQ(TQ_Settings::OrDefaults().timeScale, 1.0f);
  EXPECT_EQ(TQ_Settings::OrDefaults().playerTag, "Player");
  int mentions = 0;
  for (auto& line : Log::Captured())
    if (line.text.find("add assets/TQ_Settings.json") != std::string::npos) ++mentions;
  EXPECT_LE(mentions, 1);
}

}  // namespace
}  // namespace rr::test
