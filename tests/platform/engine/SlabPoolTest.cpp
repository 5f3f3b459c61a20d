/*
 * Checks the pool that hands out fixed-size blocks and the storage of nodes built in the engine.
 * The pool tests allocate and free directly and look at addresses, alignment and the InUse count,
 * also with two threads at once. The node tests compare addresses to show that equal names and
 * tags share one string, and check that a template name belongs to a single root. The last one
 * fills the tag table in a child process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "EngineTestTypes.h"
#include "platform/engine/Log.h"
#include "platform/engine/SlabPool.h"

namespace rr::test {
namespace {

struct Plain : Component {
  int value = 0;
};

TEST(SlabPool, BlocksAreDistinctAlignedAndReusedAcrossSlabs) {
  // 40 bytes at alignment 32 round up to a size of 64, so consecutive blocks can stay aligned.
  struct alignas(32) Odd {
    char bytes[40];
  };
  SlabPool pool(sizeof(Odd), alignof(Odd));
  EXPECT_EQ(pool.BlockSize() % 32, 0u);
  std::vector<void*> blocks;
  for (int i = 0; i < 1000; ++i) blocks.push_back(pool.Allocate());  // many slabs
  std::set<std::uintptr_t> distinct;
  for (void* b : blocks) {
    // An address that is a multiple of 32 leaves no remainder; the set then shows that no block
    // was handed out twice.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 32, 0u);
    distinct.insert(reinterpret_cast<std::uintptr_t>(b));
  }
  EXPECT_EQ(distinct.size(), blocks.size());
  EXPECT_EQ(pool.InUse(), 1000u);
  // A crowd that dies and respawns takes its old blocks again, no new memory.
  for (void* b : blocks) pool.Free(b);
  EXPECT_EQ(pool.InUse(), 0u);
  // All 1000 blocks were freed, so each address given out now must be one already seen in the
  // first round.
  for (int i = 0; i < 1000; ++i) EXPECT_TRUE(distinct.count(reinterpret_cast<std::uintptr_t>(pool.Allocate())));
}

TEST(SlabPool, ThreadsShareAPoolSafely) {
  SlabPool pool(24, 8);
  // Each thread keeps its blocks in a vector of its own, at most 50 at a time, so the pool is all
  // they share.
  auto churn = [&pool] {
    std::vector<void*> mine;
    for (int round = 0; round < 200; ++round) {
      for (int i = 0; i < 50; ++i) mine.push_back(pool.Allocate());
      for (void* b : mine) pool.Free(b);
      mine.clear();
    }
  };
  std::thread a(churn), b(churn);
  a.join();
  b.join();
  EXPECT_EQ(pool.InUse(), 0u);
}

TEST(SlabPool, ObjectsOfOneKindLieTogetherInTheOrderMade) {
  Engine engine;
  Node& root = engine.CreateNode("crowd");
  std::vector<Plain*> made;
  for (int i = 0; i < 64; ++i) made.push_back(&engine.CreateNode("z", &root).Add<Plain>());
  // Within a slab the next one made follows the last: a pass in creation order walks forward.
  int forward = 0;
  for (size_t i = 1; i < made.size(); ++i)
    if (reinterpret_cast<std::uintptr_t>(made[i]) > reinterpret_cast<std::uintptr_t>(made[i - 1])) ++forward;
  // 64 objects make 63 neighbouring pairs. Up to 7 may step backwards, which leaves room for jumps
  // from one slab to another.
  EXPECT_GE(forward, 56);
  // Names of a crowd's nodes are one shared copy.
  EXPECT_EQ(&root.Child(0).Name(), &root.Child(63).Name());
  EXPECT_EQ(root.Child(5).Name(), "z");
  root.Child(5).SetName("other");
  EXPECT_EQ(root.Child(5).Name(), "other");
  EXPECT_EQ(root.Find("other"), &root.Child(5));
  // Renaming one node must not write into the string it shared with the others, so its neighbour
  // is still "z".
  EXPECT_EQ(root.Child(4).Name(), "z");
}

TEST(NodeStorage, ATemplateNameStaysWithItsRootAndGoesWithIt) {
  Engine engine;
  auto root = Node::Make("Walker");
  Node& child = engine.CreateNode("Leg");
  child.SetParent(root.get(), false);
  EXPECT_EQ(root->TemplateName(), "");
  root->SetTemplateName("ZombieWalker");
  EXPECT_EQ(root->TemplateName(), "ZombieWalker");
  // The name is not passed down to children, although this one hangs under the named root.
  EXPECT_EQ(child.TemplateName(), "");
  auto copy = Engine::Clone(*root);
  EXPECT_EQ(copy->TemplateName(), "") << "an instance is not the template";
  EXPECT_EQ(copy->Find("Leg")->Name(), "Leg");
  {
    auto other = Node::Make("Runner");
    other->SetTemplateName("ZombieRunner");
    EXPECT_EQ(other->TemplateName(), "ZombieRunner");
  }  // gone: its entry goes with it, and a node made in its place starts without one
  auto next = Node::Make("Runner");
  EXPECT_EQ(next->TemplateName(), "");
  root->SetTemplateName("");
  EXPECT_EQ(root->TemplateName(), "");
}

// The child process starts its capture after the filling loop, so only the last refusal is
// counted, and a refused tag must leave the node's old one in place. It reports through its exit
// code, 0 for success, and std::_Exit ends it without running destructors.
TEST(NodeStorage, TagsAreSharedAndATagBeyondTheTableIsRefusedWithTheFix) {
  Engine engine;
  Node& a = engine.CreateNode("a");
  Node& b = engine.CreateNode("b");
  EXPECT_EQ(a.Tag(), "Untagged");
  a.SetTag("Player");
  b.SetTag("Player");
  EXPECT_TRUE(a.HasTag("Player"));
  // Compares addresses, not text: both nodes refer to the same stored string.
  EXPECT_EQ(&a.Tag(), &b.Tag());
  EXPECT_EQ(Engine::Clone(a)->Tag(), "Player");
  // Filling the program's table is done in a child process, so this one's table stays as it was.
  EXPECT_EXIT(
      {
        Node& n = engine.CreateNode("n");
        for (std::size_t i = 0; i < Node::kMaxTags; ++i) n.SetTag("kind " + std::to_string(i));
        const std::string kept = n.Tag();
        Log::StartCapture();
        n.SetTag("one too many");
        const auto& lines = Log::Captured();
        const bool said = lines.size() == 1 &&
                          lines[0].text.find("Tag 'one too many' of node 'n' is one more than the 1024") == 0 &&
                          lines[0].text.find("tell single objects apart by their names") != std::string::npos;
        std::_Exit(said && n.Tag() == kept ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace rr::test
