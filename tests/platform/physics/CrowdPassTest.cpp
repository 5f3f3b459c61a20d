#include "platform/physics/CrowdPass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace rr {
namespace {

CrowdMember At(float x, float z, float radius = 0.4f, float mass = 70.0f) {
  CrowdMember m;
  m.x = x;
  m.z = z;
  m.bottom = 0.0f;
  m.top = 1.9f;
  m.radius = radius;
  m.inverseMass = mass > 0.0f ? 1.0f / mass : 0.0f;
  m.layerBit = 1u << 3;
  m.crowdMask = 1u << 3;
  return m;
}

float Gap(const CrowdMember& a, const CrowdMember& b) {
  return std::hypot(b.x - a.x, b.z - a.z) - a.radius - b.radius;
}

TEST(CrowdPass, PushesAnOverlappingPairApartByInverseMassAndStopsItClosingIn) {
  CrowdPass pass;
  std::vector<CrowdMember> m = {At(0.0f, 0.0f, 0.4f, 70.0f), At(0.6f, 0.0f, 0.4f, 210.0f)};
  m[0].vx = 1.0f;   // walking into the other
  m[1].vx = -1.0f;
  m[0].vz = 0.5f;   // sideways: kept
  EXPECT_EQ(pass.Run(m), 1);
  EXPECT_NEAR(Gap(m[0], m[1]), 0.0f, 1e-5f);
  // The lighter one gives three times as much ground.
  EXPECT_NEAR(m[0].x, -0.15f, 1e-5f);
  EXPECT_NEAR(m[1].x, 0.65f, 1e-5f);
  EXPECT_NEAR(m[1].vx - m[0].vx, 0.0f, 1e-5f) << "no closing speed is left";
  EXPECT_NEAR(70.0f * m[0].vx + 210.0f * m[1].vx, 70.0f - 210.0f, 1e-3f) << "momentum is kept";
  EXPECT_FLOAT_EQ(m[0].vz, 0.5f);
  EXPECT_TRUE(m[0].moved && m[1].moved);

  // Moving apart, or standing apart: nothing changes.
  std::vector<CrowdMember> apart = {At(0.0f, 0.0f), At(0.81f, 0.0f)};
  apart[0].vx = -1.0f;
  apart[1].vx = 1.0f;
  EXPECT_EQ(pass.Run(apart), 1) << "within the touching margin";
  EXPECT_FALSE(apart[0].moved || apart[1].moved);
  EXPECT_FLOAT_EQ(apart[0].vx, -1.0f);
}

TEST(CrowdPass, LeavesAloneWhatDoesNotMeet) {
  CrowdPass pass;
  struct Case {
    const char* what;
    std::function<void(CrowdMember&, CrowdMember&)> change;
    int touching;
  };
  const Case cases[] = {
      {"one above the other", [](CrowdMember&, CrowdMember& b) { b.bottom = 2.0f, b.top = 3.9f; }, 0},
      {"layers that are no crowd pair", [](CrowdMember&, CrowdMember& b) { b.layerBit = 1u << 4; }, 0},
      {"two sleepers", [](CrowdMember& a, CrowdMember& b) { a.awake = b.awake = false; }, 1},
      {"two that nothing moves", [](CrowdMember& a, CrowdMember& b) { a.inverseMass = b.inverseMass = 0.0f; }, 1},
  };
  for (const Case& c : cases) {
    std::vector<CrowdMember> m = {At(0.0f, 0.0f), At(0.5f, 0.0f)};
    c.change(m[0], m[1]);
    EXPECT_EQ(pass.Run(m), c.touching) << c.what;
    EXPECT_FLOAT_EQ(m[0].x, 0.0f) << c.what;
    EXPECT_FLOAT_EQ(m[1].x, 0.5f) << c.what;
    EXPECT_FALSE(m[0].moved || m[1].moved) << c.what;
  }
  // A sleeper pushed by an awake member moves (the world wakes it); a static member stays put.
  std::vector<CrowdMember> m = {At(0.0f, 0.0f, 0.4f, 0.0f), At(0.5f, 0.0f)};
  m[1].awake = false;
  pass.Run(m);
  EXPECT_FLOAT_EQ(m[0].x, 0.0f);
  EXPECT_NEAR(m[1].x, 0.8f, 1e-5f);
  EXPECT_TRUE(m[1].moved);
  EXPECT_FALSE(m[0].moved);
  // Two on one spot part along x.
  std::vector<CrowdMember> same = {At(1.0f, 1.0f), At(1.0f, 1.0f)};
  pass.Run(same);
  EXPECT_NEAR(Gap(same[0], same[1]), 0.0f, 1e-5f);
  EXPECT_LT(same[0].x, same[1].x);
}

// The grid finds exactly the pairs a test of every pair finds, wherever they stand and whatever
// their sizes (members nothing moves, so one run only counts): in one patch, where each cell has
// a bucket of its own, and in patches kilometres apart, where cells share hashed buckets.
TEST(CrowdPass, GridFindsEveryTouchingPair) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(-12.0f, 12.0f), size(0.2f, 0.7f);
  CrowdPass pass;
  for (int round = 0; round < 6; ++round) {
    std::vector<CrowdMember> m;
    const float apart = round % 2 ? 4000.0f : 0.0f;
    for (int i = 0; i < 400 + 100 * round; ++i)
      m.push_back(At(place(random) + (i % 3) * apart, place(random) - (i % 2) * apart, size(random), 0.0f));
    int expected = 0;
    for (std::size_t i = 0; i < m.size(); ++i)
      for (std::size_t j = i + 1; j < m.size(); ++j)
        expected += Gap(m[i], m[j]) < CrowdPass::kTouchMargin ? 1 : 0;
    EXPECT_GT(expected, 40);
    EXPECT_EQ(pass.Run(m), expected) << "round " << round;
  }
}

TEST(CrowdPass, ADenseCrowdSettlesApartAndTheSameCrowdSettlesTheSameWay) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> place(-4.0f, 4.0f);
  std::vector<CrowdMember> start;
  for (int i = 0; i < 100; ++i) start.push_back(At(place(random), place(random)));
  auto settle = [&] {
    std::vector<CrowdMember> m = start;
    CrowdPass pass;
    for (int step = 0; step < 120; ++step) {
      for (CrowdMember& c : m) c.moved = false;
      pass.Run(m);
    }
    return m;
  };
  std::vector<CrowdMember> a = settle();
  float worst = 0.0f;
  for (std::size_t i = 0; i < a.size(); ++i)
    for (std::size_t j = i + 1; j < a.size(); ++j) worst = std::min(worst, Gap(a[i], a[j]));
  EXPECT_GT(worst, -0.02f) << "no two overlap by more than 2 cm";
  std::vector<CrowdMember> b = settle();
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].x, b[i].x);
    EXPECT_EQ(a[i].z, b[i].z);
  }
}

}  // namespace
}  // namespace rr
