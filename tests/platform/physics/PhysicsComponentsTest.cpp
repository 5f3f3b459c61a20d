/*
 * Drives an Engine frame by frame and checks that scene nodes, their RigidBody and collider
 * components and the physics world agree with each other. The fixture opens a scene with a static
 * ground and supplies balls and a frame stepper. A test then moves nodes, switches components or
 * destroys things, steps some frames and reads back node positions, world poses, overlap queries
 * or hook counts. The counts come from listener components placed on the nodes under test, so they
 * cover both the simulation step and the delivery of its events to components.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <functional>

namespace rr {
namespace {

// Counts the contact and trigger hooks of its node; an optional action runs in ContactBegin.
class ContactCounter : public Component {
 public:
  int begin = 0, stay = 0, end = 0, enter = 0, inside = 0, exit = 0;
  Contact firstContact;
  // Written by both ContactBegin and TriggerEnter, so it holds the partner of whichever came last.
  Node* lastOther = nullptr;
  std::function<void(const Contact&)> onBegin;
  void ContactBegin(const Contact& c) override {
    // Only the first contact is kept, so later bounces cannot overwrite the approach speed a test
    // reads. The count goes up before onBegin runs, since that action may destroy nodes or close
    // the scene.
    if (begin++ == 0) firstContact = c;
    lastOther = c.otherNode;
    if (onBegin) onBegin(c);
  }
  void ContactStay(const Contact&) override { ++stay; }
  void ContactEnd(const Contact&) override { ++end; }
  void TriggerEnter(const TriggerContact& t) override {
    ++enter;
    lastOther = t.otherNode;
  }
  void TriggerStay(const TriggerContact&) override { ++inside; }
  void TriggerExit(const TriggerContact&) override { ++exit; }
};

}  // namespace

// Registered, so that the engine knows which hooks they have: one hears only the starts and
// ends of contacts, the other only their stays.
class PhysicsEdgeListener : public Component {
  RR_TYPE(PhysicsEdgeListener)
 public:
  int begin = 0, end = 0;
  void ContactBegin(const Contact&) override { ++begin; }
  void ContactEnd(const Contact&) override { ++end; }
};
class PhysicsStayListener : public Component {
  RR_TYPE(PhysicsStayListener)
 public:
  int stays = 0;
  void ContactStay(const Contact&) override { ++stays; }
};
// Nothing is described because the counters are plain test state; the empty bodies are still
// needed for registration to link.
void PhysicsEdgeListener::Describe(TypeBuilder<PhysicsEdgeListener>&) {}
void PhysicsStayListener::Describe(TypeBuilder<PhysicsStayListener>&) {}
RR_REGISTER(PhysicsEdgeListener)
RR_REGISTER(PhysicsStayListener)

namespace {

struct PhysicsComponents : ::testing::Test {
  Engine engine;
  // Initialised from engine, so it must stay declared after it: members are constructed in
  // declaration order.
  PhysicsSystem& physics = engine.AddSystem<PhysicsSystem>();
  Node* ground = nullptr;

  PhysicsComponents() {
    engine.OpenScene("Test");
    ground = &engine.CreateNode("Ground");
    // The slab is 1 m thick and centred at y = -0.5, which puts its top at y = 0; a ball of radius
    // 0.5 therefore rests at y = 0.5.
    ground->SetPosition({0.0f, -0.5f, 0.0f});
    ground->Add<BoxCollider>().size = {100.0f, 1.0f, 100.0f};
    ground->Get<BoxCollider>()->Refresh();
  }

  // Adds the body before the collider and calls Refresh after writing the radius, because the
  // collider has already been added by then. The reference is good until the node is destroyed.
  Node& Ball(const std::string& name, glm::vec3 at, float radius = 0.5f) {
    Node& n = engine.CreateNode(name);
    n.SetPosition(at);
    n.Add<RigidBody>();
    n.Add<SphereCollider>().radius = radius;
    n.Get<SphereCollider>()->Refresh();
    return n;
  }

  // Each frame is 1/60 s, so 30 frames are half a second, in which a body falls about 1.2 m under
  // Earth gravity.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60.0f);
  }
};

TEST_F(PhysicsComponents, DynamicBodiesWriteTheirNodesAndAMovedNodeDragsItsBody) {
  Node& ball = Ball("Ball", {0.0f, 3.0f, 0.0f});
  Frames(30);
  EXPECT_LT(ball.Position().y, 2.0f) << "the falling body wrote its node";
  ball.SetPosition({20.0f, 5.0f, 0.0f});
  Frames(1);
  EXPECT_NEAR(ball.Position().x, 20.0f, 1e-4f);
  // Only x is compared with the target, since gravity goes on pulling the ball down during the
  // frame.
  EXPECT_NEAR(physics.World().GetPose(ball.Get<RigidBody>()->Id()).position.x, 20.0f, 1e-4f);
  ASSERT_EQ(physics.SphereOverlapBodies({20.0f, ball.Position().y, 0.0f}, 0.1f).size(), 1u);

  // A kinematic body follows its node and pushes what is in the way.
  Node& pusher = Ball("Pusher", {-3.0f, 0.5f, 0.0f});
  pusher.Get<RigidBody>()->SetKinematic(true);
  Node& box = engine.CreateNode("Box");
  box.SetPosition({0.0f, 0.5f, 0.0f});
  box.Add<RigidBody>();
  box.Add<BoxCollider>();
  // Lets the box settle on the ground before the push starts.
  Frames(5);
  for (int i = 0; i < 60; ++i) {
    pusher.Translate({0.1f, 0.0f, 0.0f}, Space::World);
    Frames(1);
  }
  // 60 moves of 0.1 m carry the pusher from -3 to 3. Its front then reaches x = 3.5, so the box,
  // which started at 0, must have been driven ahead.
  EXPECT_NEAR(pusher.Position().x, 3.0f, 1e-3f);
  EXPECT_GT(box.Position().x, 2.5f);
}

TEST_F(PhysicsComponents, ContactHooksReachBothSidesWithTheApproachSpeed) {
  Node& a = Ball("A", {-2.0f, 3.0f, 0.0f});
  Node& b = Ball("B", {2.0f, 3.0f, 0.0f});
  auto& ca = a.Add<ContactCounter>();
  auto& cb = b.Add<ContactCounter>();
  a.Get<RigidBody>()->SetUseGravity(false);
  b.Get<RigidBody>()->SetUseGravity(false);
  a.Get<RigidBody>()->SetVelocity({4.0f, 0.0f, 0.0f});
  b.Get<RigidBody>()->SetVelocity({-4.0f, 0.0f, 0.0f});
  // The surfaces start 3 m apart (4 m less two radii) and close at 8 m/s, so they meet after about
  // 0.375 s, or 23 frames, well within 40.
  Frames(40);
  EXPECT_EQ(ca.begin, 1);
  EXPECT_EQ(cb.begin, 1);
  EXPECT_EQ(ca.lastOther, &b);
  // The sign is the receiver's velocity minus the other's: 4 - (-4) = 8 for A and -4 - 4 = -8 for
  // B.
  EXPECT_NEAR(ca.firstContact.relativeVelocity.x, 8.0f, 0.05f);
  EXPECT_NEAR(cb.firstContact.relativeVelocity.x, -8.0f, 0.05f);
  ASSERT_FALSE(ca.firstContact.points.empty());
  EXPECT_NEAR(ca.firstContact.points[0].normal.x, -1.0f, 1e-3f) << "normal points toward the receiver";
  EXPECT_EQ(ca.firstContact.otherBody, b.Get<RigidBody>());
}

TEST_F(PhysicsComponents, StaysAreGatheredOnlyWhileSomeoneListensForThem) {
  Node& ball = Ball("Ball", {0.0f, 0.5f, 0.0f});
  auto& edges = ball.Add<PhysicsEdgeListener>();
  const ColliderId ballId = ball.Get<SphereCollider>()->Id();
  // Reads the world's events from the last step directly, so it shows whether a stay was produced
  // at all, not merely whether a component heard it. The ball may be on either side of the pair.
  auto staysGathered = [&] {
    int n = 0;
    for (const ContactEvent& e : physics.World().StepEvents())
      n += e.phase == ContactPhase::Stay && (e.colliderA == ballId || e.colliderB == ballId) ? 1 : 0;
    return n;
  };
  Frames(30);
  EXPECT_EQ(edges.begin, 1);
  EXPECT_EQ(staysGathered(), 0) << "the ball resting on the ground with nobody hearing it stay costs no event";

  // A listener that arrives while the pair touches hears it from its first frame on.
  auto& stays = ball.Add<PhysicsStayListener>();
  Frames(3);
  EXPECT_GE(stays.stays, 2);
  EXPECT_EQ(staysGathered(), 1);
  engine.Destroy(stays);
  Frames(3);
  EXPECT_EQ(staysGathered(), 0);

  // Starts and ends still come while no stay is gathered.
  ball.SetPosition({0.0f, 3.0f, 0.0f});
  // From y = 3 the ball drops 2.5 m to the ground in about 0.7 s, or 43 frames, so one end and a
  // second begin both fit.
  Frames(60);
  EXPECT_EQ(edges.end, 1);
  EXPECT_EQ(edges.begin, 2);
}

TEST_F(PhysicsComponents, ChildCollidersFormOneBodyAndTriggersReachTheBodyNode) {
  Node& cart = engine.CreateNode("Cart");
  cart.SetPosition({0.0f, 5.0f, 0.0f});
  auto& body = cart.Add<RigidBody>();
  body.SetUseGravity(false);
  for (float x : {-1.0f, 1.0f}) {
    Node& part = engine.CreateNode("Part", &cart);
    part.SetLocalPosition({x, 0.0f, 0.0f});
    part.Add<BoxCollider>().size = {0.5f, 0.5f, 0.5f};
    part.Get<BoxCollider>()->Refresh();
  }
  auto& counter = cart.Add<ContactCounter>();
  // The collider query reports both parts, while the body query merges them into the one body they
  // share.
  EXPECT_EQ(physics.SphereOverlap({0.0f, 5.0f, 0.0f}, 2.0f).size(), 2u);
  ASSERT_EQ(physics.SphereOverlapBodies({0.0f, 5.0f, 0.0f}, 2.0f).size(), 1u);
  EXPECT_EQ(physics.SphereOverlapBodies({0.0f, 5.0f, 0.0f}, 2.0f)[0], &body);

  Node& zone = engine.CreateNode("Zone");
  zone.SetPosition({0.0f, 5.0f, 6.0f});
  auto& zoneBox = zone.Add<BoxCollider>();
  zoneBox.isTrigger = true;
  zoneBox.size = {4.0f, 4.0f, 4.0f};
  zoneBox.Refresh();
  auto& zoneCounter = zone.Add<ContactCounter>();
  body.SetVelocity({0.0f, 0.0f, 6.0f});
  // The zone spans z = 4 to 8. The parts reach 0.25 m ahead of the cart, so they enter after 3.75
  // m, near frame 38, and the cart stops at z = 6, still inside. That leaves about 22 frames of
  // stays, just above the 20 asked for.
  Frames(60);
  // Two child colliders enter the zone, yet the hook runs once: entering is counted per body, not
  // per collider.
  EXPECT_EQ(counter.enter, 1) << "a trigger event reaches the node of the body a child collider rides on";
  EXPECT_EQ(zoneCounter.enter, 1);
  EXPECT_EQ(zoneCounter.lastOther, &cart);
  EXPECT_GT(zoneCounter.inside, 20);
  // A trigger reports the overlap without slowing the cart.
  EXPECT_NEAR(body.Velocity().z, 6.0f, 1e-4f);
}

TEST_F(PhysicsComponents, LayerChangesOnTheNodeApply) {
  PhysicsLayers layers;
  layers.SetName(3, "Ghost");
  layers.SetCollides(0, 3, false);
  physics.World().SetLayers(layers);
  Node& ball = Ball("Ball", {0.0f, 0.5f, 0.0f});
  Frames(10);
  EXPECT_NEAR(ball.Position().y, 0.5f, 0.05f);
  ball.SetLayer(3);
  // The ball was resting on the ground, so it can only drop below y = 0 if the new layer reached
  // the collider already in the world.
  Frames(30);
  EXPECT_LT(ball.Position().y, 0.0f);
}

TEST_F(PhysicsComponents, DestroyingNodesInsideAContactHookIsSafe) {
  Node& a = Ball("A", {0.0f, 3.0f, 0.0f});
  Node& b = Ball("B", {0.9f, 3.0f, 0.0f});
  a.Get<RigidBody>()->SetUseGravity(false);
  b.Get<RigidBody>()->SetUseGravity(false);
  auto& ca = a.Add<ContactCounter>();
  auto& cb = b.Add<ContactCounter>();
  int calls = 0;
  // Both sides run this, so each node is asked to be destroyed twice; the second request must be
  // harmless.
  auto destroyBoth = [&](const Contact& c) {
    ++calls;
    engine.Destroy(*c.otherNode);
    engine.Destroy(c.collider->GetNode());
  };
  ca.onBegin = destroyBoth;
  cb.onBegin = destroyBoth;
  // The centres are 0.9 m apart with radii of 0.5, so the balls overlap by 0.1 m and touch in the
  // very first frame.
  Frames(1);
  EXPECT_EQ(calls, 2) << "destruction is carried out at the end of the frame: both sides still hear of the touch";
  Frames(3);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(engine.Scenes()[0]->Find("A") == nullptr);
  EXPECT_TRUE(engine.Scenes()[0]->Find("B") == nullptr);
  EXPECT_TRUE(physics.SphereOverlap({0.5f, 3.0f, 0.0f}, 1.0f).empty());
}

TEST_F(PhysicsComponents, ClosingTheirSceneInsideAContactHookStopsFurtherDelivery) {
  Scene& arena = engine.OpenScene("Arena");
  // Makes the balls belong to the arena, so closing it takes them away while the ground's scene
  // stays open.
  engine.SetActiveScene(arena);
  Node& a = Ball("A", {0.0f, 3.0f, 0.0f});
  Node& b = Ball("B", {0.9f, 3.0f, 0.0f});
  a.Get<RigidBody>()->SetUseGravity(false);
  b.Get<RigidBody>()->SetUseGravity(false);
  int calls = 0;
  for (Node* n : {&a, &b}) {
    n->Add<ContactCounter>().onBegin = [&](const Contact&) {
      ++calls;
      engine.CloseScene(arena);
    };
    // A second listener on the same node: delivery has to stop between components of one node as
    // well as between the two nodes. Without that, calls would exceed 1.
    n->Add<ContactCounter>().onBegin = [&](const Contact&) { ++calls; };
  }
  Frames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(physics.SphereOverlap({0.5f, 3.0f, 0.0f}, 1.0f).empty());
}

TEST_F(PhysicsComponents, DisablingTheBodyLeavesItsCollidersStatic) {
  Node& ball = Ball("Ball", {0.0f, 3.0f, 0.0f});
  auto* body = ball.Get<RigidBody>();
  body->SetEnabled(false);
  Frames(30);
  EXPECT_NEAR(ball.Position().y, 3.0f, 1e-5f);
  // The collider is still found where it was, though the body no longer falls.
  EXPECT_EQ(physics.SphereOverlap({0.0f, 3.0f, 0.0f}, 0.1f).size(), 1u);
  body->SetEnabled(true);
  Frames(30);
  EXPECT_LT(ball.Position().y, 2.5f);
}

// Bodies leave the system's lists out of order (a crowd dies one by one); the rest still follow.
TEST_F(PhysicsComponents, BodiesRemovedInAnyOrderLeaveTheOthersWorking) {
  std::vector<Node*> balls;
  // Balls stand 3 m apart, so they never touch and each can be judged alone.
  for (int i = 0; i < 5; ++i) balls.push_back(&Ball("Ball" + std::to_string(i), {i * 3.0f, 0.5f, 0.0f}));
  Frames(2);
  // Takes out the second, fourth and first ball in turn, by destruction and by disabling, so the
  // survivors 2 and 4 must still be matched to their own bodies.
  engine.Destroy(*balls[1]);
  balls[3]->Get<RigidBody>()->SetEnabled(false);  // its collider stays, static
  Frames(1);
  balls[0]->Get<RigidBody>()->SetEnabled(false);
  Frames(1);
  for (int i : {2, 4}) {
    // Moves along z, which gravity does not affect, so the pose can be compared exactly after a
    // frame.
    balls[i]->SetPosition({i * 3.0f, 5.0f, 10.0f});
    Frames(1);
    EXPECT_NEAR(physics.World().GetPose(balls[i]->Get<RigidBody>()->Id()).position.z, 10.0f, 1e-4f) << i;
  }
  EXPECT_EQ(physics.SphereOverlap({9.0f, 0.5f, 0.0f}, 0.1f).size(), 1u) << "the disabled body's collider stays";
  EXPECT_TRUE(physics.SphereOverlap({3.0f, 0.5f, 0.0f}, 0.1f).empty()) << "the destroyed one is gone";
  balls[3]->Get<RigidBody>()->SetEnabled(true);
  balls[3]->SetPosition({9.0f, 5.0f, -10.0f});
  Frames(1);
  EXPECT_NEAR(physics.World().GetPose(balls[3]->Get<RigidBody>()->Id()).position.z, -10.0f, 1e-4f);
  EXPECT_TRUE(physics.SphereOverlap({9.0f, 0.5f, 0.0f}, 0.1f).empty()) << "its collider went back to the body";
}

TEST_F(PhysicsComponents, SleepAskedBeforeTheBodyIsEnabledStartsItAsleep) {
  // The node is built outside any scene, so the kinematic flag and the sleep request are made
  // before the body is live and must be remembered until AddToScene.
  auto node = Node::Make("Fragment");
  node->SetPosition({0.0f, 3.0f, 0.0f});
  auto& body = node->Add<RigidBody>();
  node->Add<SphereCollider>();
  body.SetKinematic(true);
  body.Sleep();
  Node& live = engine.AddToScene(node);
  EXPECT_TRUE(body.IsSleeping());
  EXPECT_TRUE(physics.World().IsKinematic(body.Id()));
  // A kinematic body does not fall, so the height holds; once dynamic and awake it drops about 1.2
  // m, past the 2.5 limit.
  Frames(10);
  EXPECT_NEAR(live.Position().y, 3.0f, 1e-5f);
  body.SetKinematic(false);
  body.WakeUp();
  Frames(30);
  EXPECT_LT(live.Position().y, 2.5f);
}

}  // namespace
}  // namespace rr
