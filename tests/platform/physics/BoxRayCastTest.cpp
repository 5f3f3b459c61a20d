// The box ray cast answers as Bullet's own ray test does, to the bit: boxes of many sizes, turned
// and placed anywhere, met by rays from outside, from inside, grazing and falling short.
#include "platform/physics/BoxRayCast.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace rr {
namespace {

struct Recorder : btCollisionWorld::RayResultCallback {
  bool hit = false;
  btScalar fraction = 0;
  btVector3 normal{0, 0, 0};
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
    EXPECT_TRUE(inWorld);
    hit = true;
    fraction = r.m_hitFraction;
    normal = r.m_hitNormalLocal;
    m_closestHitFraction = fraction;
    return fraction;
  }
};

bool SameBits(btScalar a, btScalar b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(BoxRayCast, AnswersAsBulletsRayTestToTheBit) {
  std::mt19937 rng(7);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  int hits = 0;
  for (int i = 0; i < 4000; ++i) {
    btBoxShape box(btVector3(uniform(0.05f, 40.0f), uniform(0.05f, 5.0f), uniform(0.05f, 40.0f)));
    if (i % 4 == 0) box.setMargin(uniform(0.0f, 0.1f));
    btCollisionObject object;
    object.setCollisionShape(&box);
    btQuaternion turn = i % 3 == 0 ? btQuaternion::getIdentity()
                                   : btQuaternion(btVector3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)).normalized(),
                                                  uniform(-3.1f, 3.1f));
    btVector3 centre(uniform(-200, 200), uniform(-5, 5), uniform(-200, 200));
    object.setWorldTransform(btTransform(turn, centre));
    // Aimed at a point in or just beside the box, from up to 20 m off, reaching short of it or past.
    const btVector3 half = box.getHalfExtentsWithMargin() * 1.2f;
    btVector3 aim = object.getWorldTransform() *
                    btVector3(uniform(-half.x(), half.x()), uniform(-half.y(), half.y()), uniform(-half.z(), half.z()));
    btVector3 away = btVector3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
    if (i % 7 == 0) away = btVector3(0, 1, 0);  // straight down, as a wheel's ray
    btVector3 start = i % 5 == 0 ? centre : aim + away.normalized() * uniform(0.3f, 20.0f);
    btVector3 end = start + (aim - start) * uniform(0.3f, 2.0f);
    btTransform from(btQuaternion::getIdentity(), start), to(btQuaternion::getIdentity(), end);
    Recorder bullet, ours;
    if (i % 6 == 0) bullet.m_closestHitFraction = ours.m_closestHitFraction = uniform(0.0f, 1.0f);
    btCollisionWorld::rayTestSingle(from, to, &object, &box, object.getWorldTransform(), bullet);
    RayAgainstBox(from, to, object, box, ours);
    ASSERT_EQ(ours.hit, bullet.hit) << "ray " << i;
    if (!bullet.hit) continue;
    ++hits;
    EXPECT_TRUE(SameBits(ours.fraction, bullet.fraction)) << "ray " << i << ": " << ours.fraction << " vs " << bullet.fraction;
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(SameBits(ours.normal[k], bullet.normal[k])) << "ray " << i << " normal " << k;
  }
  EXPECT_GT(hits, 1000) << "the table should hit the boxes often";
}

}  // namespace
}  // namespace rr
