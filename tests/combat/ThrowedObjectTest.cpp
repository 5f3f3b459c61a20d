/*
 * Throws a templated rock through a physics scene and checks its flight, what it ignores, what it
 * hurts and what it leaves behind. The fixture builds the template once per test, Throw
 * instantiates it and sets the damage, and Vehicle provides a target with its collider on a child
 * node. Frames advance at 60 per second, so distances and lifetimes follow from frame counts.
 * Rocks and trails are watched through handles, which turn false once the object is gone.
 */
#include "platform/engine/Json.h"

#include "CombatPhysicsFixture.h"
#include "core/DamageHooks.h"
#include "combat/TQ_ThrowedObject.h"
#include "platform/engine/Handle.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystemComponent.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr::test {
namespace {

// Counts trigger touches on its node, to show a contact happened and was ignored.
class TouchCounter : public Component {
 public:
  int enters = 0;
  void TriggerEnter(const TriggerContact&) override { ++enters; }
};

struct ThrowedObject : CombatPhysics {
  // Built outside the scene and kept alive by this pointer; the rocks that fly are instances of
  // it.
  std::shared_ptr<Node> rockTemplate = Node::Make("ThrownRock");

  ThrowedObject() {
    // The template as the enemy finds it: a kinematic body with a trigger, and a dust trail.
    Node& rock = *rockTemplate;
    rock.SetLayer(Layer("Projectile"));
    RigidBody& body = rock.Add<RigidBody>();
    body.isKinematic = true;
    body.useGravity = false;
    SphereCollider& sphere = rock.Add<SphereCollider>();
    sphere.radius = 0.3f;
    sphere.isTrigger = true;
    auto trail = Node::Make("Trail");
    // The offset and the half scale are deliberately not neutral, so a later test can tell whether
    // detaching the trail kept them.
    trail->SetLocalPosition({0.0f, 0.0f, -0.4f});
    trail->SetLocalScale(glm::vec3(0.5f));
    auto& dust = trail->Add<ParticleSystemComponent>();
    dust.lifetime = {0.5f, 1.5f};
    trail->SetParent(&rock, false);
    auto& thrown = rock.Add<TQ_ThrowedObject>();
    thrown.particle = &dust;
  }

  // Yaw 0 flies along +z and yaw 90 along +x. The damage is set after instantiating and before the
  // first frame, so it replaces the template's value in time for a hit.
  TQ_ThrowedObject& Throw(glm::vec3 from, float yawDegrees, float damage = 5.0f) {
    Node& rock = engine.Instantiate(*rockTemplate, Pose{from, glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0))});
    auto* thrown = rock.Get<TQ_ThrowedObject>();
    thrown->damage = damage;  // as the throwing enemy does
    return *thrown;
  }

  // A vehicle whose collider sits on a child node, as on a real chassis.
  TQ_PlayerManager& Vehicle(glm::vec3 at) {
    Node& car = engine.CreateNode("Car");
    // The node stays inactive until body, state and child collider are in place, so they come to
    // life together.
    car.SetActive(false);
    car.SetLayer(Layer("Player"));
    car.SetPosition(at);
    car.Add<RigidBody>().useGravity = false;
    auto& state = car.Add<TQ_PlayerManager>();
    Node& chassis = engine.CreateNode("Chassis", &car);
    chassis.Add<BoxCollider>().size = {2.0f, 1.0f, 4.0f};
    car.SetActive(true);
    return state;
  }
};

TEST_F(ThrowedObject, FliesStraightAlongItsFacing) {
  Handle<Node> rock = &Throw({0.0f, 1.0f, 0.0f}, 90.0f).GetNode();
  // One second at the default speed of 10 gives 10 m along +x, and the unchanged height shows that
  // gravity plays no part.
  Frames(60);
  ASSERT_TRUE(rock);
  EXPECT_NEAR(rock->Position().x, 10.0f, 1e-3f);
  EXPECT_NEAR(rock->Position().y, 1.0f, 1e-5f);
  EXPECT_NEAR(rock->Position().z, 0.0f, 1e-4f);
}

TEST_F(ThrowedObject, PassesThroughEnemiesAndPropsAndGoesAfterItsLifeTime) {
  Node& enemy = engine.CreateNode("Zombie");
  enemy.SetActive(false);
  enemy.SetLayer(Layer("Enemy"));
  enemy.SetPosition({0.0f, 1.0f, 6.0f});
  enemy.Add<RigidBody>().isKinematic = true;
  enemy.Add<CapsuleCollider>();
  // Without this count, a rock that missed the enemy altogether would pass the test as well.
  auto& touches = enemy.Add<TouchCounter>();
  enemy.SetActive(true);
  Node& prop = Box("Crate", {0.0f, 1.0f, 12.0f});
  prop.Get<RigidBody>()->SetKinematic(true);

  Handle<Node> rock = &Throw({0.0f, 1.0f, 0.0f}, 0.0f).GetNode();
  // By 2.9 s the rock has covered about 29 m, well past the crate at 12 m, and is still within its
  // 3 s life.
  Frames(174);  // 2.9 s
  ASSERT_TRUE(rock) << "not stopped by the enemy or the crate";
  EXPECT_GE(touches.enters, 1) << "it did meet the enemy";
  EXPECT_GT(rock->Position().z, 25.0f) << "and flew on";
  Frames(6);  // 3.0 s
  EXPECT_FALSE(rock) << "removed lifeTime seconds after it was thrown";
}

// The run report listens (DamageHooks): it hears the one hit as a thrown object's, and the
// numbers below are the same as without a listener.
TEST_F(ThrowedObject, HurtsTheVehicleOnceThenGoesAndLeavesItsTrailBehind) {
  std::vector<std::pair<std::string, float>> heard;
  Connection listener = DamageHooks::OnVehicleHurt.Add(
      [&heard](const std::string& source, float health, float armor) { heard.emplace_back(source, health + armor); });
  TQ_PlayerManager& car = Vehicle({0.0f, 1.0f, 5.0f});
  TQ_ThrowedObject& thrown = Throw({0.0f, 1.0f, 0.0f}, 0.0f, 12.0f);
  Handle<Node> rock = &thrown.GetNode();
  Handle<ParticleSystemComponent> dust = thrown.particle;
  // The raw pointer is used only after the handle has shown that the trail still exists.
  Node* trail = &dust->GetNode();
  const glm::vec3 trailLocal = trail->LocalPosition();

  // Stops on the very frame the rock goes, so the trail is examined before its particles have had
  // time to die out.
  for (int i = 0; i < 60 && rock; ++i) Frames(1);
  ASSERT_FALSE(rock) << "removed at once on touching the vehicle";
  // 50 - 12 = 38; a second touch would have left 26.
  EXPECT_FLOAT_EQ(car.hp, 38.0f) << "hurt once";
  EXPECT_FLOAT_EQ(car.armor, 50.0f) << "armor untouched";
  DamageHooks::OnVehicleHurt.Remove(listener);
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, float>>{{DamageHooks::kThrown, 12.0f}}));

  ASSERT_TRUE(dust) << "the trail outlives the object";
  EXPECT_EQ(trail->Parent(), nullptr);
  EXPECT_EQ(trail->Position(), trailLocal) << "its local values now count as world values";
  EXPECT_EQ(trail->LocalScale(), glm::vec3(0.5f));
  EXPECT_FALSE(dust->emission);
  // 100 frames are about 1.67 s, longer than the 1.5 s maximum set in the template.
  Frames(100);  // past the longest particle life
  EXPECT_FALSE(dust) << "the detached trail goes once its particles are gone";
}

TEST_F(ThrowedObject, WithoutATrailItStillHitsAndGoes) {
  // Cleared on the template, so the rock thrown below starts with no trail. Default damage takes
  // hp from 50 to 45, and one second is too short for lifeTime to have removed the rock.
  rockTemplate->Get<TQ_ThrowedObject>()->particle.Reset();
  TQ_PlayerManager& car = Vehicle({0.0f, 1.0f, 3.0f});
  Handle<Node> rock = &Throw({0.0f, 1.0f, 0.0f}, 0.0f).GetNode();
  Frames(60);
  EXPECT_FALSE(rock);
  EXPECT_FLOAT_EQ(car.hp, 45.0f);
}

// Pins the order of the registered fields as well as their names and numeric defaults.
TEST_F(ThrowedObject, FieldsAndDefaultsAreRegistered) {
  const TypeInfo& t = TQ_ThrowedObject::StaticType();
  ASSERT_EQ(t.fields.size(), 4u);
  EXPECT_EQ(t.fields[0].name, "speed");
  EXPECT_EQ(t.fields[0].DefaultValue(), 10.0);
  EXPECT_EQ(t.fields[1].name, "lifeTime");
  EXPECT_EQ(t.fields[1].DefaultValue(), 3.0);
  EXPECT_EQ(t.fields[2].name, "damage");
  EXPECT_EQ(t.fields[2].DefaultValue(), 5.0);
  EXPECT_EQ(t.fields[3].name, "particle");
}

}  // namespace
}  // namespace rr::test
