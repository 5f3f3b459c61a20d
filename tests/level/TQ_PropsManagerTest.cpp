/*
 * Checks how a props manager turns a list of templates and amounts into copies scattered over
 * box-shaped areas. A test builds templates, areas and a manager through the fixture's helpers,
 * runs a frame, and then reads totalProps and spawnedProps. Placement happens inside that frame,
 * so the set-up has to be finished before the engine runs. Copies whose footprints clip an earlier
 * shown one stay in the list but are inactive, which is why the tests look at active state as well
 * as counts. Point-sized areas remove the randomness of position where a test needs exact spots.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "level/Bounds.h"
#include "level/TQ_PropsManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"

namespace rr {
namespace {

struct PropsManager : ::testing::Test {
  Engine engine;
  // Holds the template nodes alive, since they belong to no scene. Using a name twice in one test
  // would replace the first node and could leave the TQ_Prop reference returned for it dangling.
  std::map<std::string, std::shared_ptr<Node>> templates;

  PropsManager() {
    engine.OpenScene("Level", 2);
    // The fixture is built afresh for each test, so the same seed gives repeatable draws and loose
    // limits such as "more than 50 of 200" do not flicker.
    Random::Seed(7);
  }

  /// A prop template; a footprint of size 0 means none.
  TQ_Prop& Template(const std::string& name, glm::vec3 position = {}, glm::vec3 footprint = {1, 1, 1},
                    glm::vec3 footprintCentre = {}) {
    // The node is made outside the engine's scene, so Named() counts copies and not the template
    // itself.
    auto node = Node::Make(name);
    node->SetPosition(position);
    auto& prop = node->Add<TQ_Prop>();
    if (footprint != glm::vec3(0)) {
      auto& box = node->Add<BoxCollider>();
      box.isTrigger = true;
      box.size = footprint;
      box.center = footprintCentre;
      // The prop finds its footprint through this field. It stays unset for a size of 0, and such
      // copies take no part in the clipping.
      prop.triggerCollider = &box;
    }
    templates[name] = node;
    return prop;
  }

  // A size of {0, 0, 0} shrinks the area to one point, so the pivot of a copy placed there is
  // known exactly.
  BoxCollider& Area(glm::vec3 position, glm::vec3 size, glm::vec3 euler = {}) {
    Node& n = engine.CreateNode("Area");
    n.SetPosition(position);
    n.SetEulerAngles(euler);
    auto& box = n.Add<BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    return box;
  }

  // Areas and entries are filled in after the component is added, which works because placement
  // waits for the next frame. An empty area list or a null template is accepted here so that the
  // error test can use it.
  TQ_PropsManager& Manager(std::vector<BoxCollider*> areas, std::vector<std::pair<TQ_Prop*, int>> entries) {
    auto& m = engine.CreateNode("PropsManager").Add<TQ_PropsManager>();
    for (auto* a : areas) m.spawnableAreas.push_back(a);
    for (auto& [prop, amount] : entries) m.props.push_back({prop, amount});
    return m;
  }

  // A lost prop becomes a null entry instead of being skipped, so indexes still match
  // spawnedProps.
  std::vector<Node*> Copies(const TQ_PropsManager& m) const {
    std::vector<Node*> out;
    for (auto& p : m.spawnedProps) out.push_back(p ? &p->GetNode() : nullptr);
    return out;
  }

  // Only root nodes are looked at, so a copy still hanging under a parent would not be counted.
  int Named(const std::string& name) const {
    int n = 0;
    for (auto& root : engine.ActiveScene()->Roots()) n += root->Name() == name;
    return n;
  }
};

TEST_F(PropsManager, MakesAmountCopiesOfEachEntryInOrderAndCountsHiddenOnesToo) {
  TQ_Prop& none = Template("Crate");
  TQ_Prop& barrel = Template("Barrel");
  TQ_Prop& tree = Template("Tree");
  // A point-sized area drops every copy on the same spot: all but the first clip and hide.
  auto& m = Manager({&Area({4, 0, 4}, {0, 0, 0})}, {{&none, 0}, {&barrel, 3}, {&tree, 1}});
  // Adding the manager places nothing by itself.
  EXPECT_EQ(m.totalProps, 0);
  engine.RunFrame(1.0f / 60);
  ASSERT_EQ(m.totalProps, 4);
  ASSERT_EQ(m.spawnedProps.size(), 4u);
  const char* names[] = {"Barrel", "Barrel", "Barrel", "Tree"};
  int shown = 0;
  for (size_t i = 0; i < 4; ++i) {
    ASSERT_TRUE(m.spawnedProps[i]) << i;
    EXPECT_EQ(m.spawnedProps[i]->GetNode().Name(), names[i]);
    shown += m.spawnedProps[i]->GetNode().ActiveSelf();
  }
  // The unit footprints are centred on the shared pivot, so the point of the first copy nearest
  // the pivot is the pivot itself, which lies inside the other three footprints.
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(m.spawnedProps[0]->GetNode().ActiveSelf()) << "the first copy has nothing to clip";
  EXPECT_EQ(Named("Crate"), 0);
}

TEST_F(PropsManager, CopiesLandInsideTheAreasWorldBoundsAtTheTemplatesHeight) {
  // The template's x and z of 100 lie far outside both areas, so a copy that kept them would fail
  // the test; only the height of 2.5 carries over.
  TQ_Prop& lamp = Template("Lamp", {100, 2.5f, 100}, {0, 0, 0});
  // The second area is turned a quarter: its long side runs along world z.
  BoxCollider& flat = Area({0, 7, 0}, {10, 1, 4});
  // Length 20 along local x becomes world z from -30 to -10, and width 2 becomes world x from 49
  // to 51.
  BoxCollider& turned = Area({50, -3, -20}, {20, 1, 2}, {0, 90, 0});
  auto& m = Manager({&flat, &turned}, {{&lamp, 200}});
  engine.RunFrame(1.0f / 60);
  ASSERT_EQ(m.totalProps, 200);
  const Bounds a = Bounds::Of(flat), b = Bounds::Of(turned);
  int inA = 0, inB = 0;
  for (Node* n : Copies(m)) {
    ASSERT_NE(n, nullptr);
    glm::vec3 p = n->Position();
    EXPECT_FLOAT_EQ(p.y, 2.5f) << "whatever the areas' heights";
    EXPECT_TRUE(n->ActiveSelf()) << "no footprint, never hidden";
    bool insideA = p.x >= a.min.x && p.x <= a.max.x && p.z >= a.min.z && p.z <= a.max.z;
    bool insideB = p.x >= b.min.x && p.x <= b.max.x && p.z >= b.min.z && p.z <= b.max.z;
    EXPECT_TRUE(insideA || insideB) << p.x << ", " << p.z;
    inA += insideA;
    inB += insideB;
  }
  EXPECT_GT(inA, 50) << "both areas are drawn";
  EXPECT_GT(inB, 50);
  EXPECT_NEAR(b.max.z - b.min.z, 20, 1e-3) << "the turned area's world bounds are used";
}

TEST_F(PropsManager, AFixedTurnIsAppliedAboutTheVerticalOnTopOfTheTemplatesRotation) {
  TQ_Prop& wreck = Template("Wreck", {5, 1, -3}, {0, 0, 0});
  wreck.GetNode().SetEulerAngles({10, 30, 0});  // tipped over a little
  // Equal limits turn the random range into a fixed angle.
  wreck.minRotation = wreck.maxRotation = 90;
  auto& m = Manager({&Area({20, 0, 20}, {0, 0, 0})}, {{&wreck, 3}});
  engine.RunFrame(1.0f / 60);
  // The left factor is applied last, so the 90 degree turn is about the world vertical. Swapping
  // the factors would turn the wreck about its own tipped axis.
  const glm::quat expected = QuatFromEuler({0, 90, 0}) * QuatFromEuler({10, 30, 0});
  for (Node* n : Copies(m)) {
    // A quaternion and its negative describe the same rotation, hence the absolute value of the
    // dot product.
    EXPECT_NEAR(std::abs(glm::dot(n->Rotation(), expected)), 1.0f, 1e-5);
    EXPECT_NEAR(glm::distance(n->Position(), glm::vec3(20, 1, 20)), 0.0f, 1e-4) << "the turn does not move it";
  }
}

TEST_F(PropsManager, RandomTurnsStayWithinTheRange) {
  TQ_Prop& fence = Template("Fence", {}, {0, 0, 0});
  fence.minRotation = 20;
  fence.maxRotation = 70;
  auto& m = Manager({&Area({0, 0, 0}, {30, 1, 30})}, {{&fence, 50}});
  engine.RunFrame(1.0f / 60);
  for (Node* n : Copies(m)) {
    // The template has no rotation of its own, so the copy's yaw is the random turn alone. A range
    // of 20 to 70 also keeps clear of the wrap at 360.
    float yaw = n->EulerAngles().y;
    EXPECT_GE(yaw, 20 - 1e-3f);
    EXPECT_LE(yaw, 70 + 1e-3f);
  }
}

TEST_F(PropsManager, AHiddenCopyDoesNotHideALaterOne) {
  // Every pivot lands on (10, 0, 10). Footprints along x, relative to the pivot:
  //   first  [2.5, 3.5]  shown: nothing before it;
  //   second [0, 4]      holds the first's point nearest the pivot (2.5): hidden;
  //   third  [-3, 1]     misses the first's nearest point (2.5) but holds the second's (0):
  //                      shown only because hidden copies are left out of the test.
  TQ_Prop& first = Template("First", {}, {1, 1, 1}, {3, 0, 0});
  TQ_Prop& second = Template("Second", {}, {4, 1, 1}, {2, 0, 0});
  TQ_Prop& third = Template("Third", {}, {4, 1, 1}, {-1, 0, 0});
  // These footprints sit off-centre, so any turn would swing them around the pivot and spoil the
  // intervals worked out above.
  for (TQ_Prop* p : {&first, &second, &third}) p->minRotation = p->maxRotation = 0;
  auto& m = Manager({&Area({10, 0, 10}, {0, 0, 0})}, {{&first, 1}, {&second, 1}, {&third, 1}});
  engine.RunFrame(1.0f / 60);
  auto copies = Copies(m);
  ASSERT_EQ(copies.size(), 3u);
  EXPECT_TRUE(copies[0]->ActiveSelf());
  EXPECT_FALSE(copies[1]->ActiveSelf());
  EXPECT_TRUE(copies[2]->ActiveSelf());
}

TEST_F(PropsManager, ATemplateWithoutFootprintNeitherHidesNorIsHidden) {
  TQ_Prop& bare = Template("Bare", {}, {0, 0, 0});
  TQ_Prop& boxed = Template("Boxed");
  // All four copies share the origin. The boxed one comes third and finds no earlier footprint to
  // clip, and the last bare one has none to be tested with.
  auto& m = Manager({&Area({0, 0, 0}, {0, 0, 0})}, {{&bare, 2}, {&boxed, 1}, {&bare, 1}});
  engine.RunFrame(1.0f / 60);
  for (Node* n : Copies(m)) EXPECT_TRUE(n->ActiveSelf()) << n->Name();
}

TEST_F(PropsManager, NoFootprintOrTemporaryParentOutlivesThePlacementFrame) {
  TQ_Prop& crate = Template("Crate");
  auto& m = Manager({&Area({0, 0, 0}, {40, 1, 40})}, {{&crate, 6}});
  engine.RunFrame(1.0f / 60);
  ASSERT_EQ(m.totalProps, 6);
  for (auto& p : m.spawnedProps) {
    ASSERT_TRUE(p);
    // Footprints serve only the placement; both the field and the collider component are gone by
    // the end of the same frame.
    EXPECT_FALSE(p->triggerCollider);
    EXPECT_EQ(p->GetNode().Get<BoxCollider>(), nullptr);
  }
  EXPECT_EQ(Named("SpawnedPropParent"), 0);
  // Finding the six copies among the roots shows that they were moved out of the temporary parent
  // and did not vanish with it.
  EXPECT_EQ(Named("Crate"), 6);
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(m.totalProps, 6) << "placement runs once";
}

TEST_F(PropsManager, MissingAreasOrTemplatesAreReportedAndTheRestPlaced) {
  Log::StartCapture();
  TQ_Prop& crate = Template("Crate");
  auto& noArea = Manager({}, {{&crate, 2}});
  auto& noTemplate = Manager({&Area({0, 0, 0}, {40, 1, 40})}, {{nullptr, 1}, {&crate, 2}});
  // No area is needed when no copies are asked for, so this manager must not add a third error to
  // the two expected below.
  auto& nothingAsked = Manager({}, {{&crate, 0}});
  engine.RunFrame(1.0f / 60);
  EXPECT_EQ(noArea.totalProps, 0);
  EXPECT_EQ(noTemplate.totalProps, 2);
  EXPECT_EQ(nothingAsked.totalProps, 0);
  int errors = 0;
  for (auto& line : Log::Captured()) errors += line.level == LogLevel::Error;
  EXPECT_EQ(errors, 2);
  EXPECT_TRUE(Log::Contains("TQ_PropsManager on 'PropsManager' has props to place but no spawnable area; add box "
                            "colliders to \"spawnableAreas\"."));
  Log::StopCapture();
}

}  // namespace
}  // namespace rr
