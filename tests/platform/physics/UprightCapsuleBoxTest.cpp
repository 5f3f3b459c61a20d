// The closed-form capsule-box contact against Bullet's own convex test, pose by pose.
#include "platform/physics/UprightCapsuleBox.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace rr {
namespace {

// A collision world with a box and a capsule, with or without the closed form.
struct CapsuleBoxScene {
  // The order matters: the dispatcher keeps a pointer to the configuration and the world to all
  // three, so they are built before it and destroyed after it.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  UprightCapsuleBox closedForm;
  // Bullet takes half extents here, so the top is at y = 0.5. The capsule's 1.1 is the straight
  // part; with the radius it reaches 0.55 + 0.4 = 0.95 from its centre.
  btBoxShape boxShape{btVector3(2.0f, 0.5f, 1.5f)};
  btCapsuleShape capsuleShape{0.4f, 1.1f};
  btCollisionObject box, capsule;

  CapsuleBoxScene(bool useClosedForm, const btTransform& boxPose, const btTransform& capsulePose, bool boxFirst) {
    // Has to come before detection, because the dispatcher picks a pair's algorithm when it first
    // handles that pair.
    if (useClosedForm) closedForm.Install(dispatcher, config);
    box.setCollisionShape(&boxShape);
    box.setWorldTransform(boxPose);
    capsule.setCollisionShape(&capsuleShape);
    capsule.setWorldTransform(capsulePose);
    // The order of adding can decide which object becomes body 0, so both orders are tried.
    world.addCollisionObject(boxFirst ? &box : &capsule);
    world.addCollisionObject(boxFirst ? &capsule : &box);
    world.performDiscreteCollisionDetection();
  }
  ~CapsuleBoxScene() {
    // The world holds plain pointers and still visits its objects when destroyed, while the two
    // objects, declared later, are gone by then.
    world.removeCollisionObject(&capsule);
    world.removeCollisionObject(&box);
  }

  // The deepest point as the capsule sees it: distance, normal toward the capsule, point on the box.
  bool Deepest(float& distance, btVector3& normal, btVector3& onBox) const {
    bool found = false;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const bool capsuleIs0 = m->getBody0() == &capsule;
      for (int k = 0; k < m->getNumContacts(); ++k) {
        const btManifoldPoint& p = m->getContactPoint(k);
        // Overlap is a negative distance, so the smallest value is the deepest. Until a point is
        // found, `distance` is the caller's and must not be compared.
        if (found && p.getDistance() >= distance) continue;
        found = true;
        distance = p.getDistance();
        // Bullet's normal points from body 1 toward body 0, so it is turned round when the capsule
        // is body 1.
        normal = capsuleIs0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
        onBox = capsuleIs0 ? p.getPositionWorldOnB() : p.getPositionWorldOnA();
      }
    }
    return found;
  }
};

btTransform Pose(btVector3 at, btQuaternion turn = btQuaternion::getIdentity()) { return btTransform(turn, at); }

TEST(UprightCapsuleBox, FindsTheContactBulletsConvexTestFinds) {
  const btQuaternion yaw(btVector3(0, 1, 0), 0.5f);
  // A quarter turn about z lays the capsule's long axis along x.
  const btQuaternion lying(btVector3(0, 0, 1), SIMD_HALF_PI);
  const btQuaternion leaning(btVector3(1, 0, 0), 0.3f);
  // Heights add the box's 0.5 and the capsule's 0.95, then a small overlap or gap. Over the
  // corner, the lower cap's centre is at (2.1, 0.85, 1.6), 0.378 from the corner at (2, 0.5, 1.5),
  // so a radius of 0.4 overlaps by 0.022.
  struct Case {
    const char* what;
    btTransform box, capsule;
    bool pointIsUnique;  // beside a face the whole overlap is equally near
  } cases[] = {
      {"standing on the top", Pose({0, 0, 0}), Pose({0.3f, 0.5f + 0.95f - 0.01f, 0.2f}), true},
      {"just above the top", Pose({0, 0, 0}), Pose({0.3f, 0.5f + 0.95f + 0.02f, 0.2f}), true},
      {"on a slab turned about up", Pose({1, -0.5f, 2}, yaw), Pose({1.5f, 0.95f - 0.02f, 2.3f}), true},
      {"over an edge", Pose({0, 0, 0}), Pose({2.1f, 0.5f + 0.95f - 0.03f, 0}), true},
      {"over a corner", Pose({0, 0, 0}), Pose({2.1f, 0.5f + 0.9f, 1.6f}), true},
      {"beside a wall", Pose({0, 0, 0}), Pose({2.0f + 0.4f - 0.01f, 0.3f, 0.5f}), false},
      {"under the box", Pose({0, 0, 0}), Pose({-0.5f, -0.5f - 0.95f + 0.01f, 0}), true},
      {"lying along the box", Pose({0, 0, 0}), Pose({0.2f, 0.5f + 0.4f - 0.01f, 0}, lying), false},
      {"leaning (the general test)", Pose({0, 0, 0}), Pose({0, 0.5f + 0.95f - 0.05f, 0}, leaning), true},
      {"sunk deep (the general test)", Pose({0, 0, 0}), Pose({0, 0.6f, 0}), true},
  };
  for (const Case& c : cases)
    for (bool boxFirst : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (boxFirst ? ", box first" : ", capsule first"));
      // Same poses in both scenes; they differ in whether the closed form is installed.
      CapsuleBoxScene general(false, c.box, c.capsule, boxFirst), closed(true, c.box, c.capsule, boxFirst);
      float dg = 0.0f, dc = 0.0f;
      btVector3 ng, nc, pg, pc;
      ASSERT_TRUE(general.Deepest(dg, ng, pg));
      ASSERT_TRUE(closed.Deepest(dc, nc, pc));
      EXPECT_NEAR(dc, dg, 2e-3f);
      // The normals may differ by about 2.5 degrees at most.
      EXPECT_GT(nc.dot(ng), 0.999f);
      if (c.pointIsUnique) {
        EXPECT_LT((pc - pg).length(), 5e-3f);
      }
    }
}

TEST(UprightCapsuleBox, AnswersOnlyAlongABoxAxisWithTheCoresApart) {
  CapsuleBoxScene standing(true, Pose({0, 0, 0}), Pose({0, 1.45f, 0}), true);
  // A wrapper joins a shape to a pose of its own, so the function can be called directly and given
  // other poses below without another scene.
  btCollisionObjectWrapper box(nullptr, &standing.boxShape, &standing.box, standing.box.getWorldTransform(), -1, -1);
  btCollisionObjectWrapper capsule(nullptr, &standing.capsuleShape, &standing.capsule,
                                   standing.capsule.getWorldTransform(), -1, -1);
  btVector3 normal, point;
  // Starts away from the expected zero, so a distance that was never written would show.
  float distance = 1.0f;
  ASSERT_TRUE(UprightCapsuleBoxContact(capsule, box, normal, point, distance));
  EXPECT_NEAR(distance, 1.45f - 0.95f - 0.5f, 1e-5f);
  EXPECT_NEAR(normal.y(), 1.0f, 1e-6f) << "from the box (B) toward the capsule (A)";
  // With the arguments swapped the normal turns and the point moves to the capsule, since both
  // belong to the second argument.
  ASSERT_TRUE(UprightCapsuleBoxContact(box, capsule, normal, point, distance));
  EXPECT_NEAR(normal.y(), -1.0f, 1e-6f) << "from the capsule (B) toward the box (A)";
  EXPECT_NEAR(point.y(), 0.5f, 1e-5f) << "the capsule's lowest point";

  // A tilt of 0.01 radians is already too much for the closed form, which must then decline rather
  // than approximate.
  const btTransform leaning = Pose({0, 1.45f, 0}, btQuaternion(btVector3(1, 0, 0), 0.01f));
  btCollisionObjectWrapper leaningCapsule(nullptr, &standing.capsuleShape, &standing.capsule, leaning, -1, -1);
  EXPECT_FALSE(UprightCapsuleBoxContact(leaningCapsule, box, normal, point, distance));
  // The capsule's core now runs from y = -0.35 to 0.75 and passes through the box, so there is no
  // nearest distance between the two to build a normal on.
  const btTransform sunk = Pose({0, 0.2f, 0});
  btCollisionObjectWrapper sunkCapsule(nullptr, &standing.capsuleShape, &standing.capsule, sunk, -1, -1);
  EXPECT_FALSE(UprightCapsuleBoxContact(sunkCapsule, box, normal, point, distance));
}

}  // namespace
}  // namespace rr
