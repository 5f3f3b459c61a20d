/*
 * Checks how a vehicle turns impacts and changes of health, armor and score into damage, a payout
 * and the end of the game. CollisionLoss is tested first as a plain function; the other tests use
 * a vehicle that the manager of a small scene provides. They call the change methods directly or
 * push a hand-made contact into ContactBegin, so no physics simulation affects the numbers.
 * Results are read from the vehicle's fields, the log, the currency and the amounts the popup
 * recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "../core/GameContentFixture.h"
#include "core/DamageHooks.h"
#include "core/TQ_GamePlayManager.h"
#include "core/TQ_API.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/physics/Contact.h"
#include "platform/scene/SceneSystem.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr::test {

// Stands in for the floating-number popup: remembers every amount it was asked to display.
class SpineTestPopup : public Component {
  RR_TYPE(SpineTestPopup)
 public:
  // Static because the popup instance is made by the code under test, out of the test's reach. The
  // list outlives a single test, so SetUp has to clear it.
  static inline std::vector<int> shown;
  void Display(int amount) { shown.push_back(amount); }
};
void SpineTestPopup::Describe(TypeBuilder<SpineTestPopup>& t) { t.Operation("Display", &SpineTestPopup::Display); }
RR_REGISTER(SpineTestPopup)

namespace {

// The loss a contact costs (0: no harm), from the relative velocity, the vehicle's up axis and
// the first contact point's normal.
TEST(CollisionLoss, FollowsTheImpactRule) {
  struct Case {
    const char* what;
    glm::vec3 rv, up, normal;
    float loss;
  };
  const glm::vec3 up{0, 1, 0};
  // Rows that cost something equal half the full relative speed times one minus the absolute dot
  // product of up and normal: the slope normal gives 20 * 0.5 * (1 - 0.5) = 5. The 60-degree row
  // costs 10, the same as a head-on hit, so the angle between velocity and wall affects whether a
  // hit counts, not how much it costs.
  const Case cases[] = {
      {"square into a wall at exactly the threshold", {5, 0, 0}, up, {-1, 0, 0}, 2.5f},
      {"just below the threshold", {4.99f, 0, 0}, up, {-1, 0, 0}, 0.0f},
      {"hard into a wall", {20, 0, 0}, up, {-1, 0, 0}, 10.0f},
      {"normal along up: landing flat", {0, -30, 0}, up, {0, 1, 0}, 0.0f},
      {"normal along up: hit on the roof, sideways too", {10, 25, 3}, up, {0, -1, 0}, 0.0f},
      {"tilted vehicle, normal along its own up", {12, 0, 0}, glm::normalize(glm::vec3{1, 1, 0}),
       glm::normalize(glm::vec3{1, 1, 0}), 0.0f},
      {"glancing: sliding along the wall", {20, 0, 0}, up, {0, 0, -1}, 0.0f},
      {"at 60 degrees to the wall", {20, 0, 0}, up, glm::normalize(glm::vec3{-1, 0, -1.7320508f}), 10.0f},
      {"velocity at the cut-off", {1e-5f, 0, 0}, up, {-1, 0, 0}, 0.0f},
      {"half weighted by a 60-degree slope normal", {20, 0, 0}, up, {-0.8660254f, 0.5f, 0}, 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(TQ_PlayerManager::CollisionLoss(c.rv, c.up, c.normal), c.loss, 1e-4f);
  }
}

class PlayerVehicle : public GameContentFixture {
 protected:
  void SetUp() override {
    GameContentFixture::SetUp();
    SpineTestPopup::shown.clear();
    content.Write("build.json", R"({"format":1,"scenes":["Level"]})");
    // Wall and Ghost sit on different layers for the mask test. The spawn's x of 1 comes back as
    // the expected position of the score popup.
    content.Write("scenes/Level.json", R"({"format":1,"nodes":[
        {"name":"Manager","components":[{"type":"TQ_GamePlayManager","spawnPoint":"Spawn"}]},
        {"name":"Spawn","position":[1,0,2]},
        {"name":"Wall","layer":0},{"name":"Ghost","layer":5}]})");
    EXPECT_TRUE(Scenes::System().LoadNow("Level"));
    engine.RunFrame(1.0f / 60.0f);
    manager = TQ_GamePlayManager::Instance();
    vehicle = manager->playerVehicle.Get();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
    // vehicle without checking it again.
    ASSERT_NE(vehicle, nullptr);
  }
  // A contact of the vehicle with a scene node, square to its side.
  void Hit(const char* other, glm::vec3 relativeVelocity, glm::vec3 normal = {-1, 0, 0}) {
    Contact c;
    c.otherNode = engine.ActiveScene()->Find(other);
    c.relativeVelocity = relativeVelocity;
    // With the default normal and an upright vehicle, a velocity of {40, 0, 0} is head-on and
    // costs 40 * 0.5 = 20.
    c.points.push_back(ContactPoint{vehicle->GetNode().Position(), normal, 0.0f});
    vehicle->ContactBegin(c);
  }
  // Finishing is detected by its log text, so rewording that message makes the counts below fail.
  int Finishes() const { return Log::Count("Finished Game With Fail"); }

  TQ_GamePlayManager* manager = nullptr;
  TQ_PlayerManager* vehicle = nullptr;
};

TEST_F(PlayerVehicle, HealthStaysWithinZeroAndAHundred) {
  vehicle->ChangeHP(30.0f);
  EXPECT_FLOAT_EQ(vehicle->hp, 100.0f) << "authored 100; a rise never passes the ceiling";
  vehicle->hp = 140.0f;  // authored above the ceiling
  // 140 - 1 = 139 is still above the ceiling, so the result becomes 100: the limit applies to the
  // new value, not to the change.
  vehicle->ChangeHP(-1.0f);
  EXPECT_FLOAT_EQ(vehicle->hp, 100.0f);
  vehicle->ChangeHP(-99.5f);
  EXPECT_FLOAT_EQ(vehicle->hp, 0.5f);
  // Half a point is enough to stay alive; the next test covers zero itself.
  EXPECT_FALSE(vehicle->died);
}

TEST_F(PlayerVehicle, HealthLandingExactlyOnZeroDestroysTheVehicle) {
  vehicle->ChangeHP(-100.0f);
  EXPECT_TRUE(vehicle->died);
  EXPECT_FLOAT_EQ(vehicle->hp, 0.0f);
  EXPECT_EQ(Finishes(), 1);
}

TEST_F(PlayerVehicle, DeathFinishesTheGameOnceExplodesAndIgnoresEverythingAfter) {
  // Set directly, because ChangeScore would record a popup and spoil the empty check further down.
  vehicle->currentScore = 33.0f;
  vehicle->ChangeHP(-250.0f);
  EXPECT_TRUE(vehicle->died);
  EXPECT_FLOAT_EQ(vehicle->hp, 0.0f);
  EXPECT_EQ(Finishes(), 1);
  EXPECT_EQ(TQ_API::GetCurrency(), 33) << "the score is paid out on failure";
  Node* boom = vehicle->GetNode().Find("Boom");
  ASSERT_NE(boom, nullptr) << "the explosion is a child of the vehicle";
  EXPECT_NEAR(glm::length(boom->Position() - vehicle->GetNode().Position()), 0.0f, 1e-4f);

  // The wreck is offered healing as well as harm, so a later gain cannot bring it back. Armor
  // stays at its authored 10 although the contact at speed 30 would otherwise cost 15.
  vehicle->ChangeHP(-10.0f);
  vehicle->ChangeHP(50.0f);
  vehicle->ChangeArmor(-5.0f);
  vehicle->ChangeScore(20);
  Hit("Wall", {30, 0, 0});
  EXPECT_FLOAT_EQ(vehicle->hp, 0.0f);
  EXPECT_FLOAT_EQ(vehicle->armor, 10.0f);
  EXPECT_FLOAT_EQ(vehicle->currentScore, 33.0f);
  EXPECT_TRUE(SpineTestPopup::shown.empty()) << "no popup after destruction";
  EXPECT_EQ(Finishes(), 1);
  EXPECT_EQ(TQ_API::GetCurrency(), 33);
}

TEST_F(PlayerVehicle, ArmorNeverDropsBelowZero) {
  vehicle->ChangeArmor(-4.0f);
  EXPECT_FLOAT_EQ(vehicle->armor, 6.0f);
  // 6 - 40 would be -34 and is held at 0. Unlike health, empty armor is not final: the gain of 3
  // counts from 0, not from -34.
  vehicle->ChangeArmor(-40.0f);
  EXPECT_FLOAT_EQ(vehicle->armor, 0.0f);
  vehicle->ChangeArmor(3.0f);
  EXPECT_FLOAT_EQ(vehicle->armor, 3.0f);
}

TEST_F(PlayerVehicle, ScoreShowsThePopupWithTheAmountGivenButNeverGoesNegative) {
  vehicle->ChangeScore(15);
  // 15 - 40 = -25 is held at 0, yet the popup receives the raw -40 and not the 15 points really
  // lost.
  vehicle->ChangeScore(-40);
  EXPECT_FLOAT_EQ(vehicle->currentScore, 0.0f);
  EXPECT_EQ(SpineTestPopup::shown, (std::vector<int>{15, -40}));
  // The popup is a root of the scene and not a child of the vehicle; as the newest root it comes
  // last.
  EXPECT_EQ(engine.ActiveScene()->Roots().back()->Name(), "Popup");
  EXPECT_NEAR(engine.ActiveScene()->Roots().back()->Position().x, 1.0f, 1e-4f) << "at the vehicle";
}

TEST_F(PlayerVehicle, CollisionsWearTheArmorFirstThenTheHealth) {
  // A sliver of armor against a loss of 20 tells two rules apart: passing on the remaining 19.9
  // would leave 80.1 health after the first hit instead of 100.
  vehicle->armor = 0.1f;
  Hit("Wall", {40, 0, 0});  // loss 20
  EXPECT_FLOAT_EQ(vehicle->armor, 0.0f) << "the armor takes the whole loss";
  EXPECT_FLOAT_EQ(vehicle->hp, 100.0f) << "what the armor cannot absorb is not passed on";
  Hit("Wall", {40, 0, 0});
  EXPECT_FLOAT_EQ(vehicle->hp, 80.0f);
  Hit("Wall", {4.99f, 0, 0});
  Hit("Wall", {0, -40, 0}, {0, 1, 0});
  EXPECT_FLOAT_EQ(vehicle->hp, 80.0f) << "below the threshold and along the up axis: no harm";
}

// The damage report listens where collisions hurt: with a listener the armor and health move
// exactly as without one, and what it hears is what they lost.
TEST_F(PlayerVehicle, TheDamageHookReportsCollisionLossesWithoutChangingThem) {
  std::vector<std::tuple<std::string, float, float>> heard;
  Connection c = DamageHooks::OnVehicleHurt.Add(
      [&heard](const std::string& source, float health, float armor) { heard.emplace_back(source, health, armor); });
  vehicle->armor = 0.1f;
  Hit("Wall", {40, 0, 0});  // loss 20, the armor holds only 0.1 of it
  Hit("Wall", {40, 0, 0});
  Hit("Wall", {4.99f, 0, 0});
  EXPECT_FLOAT_EQ(vehicle->armor, 0.0f);
  EXPECT_FLOAT_EQ(vehicle->hp, 80.0f) << "the same numbers as without a listener";
  // The next hit would cost 20 with only 5 health left, which gives the third entry its 5. The
  // 4.99 contact above must not add an entry of its own.
  vehicle->hp = 5.0f;
  Hit("Wall", {40, 0, 0});
  EXPECT_TRUE(vehicle->died);
  Hit("Wall", {40, 0, 0});
  // The listener holds a reference to the local vector, so it has to be removed before that vector
  // goes out of scope.
  DamageHooks::OnVehicleHurt.Remove(c);
  using H = std::tuple<std::string, float, float>;
  EXPECT_EQ(heard, (std::vector<H>{H{"Collisions", 0.0f, 0.1f}, H{"Collisions", 20.0f, 0.0f}, H{"Collisions", 5.0f, 0.0f}}))
      << "what was lost, capped at what was left, and nothing after the wreck";
}

TEST_F(PlayerVehicle, OnlyLayersOfTheMaskHurt) {
  Hit("Ghost", {40, 0, 0});
  EXPECT_FLOAT_EQ(vehicle->armor, 10.0f);
  // This replaces the default mask instead of adding to it: Wall stops hurting and Ghost starts.
  vehicle->takeDamageFromLayer = LayerMask::Only(5);
  Hit("Wall", {40, 0, 0});
  EXPECT_FLOAT_EQ(vehicle->armor, 10.0f);
  Hit("Ghost", {40, 0, 0});
  EXPECT_FLOAT_EQ(vehicle->armor, 0.0f);
}

TEST_F(PlayerVehicle, CollisionsDestroyTheVehicleOnceThroughItsHealth) {
  vehicle->armor = 0.0f;
  // At 20 per hit the fifth contact uses up the 100 health; the other seven land on a wreck and
  // must not finish the game again.
  for (int i = 0; i < 12; ++i) Hit("Wall", {40, 0, 0});
  EXPECT_TRUE(vehicle->died);
  EXPECT_EQ(Finishes(), 1);
}

TEST_F(PlayerVehicle, TheLayerMaskIsAuthoredAsBitsOrLayerNames) {
  content.Write("templates/Masked.json", R"({"format":1,"node":{"name":"Masked","components":[
      {"type":"TQ_PlayerManager","takeDamageFromLayer":6}]}})");
  Node* masked = Resources::Template("Masked");
  ASSERT_NE(masked, nullptr);
  // 6 is binary 110, so the number is the mask itself, with layers 1 and 2 set, and not a layer
  // index.
  EXPECT_EQ(masked->Get<TQ_PlayerManager>()->takeDamageFromLayer.value, 6u);
  content.Write("templates/Named.json", R"({"format":1,"node":{"name":"Named","components":[
      {"type":"TQ_PlayerManager","takeDamageFromLayer":["Default"]}]}})");
  Node* named = Resources::Template("Named");
  ASSERT_NE(named, nullptr);
  // The name stands for layer 0, whose bit is 1 << 0 = 1.
  EXPECT_EQ(named->Get<TQ_PlayerManager>()->takeDamageFromLayer.value, 1u);
  content.Write("templates/Bad.json", R"({"format":1,"node":{"name":"Bad","components":[
      {"type":"TQ_PlayerManager","takeDamageFromLayer":["Nowhere"]}]}})");
  // One unknown name rejects the whole template instead of yielding a partial mask, and the log
  // gives the file and the JSON path of the bad value.
  EXPECT_EQ(Resources::Template("Bad"), nullptr);
  EXPECT_TRUE(Log::Contains("templates/Bad.json: /node/components/0/takeDamageFromLayer: unknown layer 'Nowhere'; "
                            "expected a layer name of physics/layers.json"));
}

}  // namespace
}  // namespace rr::test
