/*
 * Logs two lines under capture while a listener removes itself during the first, so it is called
 * once.
 */
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

namespace rr {

TEST(Log, CapturesLinesInOrderAndListenersMayUnsubscribeWhileCalled) {
  Log::StartCapture();
  int calls = 0;
  int id = 0;
  id = Log::AddListener([&](const LogLine&) {
    ++calls;
    Log::RemoveListener(id);
  });
  Log::Info("first");
  Log::Error("second");
  ASSERT_EQ(Log::Captured().size(), 2u);
  EXPECT_EQ(Log::Captured()[0].text, "first");
  EXPECT_EQ(Log::Captured()[1].level, LogLevel::Error);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Log::Contains("second"));
  // Part of a line's text is not enough for a match.
  EXPECT_FALSE(Log::Contains("secon"));
  Log::StopCapture();
}

}  // namespace rr
