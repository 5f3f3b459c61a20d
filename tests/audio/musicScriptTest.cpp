/*
 * Tests a component that draws a clip from its list, plays it on its node's source and draws again
 * when it ends. The clips are made in code, so their lengths can be set against frames of 0.02 s.
 */
#include "GameAudioFixture.h"

#include <set>

#include "audio/musicScript.h"

namespace rr::test {
namespace {

struct MusicScript : GameAudio {
  Node& node = engine.CreateNode("Radio");
  AudioSourceComponent& source = node.Add<AudioSourceComponent>();

  // Play-on-enable is off, so any sound comes from the component. The list is filled before the
  // first frame, when playing starts.
  musicScript& Player(std::vector<AudioClipPtr> clips) {
    source.SetPlayOnEnable(false);
    auto& m = node.Add<musicScript>();
    m.musicClips = std::move(clips);
    return m;
  }
};

TEST_F(MusicScript, OneClipIsPlayedAgainWheneverItEnds) {
  Player({Clip("tune", 0.05)});
  EXPECT_FALSE(source.IsPlaying()) << "nothing before the first frame";
  // A restart shows as a playing time lower than in the frame before.
  int restarts = 0;
  double last = 0;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    ASSERT_TRUE(source.IsPlaying()) << "frame " << i;
    ASSERT_EQ(source.Clip()->name, "tune");
    restarts += source.Time() < last;
    last = source.Time();
  }
  EXPECT_GE(restarts, 5) << "0.6 s of a 0.05 s clip";
}

TEST_F(MusicScript, EachOfThreeClipsCanBeDrawn) {
  Player({Clip("a", 0.03), Clip("b", 0.03), Clip("c", 0.03)});
  std::set<std::string> drawn;
  // 200 frames are 4 s, and a 0.03 s clip ends within about two frames, which leaves room for many
  // draws.
  for (int i = 0; i < 200; ++i) {
    Frames(1);
    drawn.insert(source.Clip()->name);
  }
  EXPECT_EQ(drawn, (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(MusicScript, ALongClipIsNotCutShort) {
  Player({Clip("long", 10), Clip("other", 10)});
  Frames(1);
  const std::string first = source.Clip()->name;
  // 50 frames of 0.02 s are the 1.0 s expected below.
  Frames(50);
  EXPECT_EQ(source.Clip()->name, first);
  EXPECT_NEAR(source.Time(), 1.0, 0.05);
}

TEST_F(MusicScript, MissingClipsOrSourceAreReportedOnce) {
  Player({});
  Frames(3);
  EXPECT_EQ(Log::Count("musicScript on 'Radio' needs at least one clip in \"musicClips\"."), 1);
  Node& bare = engine.CreateNode("Bare");
  bare.Add<musicScript>().musicClips = {Clip("x", 1)};
  Frames(3);
  EXPECT_EQ(Log::Count("musicScript on 'Bare' needs an AudioSourceComponent on the same node."), 1);
}

}  // namespace
}  // namespace rr::test
