// The engine's per-type and per-hook indexes: what FindAll/FindFirst and the frame dispatch see as
// components come and go, are deactivated, or are destroyed during a pass.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/render/CameraComponent.h"

namespace rr::test {

/// A base that counts its frames; derived classes inherit the hook.
class IndexedBase : public Component {
  RR_TYPE(IndexedBase)
 public:
  int frames = 0;
  std::function<void(IndexedBase&)> onEveryFrame;

 protected:
  void EveryFrame() override {
    ++frames;
    if (onEveryFrame) onEveryFrame(*this);
  }
};

/// Registered, overrides nothing itself.
class IndexedDerived : public IndexedBase {
  RR_TYPE(IndexedDerived)
};

/// Registered, overrides no dispatched hook.
class IndexedQuiet : public Component {
  RR_TYPE(IndexedQuiet)
};

/// Registered, listens to touches only.
class IndexedToucher : public Component {
  RR_TYPE(IndexedToucher)
 protected:
  void ContactStay(const Contact&) override {}
};

/// Inherits the touch hook and adds a trigger hook and a frame hook.
class IndexedTriggered : public IndexedToucher {
  RR_TYPE(IndexedTriggered)
 protected:
  void TriggerExit(const TriggerContact&) override {}
  void PhysicsStep() override {}
};

void IndexedBase::Describe(TypeBuilder<IndexedBase>&) {}
void IndexedToucher::Describe(TypeBuilder<IndexedToucher>&) {}
void IndexedTriggered::Describe(TypeBuilder<IndexedTriggered>&) {}
RR_REGISTER(IndexedToucher)
RR_REGISTER(IndexedTriggered)
void IndexedDerived::Describe(TypeBuilder<IndexedDerived>&) {}
void IndexedQuiet::Describe(TypeBuilder<IndexedQuiet>&) {}
RR_REGISTER(IndexedBase)
RR_REGISTER(IndexedDerived)
RR_REGISTER(IndexedQuiet)

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ComponentIndexTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::StartCapture(); }
  void TearDown() override { Log::StopCapture(); }
  Engine engine;
};

TEST_F(ComponentIndexTest, HooksAreRecordedPerClassAndInherited) {
  static_assert(IndexedBase::DispatchedHooks<IndexedBase>() == kHookEveryFrame);
  static_assert(IndexedDerived::DispatchedHooks<IndexedDerived>() == kHookEveryFrame);
  static_assert(IndexedQuiet::DispatchedHooks<IndexedQuiet>() == 0);
  EXPECT_EQ(RecordedComponentHooks(typeid(IndexedDerived)), kHookEveryFrame);
  // The physics skips contact and trigger hooks that no class in the chain overrides.
  static_assert(IndexedToucher::DispatchedHooks<IndexedToucher>() == (kHookContacts | kHookContactStay));
  static_assert(IndexedTriggered::DispatchedHooks<IndexedTriggered>() ==
                (kHookContacts | kHookContactStay | kHookTriggers | kHookPhysicsStep));
  // A class that never registered gets every hook, so it is never left out of a pass.
  struct Unregistered : Component {};
  EXPECT_EQ(RecordedComponentHooks(typeid(Unregistered)), kAllHooks);

  auto& derived = engine.CreateNode("d").Add<IndexedDerived>();
  auto& quiet = engine.CreateNode("q").Add<IndexedQuiet>();
  auto& toucher = engine.CreateNode("t").Add<IndexedToucher>();
  auto& unregistered = engine.CreateNode("u").Add<Unregistered>();
  EXPECT_FALSE(ComponentIndex::MayListen(quiet, false));
  EXPECT_FALSE(ComponentIndex::MayListen(quiet, true));
  EXPECT_TRUE(ComponentIndex::MayListen(toucher, false));
  EXPECT_FALSE(ComponentIndex::MayListen(toucher, true));
  EXPECT_TRUE(ComponentIndex::MayListen(unregistered, false));
  EXPECT_TRUE(ComponentIndex::MayListen(unregistered, true));
  // Per phase: the toucher hears staying contacts; a class with only an exit hook hears no staying overlap.
  auto& triggered = engine.CreateNode("x").Add<IndexedTriggered>();
  EXPECT_TRUE(ComponentIndex::MayListen(toucher, false, true));
  EXPECT_FALSE(ComponentIndex::MayListen(triggered, true, true));
  EXPECT_TRUE(ComponentIndex::MayListen(triggered, true, false));
  EXPECT_TRUE(ComponentIndex::MayListen(unregistered, true, true));
  engine.RunFrame(kFrame);
  engine.RunFrame(kFrame);
  EXPECT_EQ(derived.frames, 2);
}

TEST_F(ComponentIndexTest, FindAllListsBaseAndDerivedInCreationOrder) {
  auto& a = engine.CreateNode("a").Add<IndexedDerived>();
  auto& b = engine.CreateNode("b").Add<IndexedBase>();
  auto& c = engine.CreateNode("c").Add<IndexedDerived>();
  engine.CreateNode("q").Add<IndexedQuiet>();
  EXPECT_EQ(engine.FindAll<IndexedBase>(), (std::vector<IndexedBase*>{&a, &b, &c}));
  EXPECT_EQ(engine.FindAll<IndexedDerived>(), (std::vector<IndexedDerived*>{&a, &c}));
  EXPECT_EQ(engine.FindFirst<IndexedBase>(), &a);
  EXPECT_EQ(engine.FindAll<Component>().size(), 4u);
}

TEST_F(ComponentIndexTest, DestroyedOrDeactivatedComponentsLeaveTheIndex) {
  Node& n1 = engine.CreateNode("one");
  Node& n2 = engine.CreateNode("two");
  Node& n3 = engine.CreateNode("three");
  auto& one = n1.Add<IndexedBase>();
  auto& two = n2.Add<IndexedBase>();
  auto& three = n3.Add<IndexedBase>();
  engine.RunFrame(kFrame);

  n1.SetActive(false);
  three.SetEnabled(false);
  EXPECT_EQ(engine.FindAll<IndexedBase>(), (std::vector<IndexedBase*>{&two}));
  EXPECT_EQ(engine.FindAll<IndexedBase>(true), (std::vector<IndexedBase*>{&one, &two, &three}));
  EXPECT_EQ(engine.FindFirst<IndexedBase>(), &two);

  engine.Destroy(two);
  engine.RunFrame(kFrame);
  EXPECT_EQ(engine.FindAll<IndexedBase>(true), (std::vector<IndexedBase*>{&one, &three}));
  EXPECT_EQ(engine.FindFirst<IndexedBase>(), nullptr);

  engine.Destroy(n1);
  engine.RunFrame(kFrame);
  EXPECT_EQ(engine.FindAll<IndexedBase>(true), (std::vector<IndexedBase*>{&three}));
  three.SetEnabled(true);
  int before = three.frames;
  engine.RunFrame(kFrame);
  EXPECT_EQ(three.frames, before + 1);
}

TEST_F(ComponentIndexTest, AQueryMadeWhileAClassHasNoComponentsFindsItsLaterOnes) {
  Node& first = engine.CreateNode("first");
  first.Add<IndexedDerived>();
  engine.Destroy(first);
  engine.RunFrame(kFrame);
  // The query for the base is made now, while the derived class's bucket is empty.
  EXPECT_TRUE(engine.FindAll<IndexedBase>().empty());
  auto& later = engine.CreateNode("later").Add<IndexedDerived>();
  EXPECT_EQ(engine.FindAll<IndexedBase>(), (std::vector<IndexedBase*>{&later}));
}

TEST_F(ComponentIndexTest, DestructionAndCreationDuringAPassKeepTheDispatchWhole) {
  std::vector<IndexedBase*> all;
  for (int i = 0; i < 6; ++i) all.push_back(&engine.CreateNode("n" + std::to_string(i)).Add<IndexedBase>());
  engine.RunFrame(kFrame);
  IndexedBase* spawned = nullptr;
  // The first destroys the second and the last and makes a new one, all during the pass.
  all[0]->onEveryFrame = [&](IndexedBase&) {
    if (spawned) return;
    engine.Destroy(all[1]->GetNode());
    engine.Destroy(*all[5]);
    spawned = &engine.CreateNode("new").Add<IndexedBase>();
  };
  // Destruction waits for the frame's end: the two destroyed ones still run in this pass (seen
  // from their own hooks, as they are gone once the frame ends).
  std::vector<int> framesSeen(6, 0);
  for (int i = 1; i < 6; ++i) all[i]->onEveryFrame = [&framesSeen, i](IndexedBase& self) { framesSeen[i] = self.frames; };
  engine.RunFrame(kFrame);
  framesSeen[0] = all[0]->frames;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(framesSeen[i], 2) << i;
  EXPECT_EQ(spawned->frames, 0);  // joins the next pass
  engine.RunFrame(kFrame);
  EXPECT_EQ(engine.FindAll<IndexedBase>(), (std::vector<IndexedBase*>{all[0], all[2], all[3], all[4], spawned}));
  EXPECT_EQ(all[0]->frames, 3);
  EXPECT_EQ(spawned->frames, 1);
}

TEST_F(ComponentIndexTest, MainCameraFollowsEnableAndDisable) {
  Node& backNode = engine.CreateNode("back");
  auto& back = backNode.Add<CameraComponent>();
  back.main = false;
  Node& frontNode = engine.CreateNode("front");
  auto& front = frontNode.Add<CameraComponent>();
  EXPECT_EQ(CameraComponent::Main(), &front);  // a main camera wins over an earlier other one
  front.SetEnabled(false);
  EXPECT_EQ(CameraComponent::Main(), &back);
  front.SetEnabled(true);
  EXPECT_EQ(CameraComponent::Main(), &front);
  frontNode.SetActive(false);
  EXPECT_EQ(CameraComponent::Main(), &back);
  frontNode.SetActive(true);
  engine.Destroy(frontNode);
  engine.RunFrame(kFrame);
  EXPECT_EQ(CameraComponent::Main(), &back);
  back.SetEnabled(false);
  EXPECT_EQ(CameraComponent::Main(), nullptr);
}

TEST_F(ComponentIndexTest, MainCameraIsTheHighestPriorityTheEarlierAmongEquals) {
  auto& first = engine.CreateNode("first").Add<CameraComponent>();
  auto& second = engine.CreateNode("second").Add<CameraComponent>();
  auto& third = engine.CreateNode("third").Add<CameraComponent>();
  EXPECT_EQ(CameraComponent::Main(), &first);
  second.priority = 2;
  third.priority = 2;
  EXPECT_EQ(CameraComponent::Main(), &second);
  third.priority = 3;
  EXPECT_EQ(CameraComponent::Main(), &third);
  third.main = false;
  EXPECT_EQ(CameraComponent::Main(), &second);
}

}  // namespace
}  // namespace rr::test
