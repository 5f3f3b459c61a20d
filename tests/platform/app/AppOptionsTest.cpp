#include <gtest/gtest.h>

#include "platform/app/AppOptions.h"

namespace rr {
namespace {

TEST(AppOptions, BadValuesGiveOneLineNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--dt", "1"}, "--dt takes seconds above 0 and at most 0.333 (the longest frame the engine runs), not '1'"},
      {{"--dt", "0.5"}, "not '0.5'"},
      {{"--dt", "0"}, "not '0'"},
      {{"--dt", "-0.01"}, "not '-0.01'"},
      {{"--dt", "nan"}, "not 'nan'"},
      {{"--dt", "1e400"}, "not '1e400'"},
      {{"--dt"}, "--dt needs a value"},
      {{"--frames", "-3"}, "--frames takes a whole number"},
      {{"--window", "10x10"}, "--window takes WIDTHxHEIGHT"},
      {{"--seed", "99999999999"}, "--seed takes a whole number"},
  };
  for (const Case& c : cases) {
    std::string error;
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    EXPECT_FALSE(ParseAppOptions(c.args, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(AppOptions, FrameTimesUpToTheEnginesLongestFrameAreKept) {
  for (const char* dt : {"0.0166667", "0.1", "0.333"}) {
    std::string error;
    auto o = ParseAppOptions({"--headless", "--dt", dt}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_FLOAT_EQ(o->dt, std::stof(dt));
    EXPECT_TRUE(o->fixedDt);
  }
}

}  // namespace
}  // namespace rr
