/*
 * Checks which directory is chosen for saved data and that it gets created, by changing
 * environment variables through a guard that restores them when its scope ends.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/PrefsTestSupport.h"

namespace rr {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name(name) {
    // Copied into a string, because the pointer from getenv may not survive the setenv below. A
    // variable that was not set stays empty here and is unset again at the end.
    if (const char* old = getenv(name)) previous = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (previous)
      setenv(name, previous->c_str(), 1);
    else
      unsetenv(name);
  }

 private:
  const char* name;
  std::optional<std::string> previous;
};

using DataDirectoryTest = PrefsDirTest;

TEST_F(DataDirectoryTest, PicksOverrideThenXdgThenHomeAndCreatesIt) {
  ScopedEnv home("HOME", (dir / "home").c_str());
  struct Case {
    const char* name;
    std::string overrideDir;
    std::optional<std::string> xdg;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {"override wins", (dir / "given").string(), (dir / "xdg").string(), dir / "given"},
      {"xdg", "", (dir / "xdg").string(), dir / "xdg" / "rotten-road"},
      {"relative xdg is ignored", "", "relative/xdg", dir / "home" / ".local" / "share" / "rotten-road"},
      {"no xdg", "", std::nullopt, dir / "home" / ".local" / "share" / "rotten-road"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A null value removes the variable, so the case without xdg does not pick up the machine's
    // own setting.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
    // The last two cases expect the same directory; removing it first proves that each call
    // creates it.
    std::filesystem::remove_all(c.expected);
    EXPECT_EQ(DataDirectory::Resolve(c.overrideDir), c.expected.string());
    EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    EXPECT_EQ(DataDirectory::Current(), c.expected.string());
  }
}

}  // namespace
}  // namespace rr
