#include "platform/physics/PhysicsPairIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

namespace rr {
namespace {

// Keys crowd into few objects the way a dense crowd's pairs do, so probe runs get long, wrap
// around the table's end and are cut by erasing from their middle; a plain map is the reference.
TEST(PhysicsPairIndexTest, AgreesWithAMapThroughGrowthAndErasure) {
  PhysicsPairIndex index;
  std::map<std::uint64_t, std::uint32_t> reference;
  std::mt19937 rng(7);
  std::uniform_int_distribution<std::uint32_t> object(1, 60);
  std::uniform_int_distribution<int> action(0, 9);
  for (std::uint32_t step = 0; step < 20000; ++step) {
    const std::uint64_t key = (static_cast<std::uint64_t>(object(rng)) << 32) | object(rng);
    if (action(rng) < 6) {
      index.Set(key, step);
      reference[key] = step;
    } else {
      index.Erase(key);
      reference.erase(key);
    }
    if (step % 500 == 0) {
      for (std::uint32_t a = 1; a <= 60; ++a)
        for (std::uint32_t b = 1; b <= 60; ++b) {
          const std::uint64_t k = (static_cast<std::uint64_t>(a) << 32) | b;
          auto it = reference.find(k);
          ASSERT_EQ(index.Find(k), it == reference.end() ? PhysicsPairIndex::kNone : it->second) << a << "," << b;
        }
    }
  }
  index.Clear();
  for (const auto& [k, v] : reference) EXPECT_EQ(index.Find(k), PhysicsPairIndex::kNone);
  EXPECT_EQ(PhysicsPairIndex().Find(1), PhysicsPairIndex::kNone);
}

}  // namespace
}  // namespace rr
