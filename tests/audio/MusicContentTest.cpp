#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClips.h"

namespace rr {
namespace {

// The level soundtracks are synthesised from recipes: each must load, loop for a while, sit at a
// level that neither vanishes under the effects nor clips, and differ from the others.
TEST(MusicContent, LevelSoundtracksLoadAtAHealthyLevelAndDiffer) {
  const std::filesystem::path content = std::filesystem::path(RR_SOURCE_DIR) / "content";
  std::vector<AudioClipPtr> clips;
  for (const char* name : {"music", "music_highway", "music_farm", "music_town"}) {
    AudioClipResult r = LoadAudioClip(content, name);
    ASSERT_TRUE(r) << r.error;
    const AudioClip& c = *r.clip;
    EXPECT_GE(c.Length(), 8.0) << name;
    float peak = 0;
    for (float s : c.samples) peak = std::max(peak, std::abs(s));
    EXPECT_LT(peak, 1.0f) << name << " clips";
    EXPECT_GT(c.Rms(), 0.05) << name << " is too quiet";
    clips.push_back(r.clip);
  }
  for (size_t i = 0; i < clips.size(); ++i)
    for (size_t j = i + 1; j < clips.size(); ++j)
      EXPECT_GT(std::abs(clips[i]->Rms() - clips[j]->Rms()) + std::abs(clips[i]->Length() - clips[j]->Length()), 1e-3)
          << clips[i]->name << " and " << clips[j]->name << " sound alike";
}

}  // namespace
}  // namespace rr
