/*
 * Tests an enemy's whole behaviour against a vehicle: finding it, walking, turning, attacking,
 * throwing, being hit and dying. Tests create enemies in a shared combat scene, place the vehicle,
 * and advance by frames or seconds. The first frame only lets an enemy take the vehicle and the
 * second is the first on which it acts, so many tests run two frames before they look. The enemy's
 * flags, the messages and sounds it sent, and the vehicle's health show the outcome.
 */
#include <gtest/gtest.h>

#include "core/DamageHooks.h"
#include "combat/CombatFixture.h"
#include "combat/TQ_ThrowedObject.h"
#include "platform/ui/Slider.h"
#include "support/TempContent.h"
#include "platform/physics/Contact.h"

namespace rr::test {
namespace {

using Enemies = CombatScene;

// The vehicle stands still for these tests unless a test moves it.
void PlaceVehicle(TQ_PlayerManager& v, glm::vec3 at) { v.GetNode().SetPosition(at); }

// Shows what the floating number popup is asked to display.
class CombatPopup : public Component {
  RR_TYPE(CombatPopup)
 public:
  // Static, so amounts from every popup instance land in one list that outlives the nodes; a test
  // clears it before use.
  static inline std::vector<int> shown;
  void Display(int amount) { shown.push_back(amount); }
};
// Registers Display under its name, so an enemy can reach it without knowing this type.
void CombatPopup::Describe(TypeBuilder<CombatPopup>& t) { t.Operation("Display", &CombatPopup::Display); }
RR_REGISTER(CombatPopup)

TEST_F(Enemies, DamageShowsAPopupAtTheEnemyAndTheHealthBarFollowsHp) {
  TempContent content;
  // Written before the enemy is made, because the enemy instantiates its health bar on creation
  // from the template named here.
  content.Write("assets/TQ_Settings.json",
                R"({"format": 1, "type": "TQ_Settings", "hpCanvas": "template:Bar", "pointsCanvas": "template:Popup"})");
  content.Write("templates/Bar.json",
                R"({"format": 1, "node": {"name": "Bar", "position": [0, 2, 0],
                    "children": [{"name": "Fill", "components": [{"type": "Slider"}]}]}})");
  content.Write("templates/Popup.json",
                R"({"format": 1, "node": {"name": "Popup", "components": [{"type": "CombatPopup"}]}})");
  CombatPopup::shown.clear();
  TQ_Enemy& e = Enemy({4, 0, 7});
  auto* bar = dynamic_cast<Slider*>(e.hpSlider.Get());
  ASSERT_NE(bar, nullptr) << "the bar is instantiated under the enemy when it is created";
  EXPECT_TRUE(bar->GetNode().IsDescendantOf(e.GetNode()));
  // The bar template sits at (0, 2, 0) and the enemy at (4, 0, 7), which adds up to (4, 2, 7).
  EXPECT_EQ(bar->GetNode().Parent()->Position(), glm::vec3(4, 2, 7)) << "the bar's own pose counts from the enemy";
  EXPECT_FLOAT_EQ(bar->MaxValue(), 100.0f);
  EXPECT_FLOAT_EQ(bar->Value(), 100.0f);
  e.Damage(12.6f);
  EXPECT_EQ(CombatPopup::shown, std::vector<int>{12}) << "a real becomes a whole number by truncation";
  EXPECT_FLOAT_EQ(bar->Value(), 87.4f);
  CombatPopup* popup = engine.FindFirst<CombatPopup>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetNode().Position(), glm::vec3(4, 0, 7));
  EXPECT_EQ(popup->GetNode().Parent(), nullptr);
  // 87.4 - 200 leaves -112.6, and the slider stops at its lower end of 0.
  e.Damage(200.0f);
  EXPECT_FLOAT_EQ(e.hp, -112.6f) << "hp may go below 0; the bar shows it within its range";
  EXPECT_FLOAT_EQ(bar->Value(), 0.0f);
  EXPECT_EQ(CombatPopup::shown, (std::vector<int>{12, 200, 10})) << "the dying enemy's points pop up at the vehicle";
  e.Damage(5.0f);
  EXPECT_EQ(CombatPopup::shown.size(), 3u) << "no popup once dead";
  EXPECT_FALSE(Log::Contains("TQ_Enemy: no layer is named 'Enemy'; name it in content/physics/layers.json or fix TQ_Settings.enemyLayer"));
}

TEST_F(Enemies, IdleUntilTheVehicleIsKnownThenWalkingMessageBeforeTheFirstStep) {
  TQ_Enemy& e = Enemy();
  e.moveSpeed = 5.0f;
  PlaceVehicle(*vehicle, {0, 0, 50});
  Frames(1);  // learns the vehicle, does nothing else
  EXPECT_EQ(e.playerVehicle.Get(), vehicle);
  EXPECT_TRUE(Messages(e).got.empty());
  EXPECT_FLOAT_EQ(e.GetNode().Position().z, 0.0f);
  Frames(1);
  EXPECT_EQ(Messages(e).got, std::vector<std::string>{"walking"});
  // One step of 5 m/s over one frame; the frame before it moved nothing.
  EXPECT_NEAR(e.GetNode().Position().z, 5.0f * kDt, 1e-5f);
  Frames(10);
  EXPECT_EQ(Messages(e).got.size(), 1u) << "no walking message on consecutive walking frames";
  // Eleven steps have been taken by now, but the last distance was measured before the eleventh,
  // so only ten count.
  EXPECT_NEAR(e.distance, 50.0f - 10 * 5.0f * kDt, 1e-3f) << "measured before this frame's step";
}

TEST_F(Enemies, ReachIsLessThanOrEqualToAttackDistance) {
  struct Case {
    float gap;
    bool attacks;
  };
  // The reach is 3: a gap of exactly 3 attacks and 3.001 does not.
  for (Case c : {Case{3.0f, true}, Case{3.001f, false}, Case{0.5f, true}}) {
    TQ_Enemy& e = Enemy({100, 0, 0});
    PlaceVehicle(*vehicle, {100, 0, c.gap});
    Frames(2);
    EXPECT_EQ(e.canAttack, c.attacks) << "gap " << c.gap;
    EXPECT_EQ(e.onAttackNow, c.attacks) << "gap " << c.gap;
    // The vehicle stays for the next case, so the old enemy has to go; the extra frame lets the
    // removal take effect.
    engine.Destroy(e.GetNode());
    Frames(1);
  }
}

TEST_F(Enemies, AStrikeLandsAtHalfTheCycleWithRandomizedDamageAndTheCycleRunsOut) {
  TQ_Enemy& e = Enemy();
  PlaceVehicle(*vehicle, {0, 0, 2});
  Frames(2);
  ASSERT_TRUE(e.onAttackNow);
  EXPECT_EQ(Messages(e).got.back(), "attacking");
  EXPECT_EQ(Sounds(e, "click"), 1);
  // The cycle lasts one second, so the blow is due at 0.5 s. The health is read on both sides of
  // it, at 0.45 and 0.55 s.
  Seconds(0.45f);
  EXPECT_FLOAT_EQ(vehicle->hp, 50.0f);
  Seconds(0.1f);
  // A blow takes 8 to 10 from a health of 50.
  EXPECT_GE(vehicle->hp, 40.0f);
  EXPECT_LE(vehicle->hp, 42.0f);
  EXPECT_TRUE(e.onAttackNow);
  EXPECT_FALSE(e.canMove);
  Seconds(0.5f);
  auto& got = Messages(e).got;
  EXPECT_EQ(std::count(got.begin(), got.end(), "attacking"), 2) << "one cycle ran out, the next began";
}

// The damage report hears an enemy's blow under its kind, with the health it took.
TEST_F(Enemies, TheDamageHookHearsABlowUnderTheKindsNameAndChangesNothing) {
  TQ_Enemy& e = Enemy();
  std::string source;
  float heard = 0.0f;
  // The listener writes to locals of this test by reference, so it has to be removed before they
  // go out of scope.
  Connection c = DamageHooks::OnVehicleHurt.Add([&](const std::string& s, float health, float) {
    source = s;
    heard += health;
  });
  PlaceVehicle(*vehicle, {0, 0, 2});
  Frames(2);
  // Long enough for one blow and too short for a second, so the health heard equals the health
  // lost.
  Seconds(0.55f);
  DamageHooks::OnVehicleHurt.Remove(c);
  EXPECT_GE(vehicle->hp, 40.0f) << "the blow is the same with a listener";
  EXPECT_LE(vehicle->hp, 42.0f);
  EXPECT_EQ(source, e.enemyName);
  EXPECT_FLOAT_EQ(heard, 50.0f - vehicle->hp);
}

TEST_F(Enemies, AHitBeforeHalfTimeCancelsTheBlowAndAfterItDoesNot) {
  struct Case {
    float hitAt;
    bool blowLands;
  };
  // Half-time is 0.5 s: a hit at 0.25 s comes before the blow and cancels it, one at 0.75 s comes
  // after it has landed.
  for (Case c : {Case{0.25f, false}, Case{0.75f, true}}) {
    vehicle->hp = 50.0f;
    TQ_Enemy& e = Enemy({100, 0, 0});
    PlaceVehicle(*vehicle, {100, 0, 2});
    Frames(2);
    ASSERT_TRUE(e.onAttackNow);
    Seconds(c.hitAt);
    e.Damage(1.0f);
    EXPECT_TRUE(e.onHitNow);
    EXPECT_FALSE(e.canRotate);
    // Runs past the end of the one-second cycle while the enemy is still stunned, so the old
    // attack has ended and no new one has begun.
    Seconds(1.0f);
    EXPECT_EQ(vehicle->hp < 50.0f, c.blowLands) << "hit at " << c.hitAt;
    EXPECT_FALSE(e.onAttackNow) << "the attack still runs its full cycle";
    engine.Destroy(e.GetNode());
    Frames(1);
  }
}

TEST_F(Enemies, AVehicleThatLeftTheReachByHalfTimeIsNotHit) {
  TQ_Enemy& e = Enemy();
  PlaceVehicle(*vehicle, {0, 0, 2});
  Frames(2);
  ASSERT_TRUE(e.onAttackNow);
  // The attack has already started, so this shows that the reach is measured again when the blow
  // is due.
  PlaceVehicle(*vehicle, {0, 0, 20});
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(vehicle->hp, 50.0f);
}

TEST_F(Enemies, AThrowerThrowsOnlyWithinReachAndTheObjectCarriesTheAttacksDamage) {
  // The template is not part of the scene, so the search for flying objects below counts thrown
  // copies only. It lives outside the loop because the enemies of both cases point at it.
  std::shared_ptr<Node> rock = Node::Make("Rock");
  auto& thrownTemplate = rock->Add<TQ_ThrowedObject>();
  // Without speed the thrown object stays where it was released, so its position can be compared
  // with the hand's.
  thrownTemplate.speed = 0.0f;
  struct Case {
    float gap;
    bool throws;
  };
  for (Case c : {Case{2.5f, true}, Case{2.5f, false}}) {
    TQ_Enemy& e = Enemy({100, 0, 0});
    e.canThrowObjects = true;
    e.throwObject = &thrownTemplate;
    Node& hand = engine.CreateNode("Hand", &e.GetNode());
    hand.SetLocalPosition({0, 1.5f, 0.5f});
    e.throwLocation = &hand;
    PlaceVehicle(*vehicle, {100, 0, c.gap});
    Frames(2);
    ASSERT_TRUE(e.onAttackNow);
    if (!c.throws) PlaceVehicle(*vehicle, {100, 0, 30});  // gone before the half-time
    Seconds(0.55f);
    std::vector<TQ_ThrowedObject*> flying = engine.FindAll<TQ_ThrowedObject>();
    ASSERT_EQ(flying.size(), c.throws ? 1u : 0u);
    if (c.throws) {
      EXPECT_GE(flying[0]->damage, 8.0f);
      EXPECT_LE(flying[0]->damage, 10.0f);
      // The enemy stands at (100, 0, 0) and the hand is offset by (0, 1.5, 0.5), which gives this
      // point.
      EXPECT_NEAR(glm::distance(flying[0]->GetNode().Position(), glm::vec3(100, 1.5f, 0.5f)), 0.0f, 1e-4f);
      engine.Destroy(flying[0]->GetNode());
    }
    EXPECT_FLOAT_EQ(vehicle->hp, 50.0f) << "a thrower never strikes";
    engine.Destroy(e.GetNode());
    Frames(1);
  }
}

TEST_F(Enemies, AHitStunsForStandUpRateThenThreeSecondsGettingUp) {
  TQ_Enemy& e = Enemy();
  PlaceVehicle(*vehicle, {0, 0, 50});
  Frames(2);
  Messages(e).got.clear();
  e.Damage(10.0f);
  EXPECT_EQ(Messages(e).got, std::vector<std::string>{"hit"});
  EXPECT_EQ(Sounds(e, "hit"), 1);
  e.Damage(5.0f);  // during the reaction: costs health, does not restart it
  EXPECT_FLOAT_EQ(e.hp, 85.0f);
  EXPECT_EQ(Sounds(e, "hit"), 1);
  // The checks bracket two waits: the standing-up message comes between 2.9 and 3.1 s after the
  // hit, and the stun ends between 6.0 and 6.2 s. The second hit would have shifted these times
  // had it restarted the reaction.
  Seconds(2.9f);
  EXPECT_EQ(Messages(e).got.size(), 1u);
  Seconds(0.2f);
  EXPECT_EQ(Messages(e).got.back(), "standing up");
  EXPECT_TRUE(e.onHitNow);
  Seconds(2.9f);
  EXPECT_TRUE(e.onHitNow);
  EXPECT_FALSE(e.canMove);
  Seconds(0.2f);
  EXPECT_FALSE(e.onHitNow);
  EXPECT_TRUE(e.canRotate);
  Frames(1);
  EXPECT_EQ(Messages(e).got.back(), "walking") << "walking again after the stun";
}

TEST_F(Enemies, AKillingBlowSendsOnHitBeforeDyingAndReportsTheKillOnce) {
  auto& waves = engine.CreateNode("Waves").Add<TQ_WaveManager>();
  // More than the single kill made here, so the wave's total is not reached and the counters can
  // be read on their own.
  waves.totalEnemies = 2;
  TQ_Enemy& e = Enemy();
  e.points = 25;
  PlaceVehicle(*vehicle, {0, 0, 50});
  Frames(2);
  Messages(e).got.clear();
  e.Damage(100.0f);  // leaves hp exactly 0
  EXPECT_TRUE(e.died);
  EXPECT_EQ(Messages(e).got, (std::vector<std::string>{"hit", "dying"}));
  EXPECT_EQ(Sounds(e, "hit"), 1);
  EXPECT_EQ(Sounds(e, "groan"), 1);
  EXPECT_EQ(waves.killedEnemies, 1);
  EXPECT_EQ(waves.score, 25);
  EXPECT_FLOAT_EQ(vehicle->currentScore, 25.0f);
  e.Damage(50.0f);
  EXPECT_FLOAT_EQ(e.hp, 0.0f) << "a dead enemy ignores damage";
  EXPECT_EQ(waves.killedEnemies, 1);
  EXPECT_FALSE(e.canMove || e.canRotate || e.canAttack || e.onAttackNow || e.onHitNow);
  // The handle does not keep the node alive, so it can be asked after the removal whether the node
  // still exists.
  Handle<Node> body = &e.GetNode();
  Seconds(4.9f);
  EXPECT_TRUE(body.Alive());
  Seconds(0.2f);
  EXPECT_FALSE(body.Alive()) << "removed 5 s after death";
}

TEST_F(Enemies, KilledBeforeItHasTakenTheVehicleStillPaysItsPoints) {
  auto& waves = engine.CreateNode("Waves").Add<TQ_WaveManager>();
  waves.totalEnemies = 2;
  TQ_Enemy& e = Enemy();
  e.points = 30;
  ASSERT_FALSE(e.playerVehicle) << "no frame has run: the enemy has not looked for the vehicle";
  // The kill happens with no vehicle taken yet, so the points must find their way to it by another
  // route than playerVehicle.
  e.Damage(150.0f);
  EXPECT_TRUE(e.died);
  EXPECT_FLOAT_EQ(vehicle->currentScore, 30.0f);
  EXPECT_EQ(waves.killedEnemies, 1);
}

TEST_F(Enemies, ThePopupShowsTheDamageTruncatedWithinTheIntegerRange) {
  TempContent content;
  content.Write("assets/TQ_Settings.json", R"({"format": 1, "type": "TQ_Settings", "pointsCanvas": "template:Popup"})");
  content.Write("templates/Popup.json",
                R"({"format": 1, "node": {"name": "Popup", "components": [{"type": "CombatPopup"}]}})");
  CombatPopup::shown.clear();
  TQ_Enemy& e = Enemy();
  // So much health that none of the amounts can kill; a death would add a popup for the points.
  e.hp = 1e30f;
  // Truncation goes toward zero, so 0.99 shows 0 and -2.7 shows -2. An amount of 3e9 does not fit
  // an int and is held at the nearest limit. The lowest int is written as -2147483647 - 1 because
  // 2147483648 is not an int literal.
  for (float amount : {0.99f, 12.99f, -2.7f, 3e9f, -3e9f}) e.Damage(amount);
  EXPECT_EQ(CombatPopup::shown, (std::vector<int>{0, 12, -2, 2147483647, -2147483647 - 1}));
}

TEST_F(Enemies, KilledDuringTheFirstHalfOfAnAttackDealsNothing) {
  auto& waves = engine.CreateNode("Waves").Add<TQ_WaveManager>();
  waves.totalEnemies = 5;
  TQ_Enemy& e = Enemy();
  PlaceVehicle(*vehicle, {0, 0, 2});
  Frames(2);
  ASSERT_TRUE(e.onAttackNow);
  e.Damage(500.0f);
  // Runs past the moment the blow was due, at 0.5 s into the attack.
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(vehicle->hp, 50.0f);
}

TEST_F(Enemies, APausedGameHoldsWalkingAttacksAndStuns) {
  // Three enemies in different states, since walking, the attack cycle and the stun each keep time
  // and each must stop.
  TQ_Enemy& walker = Enemy({-20, 0, 0});
  walker.moveSpeed = 3.0f;
  TQ_Enemy& striker = Enemy({0, 0, 0});
  TQ_Enemy& stunned = Enemy({20, 0, 0});
  PlaceVehicle(*vehicle, {0, 0, 2});
  Frames(2);
  ASSERT_TRUE(striker.onAttackNow);
  stunned.Damage(1.0f);
  glm::vec3 walkerAt = walker.GetNode().Position();
  glm::quat walkerFacing = walker.GetNode().Rotation();

  Time::SetScale(0.0f);
  // Longer than the attack cycle and the whole stun, so a timer that ignored the scale would have
  // run out.
  Seconds(10.0f);
  EXPECT_EQ(walker.GetNode().Position(), walkerAt);
  EXPECT_EQ(walker.GetNode().Rotation(), walkerFacing);
  EXPECT_FLOAT_EQ(vehicle->hp, 50.0f);
  EXPECT_TRUE(striker.onAttackNow);
  EXPECT_TRUE(stunned.onHitNow);

  Time::SetScale(1.0f);
  // Past half-time of the attack that was held, so its blow now lands.
  Seconds(0.6f);
  EXPECT_LT(vehicle->hp, 50.0f);
  EXPECT_NE(walker.GetNode().Position(), walkerAt);
}

TEST_F(Enemies, TurnsTowardTheVehicleButStaysStillWithinTwoDegrees) {
  struct Case {
    float bearing;  // degrees from the enemy's facing toward +x
    bool turns;
  };
  for (Case c : {Case{1.9f, false}, Case{-1.9f, false}, Case{30.0f, true}, Case{-30.0f, true}}) {
    TQ_Enemy& e = Enemy({0, 0, 0});
    float r = glm::radians(c.bearing);
    // An enemy at rest faces +z, so the sine goes to x and the cosine to z; the same convention
    // gives the angle back through atan2(x, z) below.
    PlaceVehicle(*vehicle, {50 * std::sin(r), 0, 50 * std::cos(r)});
    Frames(2);
    float turned = glm::degrees(std::atan2(e.GetNode().Forward().x, e.GetNode().Forward().z));
    if (c.turns) {
      // Only the second frame turns, so the enemy covers one frame at 100 degrees a second and not
      // the full 30.
      EXPECT_NEAR(turned, (c.bearing > 0 ? 1 : -1) * 100.0f * kDt, 1e-3f) << c.bearing;
    } else {
      EXPECT_FLOAT_EQ(turned, 0.0f) << c.bearing;
    }
    engine.Destroy(e.GetNode());
    Frames(1);
  }
}

// The turn is decided from where the step has just taken the zombie: the vehicle 1.4 degrees off
// its facing before the step lies 2.9 degrees off after it. Under a moved and turned parent too.
TEST_F(Enemies, TurnsFromWhereItsStepLeftItUnderAParentAsAtTheRoot) {
  for (bool parented : {false, true}) {
    Node& horde = engine.CreateNode("Horde");
    horde.SetPosition({10, 0, 0});
    horde.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    TQ_Enemy& e = Enemy({0, 0, 0});
    // No reach, so the enemy keeps walking and turning instead of stopping to attack.
    e.attackDistance = 0.0f;
    e.moveSpeed = 2.0f / kDt;  // one step of 2 along its facing
    Node& zombie = e.GetNode();
    // The false argument keeps the local pose, so the zombie takes the parent's place and rotation
    // and the layout is the same in the parent's frame as at the root.
    if (parented) zombie.SetParent(&horde, false);
    const glm::vec3 start = zombie.Position();
    const glm::vec3 facing = zombie.Forward();
    PlaceVehicle(*vehicle, parented ? horde.TransformPoint({0.1f, 0, 4}) : glm::vec3(0.1f, 0, 4));
    Frames(2);  // the first frame takes the vehicle, the second walks and turns
    EXPECT_NEAR(glm::length(zombie.Position() - start - 2.0f * facing), 0.0f, 1e-4f) << parented;
    // Takes the parent's rotation out again, so one expected angle serves both cases.
    const glm::vec3 f = parented ? glm::inverse(horde.Rotation()) * zombie.Forward() : zombie.Forward();
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 100.0f * kDt, 1e-3f) << parented;
    // Destroying the parent takes the zombie below it along, so only an unparented zombie is
    // destroyed separately.
    engine.Destroy(horde);
    if (!parented) engine.Destroy(zombie);
    Frames(1);
  }
}

// A zombie's usual frame reads its pose and the vehicle's straight from the nodes when both are
// roots and it has nothing to tell its animation; below a parent that leaves them where they are
// it decides alike, frame after frame, while it turns and once it has turned.
TEST_F(Enemies, WalksAndTurnsAlikeAtTheRootAndBelowAStillParent) {
  struct Case {
    bool zombieBelow, vehicleBelow;
  };
  Node& still = engine.CreateNode("Still");
  std::vector<std::pair<glm::vec3, glm::quat>> atTheRoot;
  // The case with both at the root has to come first, because it records the poses that the other
  // two are compared with frame by frame.
  for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
    TQ_Enemy& e = Enemy({0, 0, 0});
    e.attackDistance = 0.0f;
    e.moveSpeed = 3.0f;
    Node& zombie = e.GetNode();
    if (c.zombieBelow) zombie.SetParent(&still);
    PlaceVehicle(*vehicle, {20, 0, 10});
    if (c.vehicleBelow) vehicle->GetNode().SetParent(&still);
    for (int frame = 0; frame < 60; ++frame) {
      Frames(1);
      if (!c.zombieBelow && !c.vehicleBelow) {
        atTheRoot.emplace_back(zombie.Position(), zombie.Rotation());
        continue;
      }
      const auto& [position, rotation] = atTheRoot[static_cast<size_t>(frame)];
      ASSERT_NEAR(glm::distance(zombie.Position(), position), 0.0f, 1e-5f) << c.zombieBelow << c.vehicleBelow << frame;
      // A quaternion and its negation are the same rotation, so the sign of the dot product is
      // dropped.
      ASSERT_NEAR(glm::abs(glm::dot(zombie.Rotation(), rotation)), 1.0f, 1e-6f) << c.zombieBelow << c.vehicleBelow << frame;
    }
    // The vehicle is shared by the cases and has to be a root again before the next one.
    vehicle->GetNode().SetParent(nullptr);
    engine.Destroy(zombie);
    Frames(1);
  }
  // The vehicle lies about 63 degrees off the starting direction, so passing 30 proves that the
  // compared frames contain real turning.
  const glm::vec3 f = atTheRoot.back().second * glm::vec3(0, 0, 1);
  EXPECT_GT(glm::degrees(std::atan2(f.x, f.z)), 30.0f) << "the zombie turned toward the vehicle";
}

TEST_F(Enemies, DoesNotTurnWithTheVehicleOnItsOwnPosition) {
  TQ_Enemy& e = Enemy({0, 0, 0});
  e.attackDistance = 0.0f;
  // The direction to the vehicle has zero length here, so there is nothing to turn toward and the
  // enemy must keep facing +z.
  PlaceVehicle(*vehicle, {0, 0, 0});
  Frames(5);
  EXPECT_FLOAT_EQ(e.GetNode().Forward().z, 1.0f);
}

TEST_F(Enemies, VehicleContactHurtsFromTwentyKilometresAnHour) {
  // The contact names a child of the vehicle, so the enemy has to recognise the vehicle from one
  // of its parts.
  Node& bumper = engine.CreateNode("Bumper", &vehicle->GetNode());
  struct Case {
    float speed;
    float hpAfter;
  };
  // From 20 km/h on, the damage equals the speed: 20 leaves 80 of 100, 50 leaves 50 and 100 kills,
  // while 19.9 costs nothing.
  for (Case c : {Case{20.0f, 80.0f}, Case{19.9f, 100.0f}, Case{50.0f, 50.0f}, Case{100.0f, 0.0f}}) {
    TQ_Enemy& e = Enemy();
    vehicle->speed = c.speed;
    Contact contact;
    contact.otherNode = &bumper;
    e.ContactBegin(contact);
    EXPECT_FLOAT_EQ(e.hp, c.hpAfter) << c.speed << " km/h";
    EXPECT_EQ(e.died, c.hpAfter <= 0.0f);
    engine.Destroy(e.GetNode());
    Frames(1);
  }
  TQ_Enemy& e = Enemy();
  Node& rock = engine.CreateNode("Rock");
  Contact notAVehicle;
  notAVehicle.otherNode = &rock;
  e.ContactBegin(notAVehicle);
  EXPECT_FLOAT_EQ(e.hp, 100.0f);
}

}  // namespace
}  // namespace rr::test
