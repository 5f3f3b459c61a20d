/*
 * Tests a one-shot blast against bodies in a physics scene. A test places floating boxes, adds the
 * blast component to a new node and runs frames; the push lands on the second frame, so speeds are
 * read only after two. Those speeds then show the fall-off, the reach and the single push per
 * body.
 */
#include "platform/engine/Json.h"

#include "CombatPhysicsFixture.h"
#include "combat/TQ_ExplosionPhysicsForce.h"

namespace rr::test {
namespace {

struct Explosion : CombatPhysics {
  TQ_ExplosionPhysicsForce& Blast(glm::vec3 at) {
    Node& n = engine.CreateNode("Explosion");
    n.SetPosition(at);
    return n.Add<TQ_ExplosionPhysicsForce>();
  }
  static float Speed(Node& n) { return glm::length(n.Get<RigidBody>()->Velocity()); }
};

TEST_F(Explosion, PushesOnceOneFrameAfterItStartsFallingOffWithDistance) {
  // Floating 1 kg boxes, so a change of velocity is the impulse itself.
  Node& near = Box("Near", {2.5f, 0.0f, 0.0f}, glm::vec3(1.0f), false);
  // The box is 1 m wide, so its nearest face is 6 m from the centre: 4 * (1 - 6/10) = 1.6 m/s.
  Node& mid = Box("Mid", {0.0f, 0.0f, -6.5f}, glm::vec3(1.0f), false);
  // The nearest face is 11.5 m away, past the radius of 10.
  Node& far = Box("Far", {12.0f, 0.0f, 0.0f}, glm::vec3(1.0f), false);
  Blast({0.0f, 0.0f, 0.0f});

  Frames(1);
  EXPECT_EQ(Speed(near), 0.0f) << "not on its first frame";
  Frames(1);
  // Linear fall-off from 4 at the centre to 0 at 10, measured to the nearest face.
  EXPECT_NEAR(Speed(near), 4.0f * (1.0f - 2.0f / 10.0f), 0.1f);
  EXPECT_NEAR(Speed(mid), 4.0f * (1.0f - 6.0f / 10.0f), 0.1f);
  EXPECT_GT(Speed(near), Speed(mid));
  EXPECT_EQ(Speed(far), 0.0f) << "out of reach";
  EXPECT_GT(near.Get<RigidBody>()->Velocity().x, 0.0f) << "away from the centre";
  EXPECT_GT(near.Get<RigidBody>()->Velocity().y, 0.0f) << "and lifted";

  const float before = Speed(near);
  Frames(30);
  EXPECT_NEAR(Speed(near), before, 0.01f) << "never pushed again";
  EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(Explosion, ABodyWithSeveralCollidersInReachIsPushedOnce) {
  Node& single = Box("Single", {-4.5f, 0.0f, 0.0f}, glm::vec3(1.0f), false);
  Node& several = Box("Several", {4.5f, 0.0f, 0.0f}, glm::vec3(1.0f), false);
  for (int i = 0; i < 2; ++i) {  // more shapes inside the same box: same mass, same bounds
    Node& part = engine.CreateNode("Part", &several);
    BoxCollider& box = part.Add<BoxCollider>();
    box.size = glm::vec3(0.5f);
    box.Refresh();
  }
  // One collider for the single box and three for the other, so a push per collider would make the
  // second box about three times as fast.
  ASSERT_EQ(physics.SphereOverlap({0.0f, 0.0f, 0.0f}, 10.0f).size(), 4u);
  Blast({0.0f, 0.0f, 0.0f});
  Frames(2);
  ASSERT_GT(Speed(single), 0.5f);
  EXPECT_NEAR(Speed(several), Speed(single), 0.02f);
}

TEST_F(Explosion, ExplosionForceIsAuthored) {
  Node& box = Box("Box", {2.5f, 0.0f, 0.0f}, glm::vec3(1.0f), false);
  // Set before any frame runs, so the push on the second frame uses it: 2 m to the nearest face
  // gives 40 * 0.8 = 32 m/s.
  Blast({0.0f, 0.0f, 0.0f}).explosionForce = 40.0f;
  Frames(2);
  EXPECT_NEAR(Speed(box), 40.0f * 0.8f, 1.0f);
  EXPECT_EQ(TQ_ExplosionPhysicsForce::StaticType().FindField("explosionForce")->DefaultValue(), 4.0);
}

}  // namespace
}  // namespace rr::test
