/*
 * Runs a physics world through whole scenarios and compares the poses, velocities, events and
 * query hits it reports with values worked out by hand. Small builders fill in body and collider
 * descriptions, and the fixture gives its tests a fresh world with ground under it. Events belong
 * to the latest step, so contact checks read them after each step, mostly through a helper that
 * gathers one pair's events from a chosen side. Tests that need other layers or settings build
 * their own world, since both go in through its constructor. At the default 60 steps a second, 60
 * steps are one second of motion.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rr {
namespace {

// Half extents reach from the centre to the faces, so {50, 0.5, 50} is a slab one unit thick. The
// offset is relative to the body the collider is added to; without a body it is the place in the
// world.
ColliderDesc Box(glm::vec3 half, glm::vec3 at = glm::vec3(0.0f)) {
  ColliderDesc d;
  d.kind = ShapeKind::Box;
  d.halfExtents = half;
  d.local.position = at;
  return d;
}

ColliderDesc Sphere(float radius) {
  ColliderDesc d;
  d.kind = ShapeKind::Sphere;
  d.radius = radius;
  return d;
}

// The height includes both round caps. A capsule of radius 0.4 and height 1.8 therefore reaches
// 0.9 above and below its centre.
ColliderDesc Capsule(float radius, float height, glm::vec3 at = glm::vec3(0.0f)) {
  ColliderDesc d;
  d.kind = ShapeKind::Capsule;
  d.radius = radius;
  d.height = height;
  d.local.position = at;
  return d;
}

// With a mass of 1, an impulse and the speed it gives are the same number, which keeps expected
// values short. Tests that need another mass, a layer or frozen axes change the returned
// description before creating the body.
BodyDesc Dynamic(glm::vec3 at, bool gravity = true) {
  BodyDesc d;
  d.mass = 1.0f;
  d.pose.position = at;
  d.useGravity = gravity;
  d.angularDrag = 0.0f;
  return d;
}

// A world with a static ground slab whose top is at y = 0.
struct PhysicsWorldTest : ::testing::Test {
  // GoogleTest constructs the fixture anew for each test, so bodies and pending contacts never
  // carry over from one test to the next.
  PhysicsWorld world;
  ColliderId ground;

  PhysicsWorldTest() {
    // The centre at y = -0.5 and the half height of 0.5 put the slab between -1 and 0. It is added
    // without a body, which is what makes it static and leaves the body id of its side of an event
    // empty.
    ColliderDesc g = Box({50.0f, 0.5f, 50.0f}, {0.0f, -0.5f, 0.0f});
    ground = world.AddCollider(g);
  }

  // Counts the phases of the events between two colliders over `steps` steps.
  struct Tally {
    int begin = 0, stay = 0, end = 0;
    std::vector<ContactEvent> seen;  // as the first collider sees them
    // Runs parallel to `seen`: entry i holds the contact points of event i.
    std::vector<std::vector<ContactPoint>> points;
  };
  // Steps first and then reads the events, because the next step replaces them. Events of other
  // pairs are skipped, so further colliders in the world do not disturb the counts.
  Tally Run(int steps, ColliderId a, ColliderId b) {
    Tally t;
    for (int i = 0; i < steps; ++i) {
      world.Step();
      for (const ContactEvent& e : world.StepEvents()) {
        bool forward = e.colliderA == a && e.colliderB == b;
        bool backward = e.colliderA == b && e.colliderB == a;
        if (!forward && !backward) continue;
        // The world may report the pair in either order. Mirroring the backward case lets a test
        // rely on `a` being side A, whichever order came out.
        ContactEvent seen = forward ? e : e.Mirrored();
        (seen.phase == ContactPhase::Begin ? t.begin : seen.phase == ContactPhase::Stay ? t.stay : t.end)++;
        t.seen.push_back(seen);
        // The flag turns the points the same way as the event, so normals agree with the mirrored
        // sides.
        t.points.push_back(world.PointsOf(e, backward));
      }
    }
    return t;
  }
};

TEST_F(PhysicsWorldTest, ContactBeginsOncePerPairWithApproachSpeedAndStaysWhileTouching) {
  // The ball's lowest point starts 0.05 above the ground and moves about 10 / 60 = 0.17 in one
  // step, so contact comes almost at once. That leaves nearly all 60 steps for Stay; asking for 50
  // allows some slack.
  BodyId ball = world.CreateBody(Dynamic({0.0f, 0.55f, 0.0f}));
  ColliderId ballCollider = world.AddCollider(Sphere(0.5f), ball);
  world.SetVelocity(ball, {0.0f, -10.0f, 0.0f});

  Tally t = Run(60, ballCollider, ground);
  EXPECT_EQ(t.begin, 1);
  EXPECT_GE(t.stay, 50);
  EXPECT_EQ(t.end, 0);
  ASSERT_FALSE(t.seen.empty());
  const ContactEvent& first = t.seen.front();
  EXPECT_EQ(first.phase, ContactPhase::Begin);
  EXPECT_EQ(first.bodyA, ball);
  EXPECT_FALSE(first.bodyB);
  // Before the solver: the full approach speed, not the few cm/s left after it.
  EXPECT_NEAR(first.relativeVelocity.y, -10.0f, 0.2f);
  // Stops the test here if there are no points, since the next lines index the first one.
  ASSERT_FALSE(t.points.front().empty());
  EXPECT_NEAR(t.points.front()[0].normal.y, 1.0f, 1e-3f);  // from the ground toward the ball
  EXPECT_NEAR(t.points.front()[0].point.y, 0.0f, 0.1f);
  // By now the landing speed must be gone: the ball neither bounces on nor sinks.
  EXPECT_LT(glm::length(world.GetVelocity(ball)), 0.5f);
}

TEST_F(PhysicsWorldTest, ContactEndsWhenThePairSeparatesAndBeginsAgainOnReturn) {
  // Without gravity the ball stays exactly where it is put. A centre at 0.5 with a radius of 0.5
  // just touches the ground, and that already counts as contact.
  BodyId ball = world.CreateBody(Dynamic({0.0f, 0.5f, 0.0f}, false));
  ColliderId c = world.AddCollider(Sphere(0.5f), ball);
  Tally touching = Run(5, c, ground);
  EXPECT_EQ(touching.begin, 1);
  world.Teleport(ball, Pose{{0.0f, 5.0f, 0.0f}});
  // The first of these steps finds the pair apart and reports End; the other two must say nothing
  // about it. A Stay here would mean the old contact outlived the teleport.
  Tally apart = Run(3, c, ground);
  EXPECT_EQ(apart.end, 1);
  EXPECT_EQ(apart.stay, 0);
  // After an End the pair counts as new, so the return gives Begin and not Stay.
  world.Teleport(ball, Pose{{0.0f, 0.5f, 0.0f}});
  EXPECT_EQ(Run(3, c, ground).begin, 1);
}

TEST_F(PhysicsWorldTest, TriggerEntersOnceStaysEveryStepAndExits) {
  // The zone spans x from -1 to 1. With a ball radius of 0.25 the two touch while the ball's
  // centre is within 1.25 of zero.
  ColliderDesc zone = Box({1.0f, 1.0f, 1.0f}, {0.0f, 2.0f, 0.0f});
  zone.trigger = true;
  ColliderId trigger = world.AddCollider(zone);
  // At 3 units a second the ball covers 0.05 a step: it enters at x = -1.25 after about 35 steps,
  // leaves at 1.25 after about 85, and ends near 4.5. The 150 steps thus hold one full pass.
  BodyId ball = world.CreateBody(Dynamic({-3.0f, 2.0f, 0.0f}, false));
  ColliderId c = world.AddCollider(Sphere(0.25f), ball);
  world.SetVelocity(ball, {3.0f, 0.0f, 0.0f});

  int begin = 0, stay = 0, end = 0, stepsInside = 0;
  for (int i = 0; i < 150; ++i) {
    world.Step();
    float x = world.GetPose(ball).position.x;
    // The margin of 0.06 is wider than the 0.05 covered in a step, so a step's difference between
    // the pose read here and the one the events were found at cannot fail the check.
    bool inside = std::abs(x) < 1.25f - 0.06f;  // clear of the edges by more than one step's travel
    bool reported = false;
    for (const ContactEvent& e : world.StepEvents()) {
      if (!(e.colliderA == c && e.colliderB == trigger) && !(e.colliderA == trigger && e.colliderB == c)) continue;
      EXPECT_TRUE(e.trigger);
      if (e.phase == ContactPhase::Begin) ++begin;
      if (e.phase == ContactPhase::Stay) ++stay;
      if (e.phase == ContactPhase::End) ++end;
      // End does not count as being inside, so an exit reported too early fails the check below.
      reported = e.phase != ContactPhase::End;
    }
    if (inside) {
      ++stepsInside;
      EXPECT_TRUE(reported) << "no trigger event while inside at step " << i;
    }
  }
  EXPECT_EQ(begin, 1);
  EXPECT_EQ(end, 1);
  // One of the steps inside may carry the Begin in place of a Stay, hence the minus one.
  EXPECT_GE(stay, stepsInside - 1);
  // The trigger pushed nothing.
  EXPECT_NEAR(world.GetVelocity(ball).x, 3.0f, 1e-4f);
}

TEST_F(PhysicsWorldTest, TriggerRidingOnABodyFollowsItAndReportsItsBody) {
  // The near face is at x = 4.5, so the sensor of radius 0.3 touches it when the carrier reaches
  // 4.2. At 5 units a second that takes about 51 steps, and step 60 ends at x = 5, still inside.
  ColliderDesc wall = Box({0.5f, 0.5f, 0.5f}, {5.0f, 1.0f, 0.0f});
  ColliderId target = world.AddCollider(wall);
  BodyId carrier = world.CreateBody(Dynamic({0.0f, 1.0f, 0.0f}, false));
  ColliderDesc sensor = Sphere(0.3f);
  sensor.trigger = true;
  ColliderId trig = world.AddCollider(sensor, carrier);
  world.SetVelocity(carrier, {5.0f, 0.0f, 0.0f});
  // The sensor is passed first, so the carrier must appear as body A however the world ordered the
  // pair.
  Tally t = Run(60, trig, target);
  EXPECT_EQ(t.begin, 1);
  EXPECT_EQ(t.seen.front().bodyA, carrier);
  EXPECT_EQ(world.BodyOf(trig), carrier);
}

TEST_F(PhysicsWorldTest, SleepingBodyInsideATriggerKeepsStaying) {
  ColliderDesc zone = Box({2.0f, 2.0f, 2.0f}, {0.0f, 0.5f, 0.0f});
  zone.trigger = true;
  ColliderId trigger = world.AddCollider(zone);
  BodyId ball = world.CreateBody(Dynamic({0.0f, 0.5f, 0.0f}));
  ColliderId c = world.AddCollider(Sphere(0.5f), ball);
  // This step takes up the Begin, so that the ten counted below can all be Stay.
  world.Step();
  world.Sleep(ball);
  EXPECT_TRUE(world.IsSleeping(ball));
  // A sleeping body does not move, yet trigger reports must not stop with it: ten steps, ten
  // Stays.
  Tally t = Run(10, c, trigger);
  EXPECT_EQ(t.stay, 10);
  world.WakeUp(ball);
  EXPECT_FALSE(world.IsSleeping(ball));
}

TEST(PhysicsLayersFilter, LayersFilterContactsAndQueries) {
  PhysicsLayers layers;
  layers.SetName(1, "Ghost");
  // Turns off contacts between the ghost's layer and layer 0, where the ground is.
  layers.SetCollides(0, 1, false);
  PhysicsWorld world({}, layers);
  ColliderDesc g = Box({50.0f, 0.5f, 50.0f}, {0.0f, -0.5f, 0.0f});
  ColliderId ground = world.AddCollider(g);
  BodyDesc d = Dynamic({0.0f, 1.0f, 0.0f});
  d.layer = 1;
  BodyId ghost = world.CreateBody(d);
  world.AddCollider(Sphere(0.5f), ghost);
  for (int i = 0; i < 60; ++i) {
    world.Step();
    // The ghost passes right through the slab, and an ignored pair must leave no event in any
    // step, not even Begin.
    EXPECT_TRUE(world.StepEvents().empty());
  }
  EXPECT_LT(world.GetPose(ghost).position.y, -1.0f) << "a layer that ignores the ground falls through it";

  world.Teleport(ghost, Pose{{0.0f, 3.0f, 0.0f}});
  EXPECT_TRUE(world.SphereOverlap({0.0f, 3.0f, 0.0f}, 1.0f, LayerMask::Only(0)).empty());
  EXPECT_EQ(world.SphereOverlap({0.0f, 3.0f, 0.0f}, 1.0f, LayerMask::Only(1)).size(), 1u);
  // The ray starts above the ghost and passes through it. The mask leaves the ghost out, so the
  // first hit is the ground at y = 0, a distance of 10.
  auto down = world.RayCast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, LayerMask::Only(0));
  ASSERT_TRUE(down.has_value());
  EXPECT_EQ(down->collider, ground);
  EXPECT_NEAR(down->distance, 10.0f, 1e-3f);
  auto ghostHit = world.RayCast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, LayerMask::Only(1));
  ASSERT_TRUE(ghostHit.has_value());
  EXPECT_EQ(ghostHit->body, ghost);
  // The ghost's centre is at 3 and its radius is 0.5, so its top is at 3.5.
  EXPECT_NEAR(ghostHit->point.y, 3.5f, 1e-3f);
  // The last argument names a body to skip. The ghost is the one body on layer 1, so nothing is
  // left to hit.
  EXPECT_FALSE(world.RayCast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, LayerMask::Only(1), TriggerQuery::Ignore,
                             ghost));

  // Moving the body back onto the ground's layer makes it collide again.
  world.SetBodyLayer(ghost, 0);
  // Starts 0.1 above the resting height of 0.5. If the layer change had not reached the existing
  // colliders, the ball would fall through again.
  world.Teleport(ghost, Pose{{0.0f, 0.6f, 0.0f}});
  for (int i = 0; i < 60; ++i) world.Step();
  EXPECT_NEAR(world.GetPose(ghost).position.y, 0.5f, 0.05f);
}

TEST_F(PhysicsWorldTest, SphereOverlapNamesEachColliderAndABodyWithSeveralCollidersOnce) {
  BodyId crate = world.CreateBody(Dynamic({0.0f, 5.0f, 0.0f}, false));
  // One body with three separate boxes, 0.1 apart from face to face.
  for (float x : {-0.6f, 0.0f, 0.6f}) world.AddCollider(Box({0.25f, 0.25f, 0.25f}, {x, 0.0f, 0.0f}), crate);
  BodyId other = world.CreateBody(Dynamic({1.5f, 5.0f, 0.0f}, false));
  world.AddCollider(Sphere(0.3f), other);
  // The sphere reaches 2 units from y = 5. It takes in the three boxes and the other ball, whose
  // near side is 1.2 away, but not the ground 5 units below.
  std::vector<OverlapHit> hits = world.SphereOverlap({0.0f, 5.0f, 0.0f}, 2.0f);
  ASSERT_EQ(hits.size(), 4u);
  int onCrate = 0;
  for (const OverlapHit& h : hits) onCrate += h.body == crate ? 1 : 0;
  EXPECT_EQ(onCrate, 3);
  std::vector<BodyId> bodies = world.SphereOverlapBodies({0.0f, 5.0f, 0.0f}, 2.0f);
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_NE(bodies[0], bodies[1]);
  // A sphere that only reaches the left box finds just that one.
  std::vector<OverlapHit> left = world.SphereOverlap({-1.2f, 5.0f, 0.0f}, 0.4f);
  ASSERT_EQ(left.size(), 1u);
  // The description keeps the offset relative to the body, not the place in the world.
  EXPECT_NEAR(world.DescOf(left[0].collider)->local.position.x, -0.6f, 1e-6f);
}

TEST_F(PhysicsWorldTest, ExplosionFallsOffWithDistanceAndLiftsWithTheUpwardModifier) {
  auto body = [&](glm::vec3 at) {
    BodyId b = world.CreateBody(Dynamic(at, false));
    world.AddCollider(Sphere(0.25f), b);
    return b;
  };
  glm::vec3 centre{0.0f, 3.0f, 0.0f};
  BodyId near = body({2.0f, 3.0f, 0.0f});
  BodyId far = body({6.0f, 3.0f, 0.0f});
  BodyId outside = body({12.0f, 3.0f, 0.0f});
  // The impulse changes the velocity at once; no step is run, so gravity and contacts have no part
  // in the numbers.
  for (BodyId b : {near, far, outside}) world.ApplyExplosionImpulse(b, 4.0f, centre, 10.0f, 0.0f);
  float vNear = glm::length(world.GetVelocity(near));
  float vFar = glm::length(world.GetVelocity(far));
  // The push falls linearly to zero at the radius. The ball's near side is 2 - 0.25 = 1.75 away,
  // which gives 4 * 0.825 = 3.3; for the far ball it is 4 * 0.425 = 1.7.
  EXPECT_NEAR(vNear, 4.0f * (1.0f - 1.75f / 10.0f), 1e-3f);  // measured to the body's near side
  EXPECT_NEAR(vFar, 4.0f * (1.0f - 5.75f / 10.0f), 1e-3f);
  // Its near side is 11.75 away, past the radius of 10, so the speed must be exactly zero and not
  // a small or negative push.
  EXPECT_EQ(glm::length(world.GetVelocity(outside)), 0.0f);
  EXPECT_NEAR(world.GetVelocity(near).y, 0.0f, 1e-5f);

  // Two units from the centre like the near ball, but along z, so the fall-off is the same and the
  // speeds can be compared.
  BodyId lifted = body({0.0f, 3.0f, 2.0f});
  world.ApplyExplosionImpulse(lifted, 4.0f, centre, 10.0f, 1.0f);
  glm::vec3 v = world.GetVelocity(lifted);
  EXPECT_GT(v.y, 0.5f);
  EXPECT_GT(v.z, 0.5f);
  EXPECT_NEAR(glm::length(v), vNear, 1e-3f);  // the modifier turns the push, the fall-off sets its size
}

TEST_F(PhysicsWorldTest, CapsuleHeightIsTheTotalHeight) {
  BodyDesc d = Dynamic({0.0f, 1.0f, 0.0f});
  d.freezeRotation = glm::bvec3(true);
  BodyId zombie = world.CreateBody(d);
  world.AddCollider(Capsule(0.4f, 1.8f), zombie);
  for (int i = 0; i < 120; ++i) world.Step();
  // Half of 1.8 is 0.9. Had the height been taken as the straight part between the caps, as
  // Bullet's own capsule does, the centre would rest at 1.3.
  EXPECT_NEAR(world.GetPose(zombie).position.y, 0.9f, 0.03f);
  auto top = world.RayCast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f);
  ASSERT_TRUE(top);
  EXPECT_NEAR(top->point.y, 1.8f, 0.04f);
}

// A zombie's body: rotation frozen, one capsule standing on the node's origin (its feet).
TEST_F(PhysicsWorldTest, FrozenBodyWithOneOffsetCapsuleStandsPushesAndKeepsItsPose) {
  auto zombie = [&](glm::vec3 at) {
    BodyDesc d = Dynamic(at);
    d.mass = 70.0f;
    d.freezeRotation = glm::bvec3(true);
    BodyId b = world.CreateBody(d);
    // The offset of half the height puts the capsule's lowest point on the body's origin.
    world.AddCollider(Capsule(0.4f, 1.9f, {0.0f, 0.95f, 0.0f}), b);
    return b;
  };
  BodyId a = zombie({0.0f, 0.2f, 0.0f});
  // Two radii of 0.4 need 0.8 between the axes and these start 0.3 apart, so they overlap by 0.5
  // and the solver has to push them sideways.
  BodyId b = zombie({0.3f, 0.2f, 0.0f});
  EXPECT_NEAR(world.GetPose(a).position.y, 0.2f, 1e-5f) << "the pose is the node's, not the capsule's centre";
  for (int i = 0; i < 120; ++i) world.Step();
  glm::vec3 pa = world.GetPose(a).position, pb = world.GetPose(b).position;
  EXPECT_NEAR(pa.y, 0.0f, 0.03f) << "the feet rest on the ground";
  EXPECT_GT(glm::distance(glm::vec2(pa.x, pa.z), glm::vec2(pb.x, pb.z)), 0.75f) << "overlapping zombies push apart";
  auto top = world.RayCast({pa.x, 5.0f, pa.z}, {0.0f, -1.0f, 0.0f}, 10.0f);
  ASSERT_TRUE(top);
  EXPECT_NEAR(top->point.y, 1.9f, 0.04f);

  // An explosion pushes from the authored centre of mass (the feet here), whatever Bullet's origin.
  world.SetVelocity(a, glm::vec3(0.0f));
  // The blast is level with the feet. 280 / 70 gives at most 4 units a second before the fall-off.
  world.ApplyExplosionImpulse(a, 280.0f, pa - glm::vec3(2.0f, 0.0f, 0.0f), 10.0f, 0.0f);
  // Measured from the capsule's middle, 0.95 higher, the direction would tilt upward and y would
  // not stay zero.
  EXPECT_NEAR(world.GetVelocity(a).y, 0.0f, 1e-3f);
  EXPECT_GT(world.GetVelocity(a).x, 1.0f);

  // Turning rotation free again puts the capsule into a compound round the centre of mass.
  Pose before = world.GetPose(b);
  world.SetFreezeRotation(b, glm::bvec3(false));
  EXPECT_NEAR(glm::length(world.GetPose(b).position - before.position), 0.0f, 1e-5f);
  // No step has run since `pb` was read, so the ray still comes down on the capsule. It shows that
  // the shape kept its place along with the pose.
  auto again = world.RayCast({pb.x, 5.0f, pb.z}, {0.0f, -1.0f, 0.0f}, 10.0f);
  ASSERT_TRUE(again);
  EXPECT_NEAR(again->point.y, before.position.y + 1.9f, 0.04f);
}

TEST_F(PhysicsWorldTest, FrozenRotationKinematicSwitchAndTeleport) {
  BodyDesc d = Dynamic({0.0f, 3.0f, 0.0f}, false);
  d.freezeRotation = glm::bvec3(true, false, true);
  BodyId b = world.CreateBody(d);
  world.AddCollider(Box({0.5f, 0.5f, 0.5f}), b);
  world.SetAngularVelocity(b, {2.0f, 3.0f, 4.0f});
  // The frozen axes are cleared when the velocity is set, without waiting for a step.
  EXPECT_EQ(world.GetAngularVelocity(b), glm::vec3(0.0f, 3.0f, 0.0f));

  world.SetKinematic(b, true);
  // Set while the body is kinematic, where it has no effect yet. It must be remembered for the
  // switch back.
  world.SetUseGravity(b, true);
  for (int i = 0; i < 30; ++i) world.Step();
  EXPECT_NEAR(world.GetPose(b).position.y, 3.0f, 1e-5f) << "a kinematic body is not moved by gravity";
  world.SetKinematic(b, false);
  // Half a second of falling, which happens only if the body got back its mass and the gravity
  // asked for above.
  for (int i = 0; i < 30; ++i) world.Step();
  EXPECT_LT(world.GetPose(b).position.y, 2.5f);

  Pose there{{10.0f, 4.0f, -2.0f}, glm::angleAxis(0.5f, glm::vec3(0, 1, 0))};
  world.Teleport(b, there);
  EXPECT_NEAR(glm::length(world.GetPose(b).position - there.position), 0.0f, 1e-5f);
  EXPECT_EQ(world.SphereOverlap(there.position, 0.1f).size(), 1u) << "queries see a teleport at once";
}

TEST_F(PhysicsWorldTest, CentreOfMassKeepsTheOriginPose) {
  BodyDesc d = Dynamic({1.0f, 2.0f, 3.0f}, false);
  // Bullet puts a body's origin at its centre of mass, so the world has to convert in both
  // directions for poses to stay as given.
  d.centreOfMass = {0.0f, -0.5f, 0.2f};
  BodyId b = world.CreateBody(d);
  world.AddCollider(Box({1.0f, 0.5f, 2.0f}), b);
  EXPECT_NEAR(glm::length(world.GetPose(b).position - glm::vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
  // The body is at y = 2 and the box reaches 0.5 above it, hence 2.5. A box placed round the
  // centre of mass at y = 1.5 would end at 2.0.
  auto hit = world.RayCast({1.0f, 10.0f, 3.0f}, {0.0f, -1.0f, 0.0f}, 20.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 2.5f, 1e-3f) << "the box stays where it was authored, not around the centre of mass";
}

TEST_F(PhysicsWorldTest, HeightFieldAndStaticMeshCarryBodies) {
  ColliderDesc field;
  field.kind = ShapeKind::HeightField;
  field.columns = 3;
  field.rows = 3;
  field.cellSize = {10.0f, 10.0f};
  // One height for each of the 3 * 3 samples. Three samples in a row bound two cells, so the field
  // is 20 units a side.
  field.heights = std::vector<float>(9, 2.0f);
  field.local.position = {100.0f, 0.0f, 100.0f};
  world.AddCollider(field);
  // One cell in from the field's position along both axes. The ground slab ends at 50, so the
  // field alone can stop this ray.
  auto onField = world.RayCast({110.0f, 10.0f, 110.0f}, {0.0f, -1.0f, 0.0f}, 20.0f);
  ASSERT_TRUE(onField);
  EXPECT_NEAR(onField->point.y, 2.0f, 1e-3f);

  ColliderDesc ramp;
  ramp.kind = ShapeKind::Mesh;
  // A flat square at y = 1 in two triangles. The index order turns both normals upward, toward the
  // ball.
  ramp.vertices = {{-5, 1, -5}, {5, 1, -5}, {5, 1, 5}, {-5, 1, 5}};
  ramp.indices = {0, 2, 1, 0, 3, 2};
  ramp.local.position = {-100.0f, 0.0f, 0.0f};
  world.AddCollider(ramp);
  BodyId ball = world.CreateBody(Dynamic({-100.0f, 3.0f, 0.0f}));
  world.AddCollider(Sphere(0.5f), ball);
  for (int i = 0; i < 120; ++i) world.Step();
  // The surface at 1 plus the radius of 0.5. The slab does not reach this far, so without the mesh
  // the ball would keep falling.
  EXPECT_NEAR(world.GetPose(ball).position.y, 1.5f, 0.05f);
}

TEST_F(PhysicsWorldTest, MalformedCollidersAreRefusedWithAMessage) {
  Log::StartCapture();
  ColliderDesc mesh;
  mesh.kind = ShapeKind::Mesh;
  // One vertex, but indices up to 2.
  mesh.vertices = {{0, 0, 0}};
  mesh.indices = {0, 1, 2};
  EXPECT_FALSE(world.AddCollider(mesh));
  // No body with this id was created. The refusal gives an empty id and one message, like the one
  // above.
  EXPECT_FALSE(world.AddCollider(Sphere(0.5f), BodyId{999}));
  ASSERT_EQ(Log::Captured().size(), 2u);
  EXPECT_NE(Log::Captured()[0].text.find("past its 1 vertices"), std::string::npos);
  Log::StopCapture();
}

TEST_F(PhysicsWorldTest, RemovingThingsInsideEventDeliveryIsSafe) {
  BodyId a = world.CreateBody(Dynamic({0.0f, 0.5f, 0.0f}));
  world.AddCollider(Sphere(0.5f), a);
  BodyId b = world.CreateBody(Dynamic({3.0f, 0.5f, 0.0f}));
  world.AddCollider(Sphere(0.5f), b);
  world.Step();
  ASSERT_EQ(world.StepEvents().size(), 2u);
  // Loops over a copy, since the bodies behind the events are destroyed inside the loop.
  std::vector<ContactEvent> events = world.StepEvents();
  int delivered = 0;
  for (const ContactEvent& e : events) {
    // The first event destroys both bodies, so the second names a collider that is gone and must
    // be skipped. This check is what keeps `delivered` at 1.
    if (!world.IsAlive(e.colliderA) || !world.IsAlive(e.colliderB)) continue;
    ++delivered;
    world.DestroyBody(a);
    world.DestroyBody(b);
  }
  EXPECT_EQ(delivered, 1);
  world.Step();
  EXPECT_TRUE(world.StepEvents().empty()) << "no End for pairs whose sides are gone";
}

TEST(PhysicsStepping, FixedStepsBoundedPerFrame) {
  PhysicsSettings s;
  s.stepRate = 60.0f;
  s.maxStepsPerFrame = 4;
  PhysicsWorld world(s);
  int steps = 0;
  // Rounding in the summed frame times must not lose or add a step: 60 frames of 1/60 second give
  // exactly 60.
  for (int i = 0; i < 60; ++i) steps += world.TakeSteps(1.0f / 60.0f);
  EXPECT_EQ(steps, 60);
  // Half a second would be 30 steps; the limit is 4.
  EXPECT_EQ(world.TakeSteps(0.5f), 4) << "a slow frame is capped and its extra time dropped";
  EXPECT_EQ(world.TakeSteps(0.0f), 0);
  // Half a step is kept until the next call completes it. Had the capped frame left any time
  // behind, these calls would return more.
  EXPECT_EQ(world.TakeSteps(1.0f / 120.0f), 0);
  EXPECT_EQ(world.TakeSteps(1.0f / 120.0f), 1);
}

TEST(PhysicsContent, ShippedFilesLoadAndBadFilesSayWhereAndKeepTheOldValues) {
  PhysicsLayers layers;
  std::string error;
  ASSERT_TRUE(layers.LoadFile(std::string(RR_SOURCE_DIR) + "/content/physics/layers.json", error)) << error;
  EXPECT_EQ(layers.IndexOf("Default"), 0);
  // Zero is a real index, so a name that is not found shows as a negative number.
  for (const char* name : {"Enemy", "WheelCollider", "Weapon", "Fragment"}) EXPECT_GE(layers.IndexOf(name), 0) << name;
  EXPECT_FALSE(layers.Collides(layers.IndexOf("WheelCollider"), layers.IndexOf("Enemy")));
  EXPECT_TRUE(layers.Collides(0, layers.IndexOf("Enemy")));
  EXPECT_TRUE(layers.IsCrowdPair(layers.IndexOf("Enemy"), layers.IndexOf("Enemy")));
  // Being a crowd pair does not switch off collision between the two layers.
  EXPECT_TRUE(layers.Collides(layers.IndexOf("Enemy"), layers.IndexOf("Enemy")));
  EXPECT_FALSE(layers.IsCrowdPair(layers.IndexOf("Enemy"), layers.IndexOf("Player")));

  PhysicsSettings settings;
  ASSERT_TRUE(settings.LoadFile(std::string(RR_SOURCE_DIR) + "/content/physics/settings.json", error)) << error;
  EXPECT_EQ(settings.stepRate, 60.0f);

  struct Case {
    const char* text;
    const char* expect;
  };
  // Each text breaks one rule, and the expected part names the JSON path where it does:
  // "/layers/1" is the second entry, counted from zero. In the last case A and B are each a crowd
  // with themselves, so the pair of A and B has to be listed too.
  const Case layerCases[] = {
      {"{", "layers.json: /: expected valid JSON"},
      {R"({"format": 2, "layers": []})", "/format: expected format version 1"},
      {R"({"format": 1, "layers": ["A", 3]})", "/layers/1: expected a layer name"},
      {R"({"format": 1, "layers": ["A", "A"]})", "/layers/1: expected a name not used"},
      {R"({"format": 1, "layers": ["A"], "ignoredPairs": [["A", "B"]]})", "/ignoredPairs/0/1: expected the name"},
      {R"({"format": 1, "layers": ["A"], "crowdPairs": {"A": "A"}})", "/crowdPairs: expected an array"},
      {R"({"format": 1, "layers": ["A"], "crowdPairs": [["A"]]})", "/crowdPairs/0: expected a pair of layer names"},
      {R"({"format": 1, "layers": ["A"], "crowdPairs": [["Zombie", "A"]]})", "/crowdPairs/0/0: expected the name"},
      {R"({"format": 1, "layers": ["A", "B"], "ignoredPairs": [["A", "B"]], "crowdPairs": [["B", "A"]]})",
       "/crowdPairs/0: expected a pair that /ignoredPairs does not list"},
      {R"({"format": 1, "layers": ["A", "B"], "crowdPairs": [["A", "A"], ["B", "B"]]})",
       "/crowdPairs: expected [\"A\", \"B\"] in /crowdPairs or /ignoredPairs as well"},
  };
  for (const Case& c : layerCases) {
    PhysicsLayers l;
    // A marker from before the load. Finding it at 5 afterwards shows that the failed load changed
    // nothing.
    l.SetName(5, "Kept");
    EXPECT_FALSE(l.LoadText(c.text, "layers.json", error)) << c.text;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    EXPECT_EQ(l.IndexOf("Kept"), 5);
  }
  PhysicsSettings s;
  EXPECT_FALSE(s.LoadText(R"({"format": 1, "stepRate": 0})", "settings.json", error));
  EXPECT_NE(error.find("settings.json: /stepRate: expected"), std::string::npos) << error;
  // Gravity needs three numbers and gets two.
  EXPECT_FALSE(s.LoadText(R"({"format": 1, "gravity": [0, 1]})", "settings.json", error));
  EXPECT_NE(error.find("/gravity"), std::string::npos) << error;
  EXPECT_EQ(s.stepRate, 60.0f);
  EXPECT_FALSE(s.LoadFile("/nonexistent/settings.json", error));
}

TEST(PhysicsLayerMask, DefaultIsLayerZeroOnly) {
  // Layer n is bit n of the value, so layer 0 alone is 1.
  LayerMask m;
  EXPECT_EQ(m.value, 1u);
  EXPECT_TRUE(m.Contains(0));
  EXPECT_FALSE(m.Contains(1));
  EXPECT_TRUE(m.With(31).Contains(31));
  EXPECT_FALSE(LayerMask::Everything().Without(3).Contains(3));
  // Layers end at 31. Shifting a 32-bit value by 32 is undefined in C++, so an index out of range
  // must be answered with false.
  EXPECT_FALSE(m.Contains(32));
}

}  // namespace
}  // namespace rr
