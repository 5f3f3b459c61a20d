/*
 * Drives the prefs command line through RunPrefsCommand against a scratch directory and checks
 * exit status, standard output and error text separately. State passes from one call to the next
 * through the store in that directory, so a set in one Run is what a later get, list or delete
 * works on. The last test leaves the command aside: it fills the process-wide in-memory store and
 * checks the JSON that DumpPrefsJson makes from it. Expected listings are compared whole, so
 * order, quoting and line ends are all part of what is tested.
 */
#include <gtest/gtest.h>

#include "platform/engine/Json.h"
#include <sstream>

#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsCommand.h"
#include "platform/prefs/PrefsTestSupport.h"

namespace rr {
namespace {

// Keeps the two streams apart, so a test can require that a failure prints nothing on standard
// output and a success nothing on the error stream.
struct CommandResult {
  int status;
  std::string out;
  std::string err;
};

class PrefsCommandTest : public PrefsDirTest {
 public:
  // Runs one command on the fixture's directory with fresh streams, so nothing printed by an
  // earlier call leaks into the result. Arguments arrive already split, which lets a key or value
  // hold spaces, quotes or line breaks without any shell quoting.
  CommandResult Run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int status = RunPrefsCommand(args, dir.string(), out, err);
    return {status, out.str(), err.str()};
  }
};

TEST_F(PrefsCommandTest, SetGetAndListRoundTripEveryType) {
  struct Case {
    std::vector<std::string> set;
    std::string printed;
  };
  // Each row is set and then read back. "+3" comes back as 3, so the number is stored and not its
  // spelling; -2147483648 is the lowest 32-bit integer; 0.1 must print in its short form; and an
  // empty string prints as a bare line end.
  const Case cases[] = {
      {{"set", "Currency", "int", "1500"}, "1500"},
      {{"set", "NextWaveIndex", "int", "+3"}, "3"},
      {{"set", "debt", "int", "-2147483648"}, "-2147483648"},
      {{"set", "MasterVolume", "float", "0.1"}, "0.1"},
      {{"set", "sfxVolume", "float", "-80"}, "-80"},
      {{"set", "lastLevel", "string", "Wave 3; 'night'"}, "Wave 3; 'night'"},
      {{"set", "empty", "string", ""}, ""},
      {{"set", "it's \"quoted\"; --", "string", "x"}, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set[1]);
    CommandResult set = Run(c.set);
    EXPECT_EQ(set.status, 0) << set.err;
    // A successful set is silent on both streams.
    EXPECT_EQ(set.out + set.err, "");
    CommandResult get = Run({"get", c.set[1]});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, c.printed + "\n");
  }
  // The game reads what the command wrote, with its type.
  {
    auto store = PreferenceStore::Open(dir);
    EXPECT_EQ(store->GetInt("Currency"), 1500);
    EXPECT_EQ(store->GetFloat("MasterVolume"), 0.1f);
    // Reading a float key as an int gives the caller's default and does not convert the 0.1.
    EXPECT_EQ(store->GetInt("MasterVolume", -1), -1);
    EXPECT_EQ(store->GetString("lastLevel"), "Wave 3; 'night'");
  }
  CommandResult list = Run({"prefs", "list"});  // a leading "prefs" is accepted too
  EXPECT_EQ(list.status, 0);
  // Lines follow the byte order of the raw keys: capitals come before small letters, and the
  // quoted key sorts by its i, between empty and lastLevel, not by the quote mark printed in
  // front. Plain words such as x stay bare; an empty string or text with spaces or quotes is
  // quoted.
  EXPECT_EQ(list.out,
            "Currency int 1500\n"
            "MasterVolume float 0.1\n"
            "NextWaveIndex int 3\n"
            "debt int -2147483648\n"
            "empty string \"\"\n"
            "\"it's \\\"quoted\\\"; --\" string x\n"
            "lastLevel string \"Wave 3; 'night'\"\n"
            "sfxVolume float -80\n");
}

TEST_F(PrefsCommandTest, ListKeepsOneLinePerKey) {
  ASSERT_EQ(Run({"set", "multi\nline", "string", "a\\b\r\nc"}).status, 0);
  EXPECT_EQ(Run({"list"}).out, "\"multi\\nline\" string \"a\\\\b\\r\\nc\"\n");
  // Spaces, tabs, quotes and other control bytes cannot run two words together either.
  ASSERT_EQ(Run({"set", "two words", "string", "tab\there \"q\" \x01"}).status, 0);
  ASSERT_EQ(Run({"set", " lead", "string", ""}).status, 0);
  // The key with a leading space now comes first, because a space sorts below the letters. Its
  // quotes are what make that space visible.
  EXPECT_EQ(Run({"list"}).out,
            "\" lead\" string \"\"\n"
            "\"multi\\nline\" string \"a\\\\b\\r\\nc\"\n"
            "\"two words\" string \"tab\\there \\\"q\\\" \\x01\"\n");
  // Unlike list, get prints the stored bytes unescaped and adds one line end, so the carriage
  // return and newline come out as they went in.
  EXPECT_EQ(Run({"get", "multi\nline"}).out, "a\\b\r\nc\n");
}

TEST_F(PrefsCommandTest, DeleteAndClear) {
  ASSERT_EQ(Run({"set", "a", "int", "1"}).status, 0);
  ASSERT_EQ(Run({"set", "b", "int", "2"}).status, 0);
  EXPECT_EQ(Run({"delete", "a"}).status, 0);
  EXPECT_EQ(Run({"list"}).out, "b int 2\n");
  // Deleting a missing key counts as success, whereas get on a missing key returns 1.
  EXPECT_EQ(Run({"delete", "never there"}).status, 0);
  EXPECT_EQ(Run({"clear"}).status, 0);
  EXPECT_EQ(Run({"list"}).out, "");
}

TEST_F(PrefsCommandTest, BadArgumentsFailWithOneLineAndChangeNothing) {
  ASSERT_EQ(Run({"set", "Currency", "int", "10"}).status, 0);
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  // Status 2 marks a request that is malformed, and 1 a well-formed one that could not be met,
  // here the absent key. The number rows sit on the edges: 2147483648 is one above the largest
  // 32-bit integer, and 1e50 is beyond the range of a float.
  const Case cases[] = {
      {{}, 2, "usage:"},
      {{"prefs"}, 2, "usage:"},
      {{"lst"}, 2, "unknown command \"lst\""},
      {{"get"}, 2, "prefs get KEY"},
      {{"get", "a", "b"}, 2, "prefs get KEY"},
      {{"set", "Currency", "int"}, 2, "prefs set KEY int|float|string VALUE"},
      {{"set", "Currency", "integer", "5"}, 2, "unknown type \"integer\""},
      {{"set", "Currency", "int", "five"}, 2, "\"five\" is not a 32-bit integer"},
      {{"set", "Currency", "int", "12abc"}, 2, "not a 32-bit integer"},
      {{"set", "Currency", "int", "2147483648"}, 2, "not a 32-bit integer"},
      {{"set", "Currency", "int", "1.5"}, 2, "not a 32-bit integer"},
      {{"set", "Currency", "int", ""}, 2, "not a 32-bit integer"},
      {{"set", "Currency", "float", "1e50"}, 2, "not a finite number"},
      {{"set", "Currency", "float", "nan"}, 2, "not a finite number"},
      {{"set", "Currency", "float", "0,5"}, 2, "not a finite number"},
      {{"delete"}, 2, "prefs delete KEY"},
      {{"clear", "now"}, 2, "prefs clear"},
      {{"get", "absent"}, 1, "no key \"absent\""},
  };
  for (const Case& c : cases) {
    CommandResult r = Run(c.args);
    SCOPED_TRACE(r.err);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.says), std::string::npos);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
  }
  // Many rows above aimed a bad set at Currency, so finding the 10 unchanged shows that values are
  // checked before anything is written.
  EXPECT_EQ(Run({"list"}).out, "Currency int 10\n");
}

TEST_F(PrefsCommandTest, RefusesToChangeAStoreThatCannotBeWritten) {
  // A plain file stands where a parent directory is needed, so creating the data directory below
  // it fails whatever the user's permissions. Run always passes dir itself, hence the direct call.
  WriteFile(dir / "file", "");
  std::ostringstream out, err;
  EXPECT_EQ(RunPrefsCommand({"set", "a", "int", "1"}, (dir / "file" / "data").string(), out, err), 1);
  std::string line = err.str();
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
  EXPECT_NE(line.find("nothing was changed"), std::string::npos) << line;
  // The reason itself, not a pointer to a log nobody sees.
  EXPECT_NE(line.find("cannot create the data directory"), std::string::npos) << line;
  EXPECT_EQ(line.find("see the log"), std::string::npos) << line;
}

TEST_F(PrefsCommandTest, DumpIsTypedJson) {
  PreferenceStore& store = Prefs::OpenInMemory();
  store.SetInt("Currency", 3);
  store.SetFloat("MasterVolume", 0.1f);
  store.SetFloat("whole", 2.0f);
  store.SetString("lastLevel", "Wave\"1\"");
  std::string text = DumpPrefsJson();
  nlohmann::json dump = nlohmann::json::parse(text);
  EXPECT_TRUE(dump["Currency"].is_number_integer());
  EXPECT_EQ(dump["Currency"], 3);
  EXPECT_TRUE(dump["MasterVolume"].is_number_float());
  EXPECT_EQ(dump["MasterVolume"].get<double>(), 0.1);  // the shortest text, not 0.100000001…
  EXPECT_TRUE(dump["whole"].is_number_float());
  // The parsed value alone would not show the spelling; the text must keep the .0 so that a reader
  // sees a float and not the integer 2.
  EXPECT_NE(text.find("2.0"), std::string::npos) << text;
  EXPECT_EQ(dump["lastLevel"], "Wave\"1\"");
  // The fixture's TearDown does not close the process-wide store, so the test does it here, and
  // then checks that a dump without a store is still valid JSON.
  Prefs::Close();
  EXPECT_EQ(DumpPrefsJson(), "{}");
}

}  // namespace
}  // namespace rr
