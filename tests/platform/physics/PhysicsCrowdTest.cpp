// Crowd bodies in the world: kept apart by the crowd pass, met by everything else through Bullet.
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>

namespace rr {
namespace {

constexpr int kEnemy = 3;
constexpr int kPlayer = 2;

PhysicsLayers CrowdLayers(bool crowd = true) {
  PhysicsLayers layers;
  layers.SetName(kPlayer, "Player");
  layers.SetName(kEnemy, "Enemy");
  if (crowd) layers.SetCrowdPair(kEnemy, kEnemy, true);
  return layers;
}

// A world with a ground slab whose top is at y = 0 and walkers: capsules of radius 0.4 and height
// 1.9, rotation frozen, as the shipped zombies are.
struct PhysicsCrowdTest : ::testing::Test {
  PhysicsWorld world{PhysicsSettings{}, CrowdLayers()};

  PhysicsCrowdTest() { AddGround(world); }

  static void AddGround(PhysicsWorld& w) {
    ColliderDesc g;
    g.halfExtents = {100.0f, 0.5f, 100.0f};
    g.local.position = {0.0f, -0.5f, 0.0f};
    w.AddCollider(g);
  }

  static BodyId Walker(PhysicsWorld& w, glm::vec3 at, int layer = kEnemy) {
    BodyDesc d;
    d.mass = 70.0f;
    d.drag = 1.0f;
    d.freezeRotation = glm::bvec3(true);
    d.layer = layer;
    d.pose.position = at;
    BodyId b = w.CreateBody(d);
    ColliderDesc c;
    c.kind = ShapeKind::Capsule;
    c.radius = 0.4f;
    c.height = 1.9f;
    c.local.position = {0.0f, 0.95f, 0.0f};
    w.AddCollider(c, b);
    return b;
  }

  float Gap(BodyId a, BodyId b) const {
    glm::vec3 d = world.GetPose(b).position - world.GetPose(a).position;
    return std::hypot(d.x, d.z) - 0.8f;
  }

  // Events between two bodies in the last step.
  int EventsBetween(BodyId a, BodyId b) const {
    int n = 0;
    for (const ContactEvent& e : world.StepEvents())
      n += (e.bodyA == a && e.bodyB == b) || (e.bodyA == b && e.bodyB == a) ? 1 : 0;
    return n;
  }
};

TEST_F(PhysicsCrowdTest, WalkersPushingIntoEachOtherStayApartWithoutContactEvents) {
  // Head on they stop against each other; a little off line they slide round each other.
  for (float offset : {0.0f, 0.2f}) {
    BodyId a = Walker(world, {-1.0f, 0.0f, 0.0f});
    BodyId b = Walker(world, {1.0f, 0.0f, offset});
    float worst = 1.0f;
    for (int step = 0; step < 240; ++step) {
      // Both walk at 2 m/s toward each other, every step, as a zombie does toward the car.
      world.SetVelocity(a, {2.0f, world.GetVelocity(a).y, 0.0f});
      world.SetVelocity(b, {-2.0f, world.GetVelocity(b).y, 0.0f});
      world.Step();
      worst = std::min(worst, Gap(a, b));
      EXPECT_EQ(EventsBetween(a, b), 0);
    }
    EXPECT_GT(worst, -0.05f) << "offset " << offset << ": never into each other by more than a step's walk";
    EXPECT_NEAR(world.GetPose(a).position.y, 0.0f, 0.02f) << "they still stand on the ground";
    if (offset == 0.0f) {
      EXPECT_NEAR(Gap(a, b), 0.0f, 0.05f);
      EXPECT_EQ(world.CrowdContacts(), 1);
      EXPECT_NEAR(world.GetPose(a).position.x, -world.GetPose(b).position.x, 0.02f) << "equal pushes meet in the middle";
    } else {
      EXPECT_GT(world.GetPose(a).position.x, world.GetPose(b).position.x) << "they went round each other";
    }
    world.DestroyBody(a);
    world.DestroyBody(b);
  }
}

TEST(PhysicsCrowdLayers, ACrowdStartedOnTopOfItselfSpreadsOutTheSameWayEveryTime) {
  // Two worlds built and stepped alike, as an instant replay re-runs a level.
  auto run = [](PhysicsWorld& w, std::vector<BodyId>& bodies) {
    PhysicsCrowdTest::AddGround(w);
    for (int i = 0; i < 100; ++i) bodies.push_back(PhysicsCrowdTest::Walker(w, {0.3f * (i % 10), 0.0f, 0.3f * (i / 10)}));
    for (int step = 0; step < 180; ++step) w.Step();
  };
  PhysicsWorld first{PhysicsSettings{}, CrowdLayers()}, second{PhysicsSettings{}, CrowdLayers()};
  std::vector<BodyId> a, b;
  run(first, a);
  run(second, b);
  float worst = 1.0f;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const Pose p = first.GetPose(a[i]);
    EXPECT_EQ(p.position, second.GetPose(b[i]).position) << "body " << i;
    EXPECT_NEAR(p.position.y, 0.0f, 0.05f) << "body " << i << " stands on the ground";
    for (std::size_t j = i + 1; j < a.size(); ++j) {
      glm::vec3 d = first.GetPose(a[j]).position - p.position;
      worst = std::min(worst, std::hypot(d.x, d.z) - 0.8f);
    }
  }
  EXPECT_GT(worst, -0.03f) << "no two walkers overlap by more than 3 cm";
}

TEST_F(PhysicsCrowdTest, AHeavyBodyShovesWalkersThroughBulletAndReportsTheContact) {
  BodyId zombie = Walker(world, {0.0f, 0.0f, 0.0f});
  BodyId behind = Walker(world, {0.0f, 0.0f, 0.85f});
  BodyDesc d;
  d.mass = 1200.0f;
  d.freezeRotation = glm::bvec3(true);
  d.layer = kPlayer;
  d.pose.position = {0.0f, 0.0f, -3.0f};
  BodyId car = world.CreateBody(d);
  ColliderDesc box;
  box.halfExtents = {0.9f, 0.5f, 2.0f};
  box.local.position = {0.0f, 0.6f, 0.0f};
  world.AddCollider(box, car);
  for (int i = 0; i < 10; ++i) world.Step();

  int begins = 0;
  float approach = 0.0f;
  for (int step = 0; step < 90; ++step) {
    world.SetVelocity(car, {0.0f, world.GetVelocity(car).y, 6.0f});
    world.Step();
    for (const ContactEvent& e : world.StepEvents())
      if (e.phase == ContactPhase::Begin && ((e.bodyA == car && e.bodyB == zombie) || (e.bodyA == zombie && e.bodyB == car))) {
        ++begins;
        approach = std::abs(e.relativeVelocity.z);
      }
  }
  EXPECT_GE(begins, 1) << "the car meets the zombie through Bullet";
  EXPECT_NEAR(approach, 6.0f, 0.5f) << "with the approach speed before the step";
  EXPECT_GT(world.GetPose(zombie).position.z, 3.0f) << "and shoves it along";
  EXPECT_GT(world.GetPose(behind).position.z, world.GetPose(zombie).position.z + 0.75f)
      << "the zombie behind is pushed on ahead of it, not walked through";
}

TEST_F(PhysicsCrowdTest, TheHeavierOfTwoGivesLessGroundAfterItsMassChanges) {
  BodyId light = Walker(world, {0.0f, 0.0f, 0.0f});
  BodyId heavy = Walker(world, {0.6f, 0.0f, 0.0f});
  world.SetMass(heavy, 630.0f);  // nine times the other
  world.Step();
  const float lightMoved = -world.GetPose(light).position.x;
  const float heavyMoved = world.GetPose(heavy).position.x - 0.6f;
  EXPECT_NEAR(lightMoved + heavyMoved, 0.2f, 0.01f);
  EXPECT_NEAR(lightMoved, 9.0f * heavyMoved, 0.01f);
}

TEST_F(PhysicsCrowdTest, CrowdBodiesMeetWallsAndTriggersThroughBullet) {
  // A wall 3 m ahead, a trigger the walker stands in from the start, one it walks into.
  ColliderDesc wall;
  wall.halfExtents = {0.25f, 1.5f, 5.0f};
  wall.local.position = {3.0f, 1.5f, 0.0f};
  world.AddCollider(wall);
  ColliderDesc area;
  area.trigger = true;
  area.halfExtents = {1.0f, 1.0f, 1.0f};
  area.local.position = {0.0f, 1.0f, 0.0f};
  ColliderId start = world.AddCollider(area);
  area.local.position = {2.0f, 1.0f, 0.0f};
  ColliderId ahead = world.AddCollider(area);
  BodyId zombie = Walker(world, {0.0f, 0.0f, 0.0f});
  int enteredStart = 0, enteredAhead = 0;
  for (int step = 0; step < 180; ++step) {
    world.SetVelocity(zombie, {3.0f, world.GetVelocity(zombie).y, 0.0f});
    world.Step();
    for (const ContactEvent& e : world.StepEvents()) {
      if (e.phase != ContactPhase::Begin || (e.bodyA != zombie && e.bodyB != zombie)) continue;
      enteredStart += e.colliderA == start || e.colliderB == start;
      enteredAhead += e.colliderA == ahead || e.colliderB == ahead;
    }
  }
  EXPECT_EQ(enteredStart, 1);
  EXPECT_EQ(enteredAhead, 1);
  EXPECT_NEAR(world.GetPose(zombie).position.x, 2.75f - 0.4f, 0.05f) << "the wall holds it";
}

TEST_F(PhysicsCrowdTest, QueriesSeeCrowdBodies) {
  BodyId zombie = Walker(world, {5.0f, 0.0f, 5.0f});
  world.Step();
  auto hit = world.RayCast({5.0f, 10.0f, 5.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, LayerMask::Only(kEnemy));
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->body, zombie);
  EXPECT_NEAR(hit->point.y, 1.9f, 0.01f);
  // A ray that admits the ground's layer but not the crowd's goes through the zombie to the ground;
  // one that admits both stops on the zombie, whichever the last ray admitted.
  auto ground = world.RayCast({5.0f, 10.0f, 5.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, LayerMask::Only(0));
  ASSERT_TRUE(ground.has_value());
  EXPECT_FALSE(ground->body);
  EXPECT_NEAR(ground->point.y, 0.0f, 0.01f);
  auto both = world.RayCast({5.0f, 10.0f, 5.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, LayerMask::Only(0).With(kEnemy));
  ASSERT_TRUE(both.has_value());
  EXPECT_EQ(both->body, zombie);
  auto around = world.SphereOverlapBodies({5.5f, 1.0f, 5.0f}, 0.5f, LayerMask::Only(kEnemy));
  ASSERT_EQ(around.size(), 1u);
  EXPECT_EQ(around[0], zombie);
}

// A ray that can meet no crowd body brings only the other boxes up to date: it finds what moved
// since the step, and a later ray that admits the crowd still finds a zombie where it now stands.
TEST_F(PhysicsCrowdTest, RaysFindWhatMovedSinceTheStepWhetherOrNotTheyMeetTheCrowd) {
  BodyId zombie = Walker(world, {5.0f, 0.0f, 5.0f});
  BodyId car = Walker(world, {-5.0f, 0.0f, -5.0f}, kPlayer);
  world.Step();
  auto bodyBelow = [&](glm::vec3 at, int layer) {
    auto hit = world.RayCast(at + glm::vec3(0.0f, 10.0f, 0.0f), {0.0f, -1.0f, 0.0f}, 20.0f, LayerMask::Only(layer));
    return hit ? hit->body : BodyId{};
  };
  auto at = [](glm::vec3 position) {
    Pose p;
    p.position = position;
    return p;
  };
  world.Teleport(zombie, at({20.0f, 0.0f, 20.0f}));
  world.Teleport(car, at({30.0f, 0.0f, 30.0f}));
  EXPECT_EQ(bodyBelow({30.0f, 0.0f, 30.0f}, kPlayer), car);
  EXPECT_EQ(bodyBelow({20.0f, 0.0f, 20.0f}, kEnemy), zombie);
  world.Teleport(car, at({-30.0f, 0.0f, 30.0f}));
  EXPECT_EQ(bodyBelow({-30.0f, 0.0f, 30.0f}, kPlayer), car) << "moved again after a ray";
  EXPECT_EQ(bodyBelow({30.0f, 0.0f, 30.0f}, kPlayer), BodyId{});
}

TEST_F(PhysicsCrowdTest, APushWakesASleeperAndLeavingTheCrowdHandsThePairToBullet) {
  BodyId sleeper = Walker(world, {0.0f, 0.0f, 0.0f});
  BodyId walker = Walker(world, {-2.0f, 0.0f, 0.0f});
  for (int i = 0; i < 5; ++i) world.Step();
  world.Sleep(sleeper);
  for (int step = 0; step < 90; ++step) {
    world.SetVelocity(walker, {2.0f, world.GetVelocity(walker).y, 0.0f});
    world.Step();
  }
  EXPECT_FALSE(world.IsSleeping(sleeper));
  EXPECT_GT(world.GetPose(sleeper).position.x, 0.5f);
  EXPECT_GT(Gap(walker, sleeper), -0.05f);

  // On a layer of its own the body meets the walkers through Bullet's contacts again.
  world.SetBodyLayer(walker, 0);
  int events = 0;
  for (int step = 0; step < 30; ++step) {
    world.SetVelocity(walker, {2.0f, world.GetVelocity(walker).y, 0.0f});
    world.Step();
    events += EventsBetween(walker, sleeper);
  }
  EXPECT_GT(events, 0);
  world.DestroyBody(sleeper);
  world.DestroyBody(walker);
  world.Step();
  EXPECT_EQ(world.CrowdContacts(), 0);
}

TEST(PhysicsCrowdLayers, WithoutACrowdPairWalkersMeetThroughBullet) {
  PhysicsWorld world{PhysicsSettings{}, CrowdLayers(false)};
  PhysicsCrowdTest::AddGround(world);
  BodyId a = PhysicsCrowdTest::Walker(world, {-0.5f, 0.0f, 0.0f});
  BodyId b = PhysicsCrowdTest::Walker(world, {0.5f, 0.0f, 0.0f});
  int events = 0;
  for (int step = 0; step < 30; ++step) {
    world.SetVelocity(a, {1.0f, world.GetVelocity(a).y, 0.0f});
    world.Step();
    for (const ContactEvent& e : world.StepEvents()) events += (e.bodyA == a || e.bodyA == b) && (e.bodyB == a || e.bodyB == b);
  }
  EXPECT_GT(events, 0);
  EXPECT_EQ(world.CrowdContacts(), 0);
}

// A crowd of one kind steps with one shape: walkers share their capsule, another size gets its
// own, and the shared one keeps working for the rest when the walker that made it is gone.
TEST_F(PhysicsCrowdTest, WalkersOfOneSizeShareOneShapeThatOutlivesTheFirstOfThem) {
  BodyId first = Walker(world, {0.0f, 0.0f, 0.0f});
  BodyId second = Walker(world, {5.0f, 0.0f, 0.0f});
  const btCollisionShape* shape = world.NativeBody(first)->getCollisionShape();
  EXPECT_EQ(world.NativeBody(second)->getCollisionShape(), shape);

  BodyId wide = world.CreateBody(BodyDesc{});
  ColliderDesc c;
  c.kind = ShapeKind::Capsule;
  c.radius = 0.6f;
  c.height = 1.9f;
  world.AddCollider(c, wide);
  EXPECT_NE(world.NativeBody(wide)->getCollisionShape(), shape);

  world.DestroyBody(first);
  BodyId third = Walker(world, {-5.0f, 0.0f, 0.0f});
  EXPECT_EQ(world.NativeBody(third)->getCollisionShape(), shape);
  for (int i = 0; i < 60; ++i) world.Step();
  // Standing on the ground (its top at y = 0), as a walker with a shape of its own would.
  EXPECT_NEAR(world.GetPose(second).position.y, 0.0f, 0.05f);
  EXPECT_NEAR(world.GetPose(third).position.y, 0.0f, 0.05f);
}

}  // namespace
}  // namespace rr
