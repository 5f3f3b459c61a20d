/*
 * Tests a component that draws a clip from its list and plays it as a one-shot on its node's audio
 * source. Each test calls PlayCurrentSound and reads the outcome from the source, the silent back
 * end's voices or the captured log.
 */
#include "GameAudioFixture.h"

#include <set>

#include "audio/TQ_PlayAudio.h"
#include "platform/engine/Time.h"

namespace rr::test {
namespace {

// The member order matters: the node needs the base's engine, and the source needs the node. The
// source must also exist before TQ_PlayAudio is added in SetUp, since that component takes it on
// creation.
struct PlayAudio : GameAudio {
  Node& node = engine.CreateNode("Horn");
  AudioSourceComponent& source = node.Add<AudioSourceComponent>();
  TQ_PlayAudio* play = nullptr;

  void SetUp() override {
    GameAudio::SetUp();
    source.SetPlayOnEnable(false);
    source.SetGroup(MixerGroup::Effects);
    play = &node.Add<TQ_PlayAudio>();
    play->sounds = {AudioClips::Get("hit")};
  }
};

TEST_F(PlayAudio, PitchIsDrawnFromTheRangeAndFollowsTheTimeScale) {
  struct Case {
    float timeScale, low, high;
  };
  // The range 0.9 to 1.1 is multiplied by the time scale: at 0.5 it becomes 0.45 to 0.55, and at 0
  // the pitch is exactly 0.
  for (Case c : {Case{1, 0.9f, 1.1f}, Case{0.5f, 0.45f, 0.55f}, Case{0, 0, 0}}) {
    Time::SetScale(c.timeScale);
    for (int i = 0; i < 20; ++i) {
      play->PlayCurrentSound();
      EXPECT_GE(source.Pitch(), c.low - 1e-6f) << c.timeScale;
      EXPECT_LE(source.Pitch(), c.high + 1e-6f) << c.timeScale;
    }
  }
  // The time scale is global and would carry over into later tests.
  Time::SetScale(1);
}

TEST_F(PlayAudio, CallsOverlapOnTheEffectsGroupAtTheComponentsVolume) {
  Mixer::SetParameter("sfxVolume", -20);  // a tenth of the gain
  play->volume = 0.5f;
  play->PlayCurrentSound();
  play->PlayCurrentSound();
  EXPECT_EQ(source.Source().OneShotCount(), 2) << "the second does not cut the first off";
  EXPECT_FLOAT_EQ(source.Volume(), 0.5f);
  int voices = 0;
  for (auto& [id, v] : AudioSystem::NullBackend()->Voices()) {
    if (v.state != VoiceState::Playing) continue;
    ++voices;
    // volume 0.5 x one-shot scale 0.5 x the effects group
    EXPECT_NEAR(v.params.gain, 0.25f * 0.1f, 1e-5);
  }
  EXPECT_EQ(voices, 2);
}

TEST_F(PlayAudio, EveryClipOfTheListCanBeDrawn) {
  play->sounds = {AudioClips::Get("hit"), AudioClips::Get("click"), AudioClips::Get("hover")};
  std::set<std::string> heard;
  // With three equally likely clips, the chance that sixty draws miss a given one is (2/3)^60, far
  // below one in a billion.
  for (int i = 0; i < 60; ++i) {
    play->PlayCurrentSound();
    for (auto& name : PlayingClipNames()) heard.insert(name);
    source.Stop();
  }
  EXPECT_EQ(heard, (std::set<std::string>{"hit", "click", "hover"}));
}

TEST_F(PlayAudio, AnEmptyEntryIsSilentAndAMissingSourceIsReportedEveryCall) {
  // The list has one entry, so it is not empty: drawing a null clip plays nothing and logs
  // nothing.
  play->sounds = {nullptr};
  play->PlayCurrentSound();
  EXPECT_EQ(source.Source().OneShotCount(), 0);
  EXPECT_TRUE(Log::Captured().empty());

  Node& bare = engine.CreateNode("Bare");
  auto& lonely = bare.Add<TQ_PlayAudio>();
  lonely.sounds = {AudioClips::Get("hit")};
  bare.Add<AudioSourceComponent>();  // too late: the source is taken when the component is created
  lonely.PlayCurrentSound();
  bare.SendMessage("PlayCurrentSound");  // authored events reach it by name
  EXPECT_EQ(Log::Count("AudioSource not found!"), 2);
  EXPECT_EQ(Log::Captured()[0].level, LogLevel::Info);
}

TEST_F(PlayAudio, AnEmptyListIsAContentErrorThatSaysWhatToAdd) {
  play->sounds.clear();
  play->PlayCurrentSound();
  EXPECT_TRUE(Log::Contains("TQ_PlayAudio on 'Horn' has no sounds; add clip names to \"sounds\"."));
  EXPECT_EQ(source.Source().OneShotCount(), 0);
}

}  // namespace
}  // namespace rr::test
