#include <gtest/gtest.h>

#include <numeric>

#include "platform/engine/InlineVector.h"

namespace rr {
namespace {

// Growing past the values held in place moves them to the heap and back, keeping what is written.
TEST(InlineVector, HoldsUpToItsCapacityInPlaceAndMoreOnTheHeap) {
  InlineVector<int, 3> v;
  EXPECT_TRUE(v.empty());
  for (std::size_t count : {2u, 5u, 3u, 0u, 4u}) {
    v.assign(count, 7);
    ASSERT_EQ(v.size(), count);
    EXPECT_EQ(v.Span().size(), count);
    for (std::size_t i = 0; i < count; ++i) v[i] = static_cast<int>(i);
    EXPECT_EQ(std::accumulate(v.begin(), v.end(), 0), static_cast<int>(count * (count - (count ? 1 : 0)) / 2))
        << count;
    const InlineVector<int, 3> copy = v;
    EXPECT_TRUE(std::equal(copy.begin(), copy.end(), v.begin(), v.end())) << "a copy holds its own values";
    if (count > 0) {
      v[0] = 99;
      EXPECT_EQ(copy[0], 0);
    }
  }
}

// Appending past the values held in place keeps every one, in order.
TEST(InlineVector, AppendsInPlaceThenOnTheHeap) {
  InlineVector<int, 2> v;
  for (int i = 0; i < 5; ++i) {
    v.push_back(i * 10);
    ASSERT_EQ(v.size(), static_cast<std::size_t>(i + 1));
    for (int j = 0; j <= i; ++j) EXPECT_EQ(v[j], j * 10) << i;
  }
  v.assign(1, 3);
  v.push_back(4);
  EXPECT_EQ(v.size(), 2u);
  EXPECT_EQ(v[1], 4) << "back in place";
}

}  // namespace
}  // namespace rr
