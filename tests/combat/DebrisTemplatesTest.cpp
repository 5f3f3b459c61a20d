// The authored debris templates, loaded from the game's content, behave as their components say.
#include <gtest/gtest.h>

#include "combat/TQ_FireLight.h"
#include "combat/TQ_Fragments.h"
#include "combat/TQ_ThrowedObject.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/LightComponent.h"
#include "platform/render/ParticleSystemComponent.h"

namespace rr::test {
namespace {

// Puts the game's templates into a level with physics and a ground slab. The slab is 1 m thick and
// centred at y = -0.5, so its top lies at y = 0, where the stack and the barrel are placed.
struct DebrisTemplates : ::testing::Test {
  Engine engine;
  PhysicsSystem& physics = PhysicsSystem::Install(engine);

  DebrisTemplates() {
    engine.OpenScene("Level");
    Node& ground = engine.CreateNode("Ground");
    ground.SetLayer(physics.LayerIndex("Terrain"));
    ground.SetPosition({0.0f, -0.5f, 0.0f});
    auto& box = ground.Add<BoxCollider>();
    box.size = {100.0f, 1.0f, 100.0f};
    box.Refresh();
  }
  Node& Spawn(const std::string& name, glm::vec3 at) {
    Node* t = Resources::Template(name);
    EXPECT_NE(t, nullptr) << name;
    return engine.Instantiate(*t, Pose{at});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60.0f);
  }
};

TEST_F(DebrisTemplates, ThrownRockCarriesItsTrailAndFliesAsAuthored) {
  Node& rock = Spawn("ThrownRock", {0.0f, 1.5f, 0.0f});
  auto* thrown = rock.Get<TQ_ThrowedObject>();
  ASSERT_NE(thrown, nullptr);
  ASSERT_TRUE(thrown->particle);
  // The template's reference to its trail must point into the new copy after instantiation, not
  // back into the template.
  EXPECT_EQ(&thrown->particle->GetNode(), rock.Find("Trail")) << "the copy's own trail";
  EXPECT_EQ(rock.Layer(), physics.LayerIndex("Projectile"));
  // The handle turns empty when the node is destroyed, so it can still be asked after the rock is
  // gone, when the plain reference must not be used.
  Handle<Node> alive = &rock;
  // 30 frames are half a second, so 5 m along z means a speed of 10 m/s.
  Frames(30);
  ASSERT_TRUE(alive);
  EXPECT_NEAR(rock.Position().z, 5.0f, 1e-3f);
  EXPECT_NEAR(rock.Position().y, 1.5f, 1e-5f) << "no gravity on a thrown rock";
  Frames(150);
  EXPECT_FALSE(alive);
}

TEST_F(DebrisTemplates, FragmentStackStandsFrozenAndOnlyTheStruckPieceComesLoose) {
  Node& stack = Spawn("FragmentStack", {0.0f, 0.0f, 0.0f});
  // The order of the pieces matters: further down, index 1 is taken as the struck piece of the
  // bottom row and index 5 as the top one.
  std::vector<TQ_Fragments*> pieces = stack.FindAllInChildren<TQ_Fragments>();
  ASSERT_EQ(pieces.size(), 6u);
  std::vector<glm::vec3> start;
  for (auto* p : pieces) start.push_back(p->GetNode().Position());
  // After a full second the positions must match exactly, with no tolerance, because a frozen
  // piece does not even settle.
  Frames(60);
  for (size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_FALSE(pieces[i]->Freed());
    EXPECT_EQ(pieces[i]->GetNode().Position(), start[i]) << "the stack holds itself up";
  }

  // A heavy box slides into the middle of the bottom row.
  Node& car = engine.CreateNode("Car");
  // With gravity off the box keeps its height, its underside 0.1 m above the ground. Its front
  // starts at z = -3 and covers up to 8 m in the second that follows, enough to run into the stack
  // at z = 0.
  car.SetPosition({0.0f, 0.5f, -4.0f});
  auto& body = car.Add<RigidBody>();
  body.mass = 1000.0f;
  body.useGravity = false;
  car.Add<BoxCollider>().size = {0.8f, 0.8f, 2.0f};
  body.SetVelocity({0.0f, 0.0f, 8.0f});
  Frames(60);
  int freed = 0;
  for (auto* p : pieces) freed += p->Freed() ? 1 : 0;
  EXPECT_GE(freed, 1);
  EXPECT_TRUE(pieces[1]->Freed()) << "the struck piece";
  // Being touched by another piece must not free a piece, or one hit would bring down the whole
  // stack.
  EXPECT_FALSE(pieces[5]->Freed()) << "the top piece was not touched by anything but pieces";
}

TEST_F(DebrisTemplates, FireBarrelFlickers) {
  Node& barrel = Spawn("FireBarrel", {3.0f, 0.0f, 0.0f});
  Node* light = barrel.Find("FireLight");
  ASSERT_NE(light, nullptr);
  auto* fire = light->Get<TQ_FireLight>();
  ASSERT_NE(fire, nullptr);
  Frames(2);
  LightComponent* lamp = light->Get<LightComponent>();
  // The flicker has to drive the lamp on its own node, since that is the one whose intensity is
  // sampled below.
  ASSERT_EQ(fire->m_Light.Get(), lamp);
  // The noise can lie flat for a while along the line the flicker reads it on: watch for seconds.
  float lowest = 2.0f, highest = 0.0f;
  // 300 frames are five seconds. Only the spread between the lowest and highest intensity is
  // checked, not the value in a given frame.
  for (int i = 0; i < 300; ++i) {
    Frames(1);
    lowest = std::min(lowest, lamp->intensity);
    highest = std::max(highest, lamp->intensity);
  }
  EXPECT_GT(highest - lowest, 0.2f);
  // The height gets a wide tolerance of half a metre around y = 1, so the light need not stand
  // perfectly still.
  EXPECT_NEAR(light->Position().y, 1.0f, 0.5f);
}

}  // namespace
}  // namespace rr::test
