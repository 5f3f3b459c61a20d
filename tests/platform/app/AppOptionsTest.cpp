/*
 * Checks the command-line parser and its documentation together. Bad and good argument lists go
 * through ParseAppOptions, which returns a result or fills an error string. A last test compares
 * the option names printed by AppUsage with those in the README table.
 */
#include <gtest/gtest.h>

#include "platform/app/AppOptions.h"

#include <fstream>
#include <set>
#include <sstream>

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
    // A fresh string for each case, so text from one failure cannot satisfy the next.
    std::string error;
    SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
    EXPECT_FALSE(ParseAppOptions(c.args, error));
    // A substring match, so the rows after the first need only the part of the message that
    // differs.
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

namespace rr {
namespace {

// Every option --help prints is in the README's command-line table, and the table lists no
// option the game does not take: a player reading either learns the same flags.
TEST(AppOptions, TheReadmeTableListsExactlyTheOptionsHelpPrints) {
  std::set<std::string> help, readme;
  std::istringstream usage(AppUsage());
  // Takes the word after the two-space indent: a line "  --dt X" gives "--dt". Lines indented
  // otherwise are skipped.
  for (std::string line; std::getline(usage, line);)
    if (line.rfind("  --", 0) == 0) help.insert(line.substr(2, line.find(' ', 2) - 2));
  std::ifstream file(std::string(RR_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(file) << "README.md in the source tree";
  bool inTable = false;
  for (std::string line; std::getline(file, line);) {
    if (line == "| option | meaning |") inTable = true;
    else if (inTable && line.rfind("|", 0) != 0) break;
    if (!inTable || line.rfind("| `--", 0) != 0) continue;
    const std::string cell = line.substr(2, line.find(" |", 2) - 2);
    // One cell may name several options: "`--a`, `--b X`" gives --a and --b, each name ending at a
    // space or backtick.
    for (std::size_t at = cell.find("--"); at != std::string::npos; at = cell.find("--", at + 2))
      readme.insert(cell.substr(at, cell.find_first_of(" `", at) - at));
  }
  ASSERT_FALSE(readme.empty()) << "the table under \"| option | meaning |\"";
  // Two one-way checks make the sets equal and name each option that is missing on either side.
  for (const std::string& o : help) EXPECT_TRUE(readme.count(o)) << o << " is in --help but not in README.md's table";
  for (const std::string& o : readme) EXPECT_TRUE(help.count(o)) << o << " is in README.md's table but not in --help";
}

}  // namespace
}  // namespace rr
