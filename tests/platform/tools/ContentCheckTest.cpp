/*
 * Runs the content checker over a private copy of the shipped content and looks at the errors it
 * reports. The fixture makes the copy before each test and deletes it afterwards, so a test can
 * spoil or remove files without touching the source tree. One test expects no errors from the
 * untouched copy, which the others build on: with one file spoiled, the first error must belong to
 * that file. The last test works without the copy and checks how a single error line is split into
 * file, pointer and message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/audio/AudioClips.h"
#include "platform/tools/ContentCheck.h"

namespace rr {
namespace {
namespace fs = std::filesystem;

// A copy of the shipped content in the test's own directory, to spoil one file at a time.
class ContentCopy : public ::testing::Test {
 protected:
  // The process id and test name keep tests that run at the same time in separate directories. A
  // process id can come round again, so leftovers under the same name are removed before copying.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("rr-check-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::copy(fs::path(RR_SOURCE_DIR) / "content", dir, fs::copy_options::recursive);
  }
  // The content directories are set through static calls and so outlast the test. Both are pointed
  // back at the source tree before the copy is deleted, so that later tests do not look in a
  // directory that is gone.
  void TearDown() override {
    Resources::SetContentDirectory(std::string(RR_SOURCE_DIR) + "/content");
    AudioClips::SetContentDirectory(fs::path(RR_SOURCE_DIR) / "content");
    fs::remove_all(dir);
  }
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // checker reads it. The old contents of the file are replaced, not added to.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
  std::string All(const std::vector<ContentError>& errors) {
    std::string text;
    for (const ContentError& e : errors) text += e.Text() + "\n";
    return text;
  }
  fs::path dir;
};

TEST_F(ContentCopy, TheShippedContentIsClean) {
  auto errors = CheckContentDirectory(dir.string());
  EXPECT_TRUE(errors.empty()) << All(errors);
}

// Every kind of file the game loads is checked from the directory given, and its error names the
// file and the JSON pointer.
TEST_F(ContentCopy, EveryKindOfFileTheGameLoadsIsChecked) {
  struct Case {
    const char* file;
    const char* text;
    const char* pointer;
    const char* says;
  } cases[] = {
      {"animations/Zombie.animator.json", R"({"format":1,"layers":[]})", "/layers", "at least one layer"},
      {"animations/Zombie.animator.json", "{\"format\":1,", "", "not valid JSON"},
      {"animations/Zombie.animator.json", R"({"format":1,"layers":[{"name":5,"states":[{"name":"A"}]}]})",
       "/layers/0/name", "expected the layer's name"},
      {"audio/engine.json", R"({"format":1,"duration":"long"})", "/duration", ""},
      {"audio/engine.json", R"({"format":1,"duration":1e400})", "", "out of range"},
      {"ads/network.json", R"({"format":1,"units":5})", "/units", ""},
      {"ads/network.json", "[", "", ""},
      {"input/axes.json", R"({"format":1,"inputs":[{"name":3}]})", "/inputs/0/name", ""},
      {"input/axes.json", R"({"format":1,"inputs":[1e400]})", "", "out of range"},
      {"physics/settings.json", R"({"format":1,"stepRate":"fast"})", "/stepRate", ""},
      {"physics/layers.json", R"({"format":2})", "/format", ""},
      {"render/quality.json", R"({"format":1,"levels":[{"name":5}]})", "/levels/0/name", ""},
      {"render/quality.json", R"({"format":1,"levels":{}})", "/levels", ""},
  };
  // Each round spoils one file, runs the checker and restores the file before judging the result.
  // Without the restore, the next case would start with two bad files and its first error could
  // name the wrong one.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.text);
    fs::path original = fs::path(RR_SOURCE_DIR) / "content" / c.file;
    Write(c.file, c.text);
    auto errors = CheckContentDirectory(dir.string());
    fs::copy_file(original, dir / c.file, fs::copy_options::overwrite_existing);
    // This has to stop the test, because the checks below read the first element.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].file, c.file) << All(errors);
    EXPECT_EQ(errors[0].pointer, c.pointer) << All(errors);
    EXPECT_NE(errors[0].message.find(c.says), std::string::npos) << All(errors);
    // The copy lives at a path that differs from run to run; messages must speak of files relative
    // to the content directory.
    EXPECT_EQ(errors[0].message.find(dir.string()), std::string::npos) << "paths are relative: " << All(errors);
  }
}

// A component's clip comes from the directory checked, not from the one the process started with.
TEST_F(ContentCopy, ClipReferencesResolveInTheCheckedDirectory) {
  // The source tree still has this clip. If the lookup went there instead of to the copy, the
  // reference would resolve and no error would appear.
  fs::remove(dir / "audio" / "click.json");
  auto errors = CheckContentDirectory(dir.string());
  std::string all = All(errors);
  EXPECT_NE(all.find("Audio clip \"click\" not found"), std::string::npos) << all;
}

TEST(ContentErrorLine, SplitsFileAndPointer) {
  // Each pair holds a raw line and the parts wanted from it. In the first, the directory /c is cut
  // off, leaving render/quality.json, /levels/0 and the message. The last has no recognisable file
  // in front, so the whole line becomes the message and the file name passed by the caller is
  // used.
  const std::pair<const char*, ContentError> cases[] = {
      {"/c/render/quality.json: /levels/0: expected a level", {"render/quality.json", "/levels/0", "expected a level"}},
      {"render/quality.json: : not valid JSON", {"render/quality.json", "", "not valid JSON"}},
      {"render/quality.json: not valid JSON", {"render/quality.json", "", "not valid JSON"}},
      {"render/quality.json: /: expected valid JSON", {"render/quality.json", "", "expected valid JSON"}},
      {"something else entirely", {"render/quality.json", "", "something else entirely"}},
  };
  for (const auto& [line, want] : cases) {
    ContentError e = ContentErrorFromLine("/c", "render/quality.json", line);
    EXPECT_EQ(e.Text(), want.Text()) << line;
    EXPECT_EQ(e.pointer, want.pointer) << line;
  }
}

}  // namespace
}  // namespace rr
