/*
 * Checks node transforms, cloning and component lookup on small trees. The transform tests set
 * local or world values on one node and read the results on another, by hand-worked numbers or by
 * multiplying the local matrices up the parent chain. The clone test copies a tree whose
 * components point inside and outside it and follows each handle in the copy. The lookup test
 * switches a middle node off and on to see which searches skip inactive branches.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <functional>

#include "EngineTestTypes.h"
#include "platform/engine/SingleInstance.h"

namespace rr::test {
namespace {

// Compares with a small tolerance, since rotations in float seldom land exactly on 0 or 1.
void ExpectVec(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

struct Transforms : ::testing::Test {
  Engine engine;
};

TEST_F(Transforms, PositiveYawCarriesForwardTowardRight) {
  Node& n = engine.CreateNode("n");
  n.SetEulerAngles({0, 90, 0});
  // Forward is +z at rest and right is +x, so a quarter turn of yaw takes them to +x and -z.
  ExpectVec(n.Forward(), {1, 0, 0});
  ExpectVec(n.Right(), {0, 0, -1});
  n.SetEulerAngles({90, 0, 0});  // positive pitch looks down
  ExpectVec(n.Forward(), {0, -1, 0});
}

TEST_F(Transforms, EulerAnglesRoundTripInZeroTo360) {
  const glm::vec3 cases[] = {{10, 20, 30}, {350, 5, 0}, {0, 270, 45}, {30, 181, 359}};
  Node& n = engine.CreateNode("n");
  for (auto e : cases) {
    n.SetEulerAngles(e);
    glm::vec3 back = n.EulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // Same rotation either way.
    glm::quat q1 = QuatFromEuler(e), q2 = QuatFromEuler(back);
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1. The
    // angles are not compared directly because different triples can describe one rotation.
    EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-4);
  }
}

TEST_F(Transforms, ChildWorldPoseFollowsParentAndReparentKeepsIt) {
  Node& parent = engine.CreateNode("p");
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  Node& child = engine.CreateNode("c", &parent);
  child.SetLocalPosition({0, 0, 1});
  // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and moved by the
  // parent's 10 to x = 12.
  ExpectVec(child.Position(), {12, 0, 0});
  ExpectVec(parent.InverseTransformPoint(child.Position()), {0, 0, 1});
  // Passing true keeps the world pose, so the position and forward below must match those under
  // the parent.
  child.SetParent(nullptr, true);
  ExpectVec(child.Position(), {12, 0, 0});
  ExpectVec(child.Forward(), {1, 0, 0});
  child.Translate({0, 0, 1});  // along its own forward
  ExpectVec(child.Position(), {13, 0, 0});
  child.LookAt({13, 0, 5});
  // From (13, 0, 0) the target (13, 0, 5) lies straight along +z.
  ExpectVec(child.Forward(), {0, 0, 1});
}

// The world values a node keeps follow every change above it: each step below reads the
// grandchild (so its values are kept) and then changes something higher up.
TEST_F(Transforms, KeptWorldValuesFollowEveryChangeAbove) {
  Node& root = engine.CreateNode("root");
  Node& mid = engine.CreateNode("mid", &root);
  Node& leaf = engine.CreateNode("leaf", &mid);
  Node& other = engine.CreateNode("other");
  other.SetPosition({0, 5, 0});
  mid.SetLocalPosition({0, 0, 2});
  leaf.SetLocalPosition({1, 0, 0});
  // What the world values must be, from the local values alone.
  auto expected = [](const Node& n) {
    glm::mat4 m(1.0f);
    for (const Node* p = &n; p; p = p->Parent()) {
      glm::mat4 local = glm::translate(glm::mat4(1.0f), p->LocalPosition()) * glm::mat4_cast(p->LocalRotation()) *
                        glm::scale(glm::mat4(1.0f), p->LocalScale());
      // Climbing the chain puts each parent's matrix on the left, so for the leaf the product ends
      // as root * mid * leaf.
      m = local * m;
    }
    return m;
  };
  auto check = [&](const char* step) {
    SCOPED_TRACE(step);
    const glm::mat4 want = expected(leaf);
    // Read before anything keeps the world values above it, and again after: the same numbers.
    const glm::vec3 midBefore = mid.Position();
    const glm::mat4 got = leaf.LocalToWorld();
    // An exact comparison on purpose: working the position out afresh and reading it from kept
    // values must give identical numbers.
    EXPECT_EQ(mid.Position(), midBefore);
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], want[c][r], 1e-4f) << c << "," << r;
    ExpectVec(leaf.Position(), glm::vec3(want[3]));
    // Column 2 is the image of the z axis. Once mid is scaled by 2 its length is 2, so it has to
    // be normalized before it is compared with a direction.
    ExpectVec(leaf.Forward(), glm::normalize(glm::vec3(want[2])));
  };
  // The order matters: each change builds on the state the one before it left, and the check in
  // between reads the leaf again. Moving mid with false keeps its local values, so its world pose
  // jumps; with true the world pose stays and the local values are worked out anew.
  const struct {
    const char* step;
    std::function<void()> change;
  } steps[] = {
      {"first read", [] {}},
      {"root moves", [&] { root.SetPosition({3, 0, 0}); }},
      {"root turns", [&] { root.SetEulerAngles({0, 90, 0}); }},
      {"mid scales", [&] { mid.SetLocalScale({2, 2, 2}); }},
      {"mid turns in world", [&] { mid.SetRotation(QuatFromEuler({0, 0, 30})); }},
      {"root rotates about an axis", [&] { root.RotateAround({1, 0, 0}, 20.0f, Space::World); }},
      {"root looks at a point", [&] { root.LookAt({-4, 2, 9}); }},
      {"mid moves under another node", [&] { mid.SetParent(&other, false); }},
      {"that node moves", [&] { other.Translate({0, 0, 1}, Space::World); }},
      {"mid back under root, keeping its pose", [&] { mid.SetParent(&root, true); }},
      {"root moves again", [&] { root.SetLocalPosition({0, 0, -7}); }},
  };
  for (const auto& s : steps) {
    s.change();
    check(s.step);
  }
  // A copy starts from its own values, not the source's kept ones.
  Node& copy = engine.Instantiate(root, Pose{{1, 2, 3}, QuatFromEuler({0, 45, 0})});
  Node* copiedLeaf = copy.Find("mid/leaf");
  ASSERT_TRUE(copiedLeaf);
  const glm::mat4 want = expected(*copiedLeaf);
  // The leaf's local values came along with the copy, but its world position must follow the
  // copied root's new pose.
  ExpectVec(copiedLeaf->Position(), glm::vec3(want[3]));
}

TEST_F(Transforms, CloneRemapsReferencesInsideTheTreeAndKeepsThoseOutside) {
  Node& outside = engine.CreateNode("outside");
  auto src = Node::Make("src");
  auto child = Node::Make("child");
  child->SetParent(src.get(), false);
  auto& rootRec = src->Add<Recorder>();
  auto& childRec = child->Add<Recorder>();
  rootRec.target = child.get();
  rootRec.peer = &childRec;
  // One handle leaves the tree and one points back at its root, so the list has to be remapped
  // entry by entry.
  rootRec.list = {Handle<Node>(&outside), Handle<Node>(src.get())};
  rootRec.counter = 7;
  childRec.target = &outside;

  // The source is never added to the scene; only the copy joins it and becomes active.
  Node& copy = engine.Instantiate(*src, Pose{{1, 2, 3}, {}});
  auto* r = copy.Get<Recorder>();
  Node* copyChild = copy.Find("child");
  ASSERT_TRUE(r && copyChild);
  EXPECT_EQ(r->counter, 7);
  EXPECT_EQ(r->target.Get(), copyChild);
  // The peer must be the copied child's own recorder, not the one in the source tree.
  EXPECT_EQ(r->peer.Get(), copyChild->Get<Recorder>());
  EXPECT_EQ(r->list[0].Get(), &outside);
  EXPECT_EQ(r->list[1].Get(), &copy);
  EXPECT_EQ(copyChild->Get<Recorder>()->target.Get(), &outside);
  ExpectVec(copy.Position(), {1, 2, 3});
  EXPECT_TRUE(copy.ActiveInHierarchy());
}

TEST_F(Transforms, FindingComponentsDownUpAndAcrossScenes) {
  Node& root = engine.CreateNode("root");
  Node& mid = engine.CreateNode("mid", &root);
  Node& leaf = engine.CreateNode("leaf", &mid);
  auto& r = leaf.Add<Recorder>();
  EXPECT_EQ(root.FindInChildren<Recorder>(), &r);
  // The search upwards begins at the node itself, so the leaf finds its own recorder, while mid
  // below does not see its child's.
  EXPECT_EQ(leaf.FindInParents<Recorder>(), &r);
  EXPECT_EQ(mid.FindInParents<Recorder>(), nullptr);
  mid.SetActive(false);
  // The leaf itself is still switched on; the inactive node above it is enough to hide its
  // recorder, unless true is passed to include inactive ones.
  EXPECT_EQ(root.FindInChildren<Recorder>(), nullptr);
  EXPECT_EQ(root.FindInChildren<Recorder>(true), &r);
  EXPECT_EQ(engine.FindFirst<Recorder>(), nullptr);
  EXPECT_EQ(SingleInstance<Recorder>::Get(), nullptr);
  mid.SetActive(true);
  // The lookup finds the recorder again after having returned null, so the earlier miss was not
  // remembered.
  EXPECT_EQ(SingleInstance<Recorder>::Get(), &r);
  EXPECT_EQ(root.Find("mid/leaf"), &leaf);
  EXPECT_EQ(leaf.Path(), "root/mid/leaf");
}

}  // namespace
}  // namespace rr::test
