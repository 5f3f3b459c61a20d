// The step world takes fewer passes over its bodies than Bullet's own and must land every body
// where Bullet's own world does, to the bit: falling, damped, kinematic, weightless, sleeping and
// resting bodies side by side, stepped as PhysicsWorld steps (one step at a time) and with substeps;
// only a body that does not turn keeps its rotation as it stands (BulletStepWorld.h).
#include "platform/physics/BulletStepWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace rr {
namespace {

// A world of either kind on parts of its own, so the two kinds share nothing while they step.
template <class World>
struct WorldParts {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &config};
};

// A world of either kind with the same bodies, made the same way.
template <class World>
struct SideBySide : WorldParts<World> {
  using WorldParts<World>::world;
  btBoxShape ground{btVector3(50, 1, 50)};
  btSphereShape ball{0.5f};
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  btRigidBody& Add(btScalar mass, btCollisionShape& shape, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    return *bodies.back();
  }

  SideBySide() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.addRigidBody(&Add(0, ground, btVector3(0, -1, 0)));
    world.addRigidBody(&Add(1, ball, btVector3(0, 4, 0)));  // falls and lands
    btRigidBody& damped = Add(2, ball, btVector3(3, 1, 0));
    damped.setDamping(0.4f, 0.3f);
    damped.setLinearVelocity(btVector3(2, 3, -1));
    damped.setAngularVelocity(btVector3(1, 0, 2));
    world.addRigidBody(&damped);
    btRigidBody& mover = Add(0, ball, btVector3(-3, 0.5f, 0));
    // Kinematic and not static, as PhysicsWorld marks one.
    mover.setCollisionFlags((mover.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
    mover.setActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(&mover);
    btRigidBody& weightless = Add(1, ball, btVector3(6, 2, 0));
    weightless.setFlags(weightless.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world.addRigidBody(&weightless);
    weightless.setLinearVelocity(btVector3(0, 0, 1));
    btRigidBody& sleeper = Add(1, ball, btVector3(-6, 3, 0));
    world.addRigidBody(&sleeper);
    sleeper.setActivationState(ISLAND_SLEEPING);
    btRigidBody& pushed = Add(1, ball, btVector3(0, 0.5f, 3));  // resting, then pushed
    world.addRigidBody(&pushed);
  }

  void Step(int i, int substeps) {
    // The kinematic body moves by its transform, as PhysicsWorld moves one.
    btTransform t = bodies[3]->getWorldTransform();
    t.getOrigin() += btVector3(0.05f, 0, 0.02f);
    bodies[3]->setWorldTransform(t);
    if (i == 30) bodies[6]->applyCentralImpulse(btVector3(0, 4, -2));
    if (i == 40) bodies[6]->applyCentralForce(btVector3(30, 0, 0));
    if (substeps == 0) world.stepSimulation(1.0f / 60.0f, 0);
    else world.stepSimulation(substeps / 60.0f, substeps, 1.0f / 60.0f);
  }
};

bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(&a, &b, sizeof(btScalar) * 3) == 0; }

TEST(BulletStepWorld, StepsEveryKindOfBodyExactlyAsBulletsOwnWorld) {
  for (int substeps : {0, 2}) {
    SCOPED_TRACE(substeps == 0 ? "one step at a time" : "two substeps");
    SideBySide<btDiscreteDynamicsWorld> bullet;
    SideBySide<BulletStepWorld> ours;
    for (int i = 0; i < 90; ++i) {
      bullet.Step(i, substeps);
      ours.Step(i, substeps);
      for (std::size_t b = 0; b < bullet.bodies.size(); ++b) {
        const btRigidBody& want = *bullet.bodies[b];
        const btRigidBody& got = *ours.bodies[b];
        ASSERT_TRUE(SameBits(got.getWorldTransform().getOrigin(), want.getWorldTransform().getOrigin()))
            << "body " << b << " after step " << i;
        ASSERT_TRUE(SameBits(got.getLinearVelocity(), want.getLinearVelocity())) << "body " << b << " after step " << i;
        ASSERT_TRUE(SameBits(got.getAngularVelocity(), want.getAngularVelocity())) << "body " << b << " after step " << i;
        ASSERT_EQ(got.getActivationState(), want.getActivationState()) << "body " << b << " after step " << i;
        ASSERT_EQ(got.getHitFraction(), want.getHitFraction()) << "body " << b << " after step " << i;
      }
    }
    // The falling ball has landed on the ground and the weightless one has kept its height.
    EXPECT_NEAR(ours.bodies[1]->getWorldTransform().getOrigin().y(), 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(ours.bodies[4]->getWorldTransform().getOrigin().y(), 2.0f);
  }
}

// One step at a time, as PhysicsWorld steps: a crate thrown spinning lands where Bullet's own world
// lands it, to the bit, and an upright walker (rotation frozen) keeps its rotation to the bit while
// it walks where Bullet's walks it.
template <class World>
struct StepScene : WorldParts<World> {
  using WorldParts<World>::world;
  btBoxShape groundShape{btVector3(50, 0.5f, 50)};
  btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
  btCapsuleShape capsuleShape{0.4f, 1.1f};
  std::unique_ptr<btRigidBody> ground, spinner, walker;

  StepScene() {
    world.setGravity(btVector3(0, -9.81f, 0));
    ground = Body(0.0f, groundShape, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    // A crate thrown spinning, and an upright walker (rotation frozen) turned a little and walking.
    spinner = Body(20.0f, boxShape, btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(-10, 2, 0)));
    spinner->setLinearVelocity(btVector3(3, 2, 0));
    spinner->setAngularVelocity(btVector3(1, 4, -2));
    walker = Body(70.0f, capsuleShape, btTransform(btQuaternion(btVector3(0, 1, 0), 0.7f), btVector3(10, 1, 0)));
    walker->setAngularFactor(btVector3(0, 0, 0));
    walker->setActivationState(DISABLE_DEACTIVATION);
  }
  ~StepScene() {
    for (auto* b : {ground.get(), spinner.get(), walker.get()}) world.removeRigidBody(b);
  }
  std::unique_ptr<btRigidBody> Body(float mass, btCollisionShape& shape, const btTransform& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) shape.calculateLocalInertia(mass, inertia);
    auto body = std::make_unique<btRigidBody>(mass, nullptr, &shape, inertia);
    body->setWorldTransform(at);
    body->setInterpolationWorldTransform(at);
    world.addRigidBody(body.get());
    return body;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      walker->setLinearVelocity(btVector3(0, walker->getLinearVelocity().y(), 1.5f));
      world.stepSimulation(1.0f / 60.0f, 0);
    }
  }
};

bool SameStepBits(const btTransform& a, const btTransform& b) {
  for (int r = 0; r < 3; ++r)
    if (!(a.getBasis()[r] == b.getBasis()[r])) return false;
  return a.getOrigin() == b.getOrigin();
}

TEST(BulletStepWorld, StepsATurningBodyAsBulletAndKeepsTheRotationOfOneThatDoesNotTurn) {
  StepScene<btDiscreteDynamicsWorld> bullet;
  StepScene<BulletStepWorld> ours;
  const btMatrix3x3 standing = ours.walker->getWorldTransform().getBasis();
  for (int round = 0; round < 4; ++round) {
    bullet.Steps(30);
    ours.Steps(30);
    EXPECT_TRUE(SameStepBits(ours.spinner->getWorldTransform(), bullet.spinner->getWorldTransform())) << round;
    const btTransform& walker = ours.walker->getWorldTransform();
    for (int r = 0; r < 3; ++r) EXPECT_TRUE(walker.getBasis()[r] == standing[r]) << round << " row " << r;
    EXPECT_LT((walker.getOrigin() - bullet.walker->getWorldTransform().getOrigin()).length(), 1e-3f) << round;
    EXPECT_TRUE(ours.walker->getInterpolationWorldTransform().getBasis()[0] == standing[0]);
  }
  EXPECT_GT(ours.walker->getWorldTransform().getOrigin().z(), 2.5f) << "it walked";
  EXPECT_LT(ours.walker->getWorldTransform().getOrigin().y(), 0.96f) << "and stands on the ground";
}

}  // namespace
}  // namespace rr
