#include <gtest/gtest.h>

#include "level/Bounds.h"
#include "level/TQ_BoundsExtension.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"

namespace rr {
namespace {

TEST(TQ_BoundsExtension, ContainsTheNearestPointOfTheTargetToThePivot) {
  struct Case {
    const char* what;
    glm::vec3 pivot;
    Bounds bounds, target;
    bool expected;
  };
  const Bounds unit{{-1, -1, -1}, {1, 1, 1}};
  const Case cases[] = {
      {"pivot inside both", {0, 0, 0}, unit, {{-0.5f, -0.5f, -0.5f}, {3, 3, 3}}, true},
      {"nearest point of the target on a face of bounds", {0, 0, 0}, unit, {{1, -1, -1}, {3, 1, 1}}, true},
      {"target beyond bounds", {0, 0, 0}, unit, {{1.01f, -1, -1}, {3, 1, 1}}, false},
      // Only the target's point nearest the pivot counts, not any overlap.
      {"overlap, nearest point inside", {-10, 0, 0}, unit, {{0.5f, -5, -5}, {5, 5, 5}}, true},
      {"overlap, nearest point outside", {10, 0, 0}, unit, {{0.5f, -5, -5}, {5, 5, 5}}, false},
      {"pivot inside the target but bounds elsewhere", {20, 0, 0}, unit, {{10, -1, -1}, {30, 1, 1}}, false},
  };
  Engine engine;
  Node& pivot = engine.CreateNode("pivot");
  for (const Case& c : cases) {
    pivot.SetPosition(c.pivot);
    EXPECT_EQ(TQ_BoundsExtension::ContainBounds(pivot, c.bounds, c.target), c.expected) << c.what;
  }
}

TEST(Bounds, OfABoxColliderFollowsItsNodeTurnScaleAndCentre) {
  Engine engine;
  Node& n = engine.CreateNode("area");
  n.SetPosition({10, 2, -5});
  n.SetEulerAngles({0, 90, 0});
  n.SetLocalScale({2, 1, 1});
  auto& box = n.Add<BoxCollider>();
  box.size = {4, 1, 2};
  box.center = {0, 0, 1};  // one unit along the node's forward, which is world +x after the turn
  const Bounds b = Bounds::Of(box);
  // Local x (scaled to 8) runs along world -z, local z (2) along world +x.
  EXPECT_NEAR(b.min.x, 10, 1e-4);
  EXPECT_NEAR(b.max.x, 12, 1e-4);
  EXPECT_NEAR(b.min.z, -9, 1e-4);
  EXPECT_NEAR(b.max.z, -1, 1e-4);
  EXPECT_NEAR(b.min.y, 1.5f, 1e-4);
  EXPECT_NEAR(b.max.y, 2.5f, 1e-4);
  EXPECT_TRUE(b.Contains({10, 2.5f, -9}));
  EXPECT_FALSE(b.Contains({9.99f, 2, -5}));
  EXPECT_EQ(b.ClosestPoint({0, 2, -5}), glm::vec3(10, 2, -5));
}

}  // namespace
}  // namespace rr
