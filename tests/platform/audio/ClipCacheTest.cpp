// Synthesised clips kept between runs: the second start reads the stored samples, a changed recipe
// is synthesised again, and a damaged or unwritable cache only costs a synthesis.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TempContent.h"
#include "platform/audio/AudioClips.h"

namespace rr::test {
namespace {

namespace fs = std::filesystem;

const char* kRecipe = R"({"format": 1, "duration": 0.05, "gain": 0.5,
  "voices": [{"wave": "sine", "frequency": 440, "duration": 0.05}]})";

class ClipCache : public ::testing::Test {
 protected:
  void SetUp() override {
    content.Write("audio/beep.json", kRecipe);
    AudioClips::SetContentDirectory(content.Path());
    cache = fs::path(content.Path()) / "cache";
    AudioClips::SetCacheDirectory(cache);
  }
  void TearDown() override {
    AudioClips::SetCacheDirectory({});
    AudioClips::SetContentDirectory(std::string(RR_SOURCE_DIR) + "/content");
  }
  std::vector<fs::path> Stored() const {
    std::vector<fs::path> out;
    if (fs::exists(cache))
      for (auto& e : fs::directory_iterator(cache)) out.push_back(e.path());
    return out;
  }
  TempContent content;
  fs::path cache;
};

TEST_F(ClipCache, TheSecondRunReadsTheStoredSamplesAndANewRecipeIsSynthesisedAgain) {
  AudioClipPtr first = AudioClips::Get("beep");
  ASSERT_TRUE(first);
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(fs::file_size(Stored()[0]), first->samples.size() * sizeof(float));

  // A new run: what it loads comes from the stored file (marked here to tell it apart).
  {
    std::vector<float> marked(first->samples.size(), 0.25f);
    std::ofstream(Stored()[0], std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(marked.data()), static_cast<std::streamsize>(marked.size() * sizeof(float)));
  }
  AudioClips::Clear();
  AudioClipPtr second = AudioClips::Get("beep");
  ASSERT_TRUE(second);
  EXPECT_EQ(second->name, "beep");
  EXPECT_EQ(second->samples, std::vector<float>(first->samples.size(), 0.25f));

  // An edited recipe is another clip: synthesised, stored beside the old one.
  content.Write("audio/beep.json", std::string(kRecipe).replace(std::string(kRecipe).find("440"), 3, "880"));
  AudioClips::Clear();
  AudioClipPtr third = AudioClips::Get("beep");
  ASSERT_TRUE(third);
  EXPECT_EQ(third->samples.size(), first->samples.size());
  EXPECT_NE(third->samples, second->samples);
  EXPECT_EQ(Stored().size(), 2u);
}

TEST_F(ClipCache, ADamagedOrUnwritableCacheOnlyCostsASynthesis) {
  AudioClipPtr fresh = AudioClips::Get("beep");
  ASSERT_TRUE(fresh);
  ASSERT_EQ(Stored().size(), 1u);
  std::ofstream(Stored()[0], std::ios::binary | std::ios::trunc) << "abc";  // not whole samples
  AudioClips::Clear();
  AudioClipPtr again = AudioClips::Get("beep");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->samples, fresh->samples);

  // A file where the cache folder should be: nothing can be stored, the clip still loads.
  fs::remove_all(cache);
  std::ofstream(cache) << "in the way";
  AudioClips::Clear();
  EXPECT_TRUE(AudioClips::Get("beep"));
  EXPECT_TRUE(fs::is_regular_file(cache));
}

}  // namespace
}  // namespace rr::test
