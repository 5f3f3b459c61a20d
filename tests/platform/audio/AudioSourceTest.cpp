/*
 * Tests audio sources, mixer, listener and voice pool against a back end that makes no sound but
 * keeps voices, times and gains. A test sets up sources, steps time with Run, then reads a
 * source's own state or the gain at which its voices would be heard. That gain combines source
 * volume, mixer group, listener volume and distance. Mixer and listener are global state, so the
 * fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/engine/Log.h"

namespace rr {
namespace {

// Makes a clip of constant samples; its length decides when it ends, and its sample level plays no
// part in the gains read here.
AudioClipPtr Clip(const char* name, double seconds) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->samples.assign(size_t(seconds * kAudioSampleRate), 0.25f);
  return c;
}

/// Headless audio with a fresh listener and mixer; `Heard` reads what the null back end would play.
class NullAudio : public testing::Test {
 protected:
  void SetUp() override {
    AudioSystem::Init(true);
    AudioListener::Reset();
    Mixer::Reset();
    Log::StartCapture();
  }
  void TearDown() override {
    Log::StopCapture();
    AudioListener::Reset();
    Mixer::Reset();
    AudioSystem::Shutdown();
  }
  // Asks for the back end on each call instead of keeping it, because one test replaces it midway.
  static NullAudioBackend& Null() { return *AudioSystem::NullBackend(); }
  static float Heard(const AudioSource& s) { return Null().HeardGain(s.Voice()); }
  /// Heard gains of every playing voice, main clip or one-shot, by clip name.
  static std::multimap<std::string, float> Playing() {
    // A multimap, since overlapping one-shots of one clip share a name.
    std::multimap<std::string, float> out;
    for (auto& [id, v] : Null().Voices()) {
      if (v.state == VoiceState::Playing) out.emplace(v.clip->name, Null().HeardGain(id));
    }
    return out;
  }
  static void Run(double seconds) {
    // Steps in hundredths of a second. The small margin keeps rounding in the sum from adding an
    // extra step, which would upset the exact times checked below.
    for (double t = 0; t < seconds - 1e-9; t += 0.01) AudioSystem::Update(0.01);
  }
  AudioClipPtr music_ = Clip("music", 1.0);
  AudioClipPtr click_ = Clip("click", 0.1);
};

TEST_F(NullAudio, AClipPlaysToItsEndAndFreesItsVoice) {
  AudioSource s;
  s.SetClip(music_);
  s.Play();
  EXPECT_TRUE(s.IsPlaying());
  Run(0.5);
  EXPECT_NEAR(s.Time(), 0.5, 1e-6);
  // 1.1 s in all, past the end of the 1 s clip; the source then reports time 0 and holds no voice.
  Run(0.6);
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(s.Time(), 0.0);
  EXPECT_EQ(AudioSystem::BusyVoiceCount(), 0);
}

TEST_F(NullAudio, ALoopingClipGoesOnAndPitchSetsItsRate) {
  AudioSource s;
  s.SetClip(music_);
  s.SetLoop(true);
  s.SetPitch(2);
  s.Play();
  Run(0.7);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_NEAR(s.Time(), 0.4, 1e-6);  // 1.4 s of clip, wrapped once
  s.SetPitch(0);                      // time scale 0 holds the sound
  Run(0.5);
  EXPECT_NEAR(s.Time(), 0.4, 1e-6);
  EXPECT_TRUE(s.IsPlaying());
}

TEST_F(NullAudio, OneShotsOverlapEachOtherAndTheMainClipWithTheirVolumeScale) {
  AudioSource s;
  s.SetClip(music_);
  s.SetVolume(0.5f);
  s.Play();
  // The one-shot's scale multiplies the source volume: 0.5 * 0.5 = 0.25 for this click and 0.5 * 1
  // = 0.5 for the next.
  s.PlayOneShot(click_, 0.5f);
  Run(0.05);
  s.PlayOneShot(click_, 1.0f);
  EXPECT_EQ(s.OneShotCount(), 2);
  auto playing = Playing();
  EXPECT_EQ(playing.count("click"), 2u);
  EXPECT_FLOAT_EQ(playing.find("music")->second, 0.5f);
  std::vector<float> clicks;
  for (auto [it, end] = playing.equal_range("click"); it != end; ++it) clicks.push_back(it->second);
  // Voices come in the back end's order, which need not be the order of starting, so the gains are
  // sorted before comparing.
  std::sort(clicks.begin(), clicks.end());
  EXPECT_FLOAT_EQ(clicks[0], 0.25f);
  EXPECT_FLOAT_EQ(clicks[1], 0.5f);
  // The first click is now 0.11 s old and its clip lasts 0.1 s; the second is at 0.06 s.
  Run(0.06);  // the first click ended, the second goes on
  EXPECT_EQ(s.OneShotCount(), 1);
  EXPECT_TRUE(s.IsPlaying());
  s.Stop();  // stops the one-shots too
  EXPECT_EQ(s.OneShotCount(), 0);
  EXPECT_FALSE(s.IsSounding());
  EXPECT_EQ(AudioSystem::BusyVoiceCount(), 0);
}

TEST_F(NullAudio, ChangingTheClipStopsTheMainClipButNotOneShots) {
  AudioSource s;
  s.SetClip(music_);
  s.Play();
  s.PlayOneShot(click_);
  s.SetClip(music_);  // same clip: goes on
  EXPECT_TRUE(s.IsPlaying());
  s.SetClip(Clip("other", 1.0));
  // IsPlaying speaks for the main clip alone, so it is false although the click still sounds.
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(s.OneShotCount(), 1);
}

// One mixer setting, and the gains then expected from a music source and an effects source.
struct MixerCase {
  const char* parameter;
  float decibels;
  MixerGroup group;
  float musicGain, effectsGain;
};

class MixerLevels : public NullAudio, public testing::WithParamInterface<MixerCase> {};

TEST_P(MixerLevels, SourcesFollowTheirGroupsLevelInDecibels) {
  const MixerCase& c = GetParam();
  AudioSource music, sfx;
  music.SetGroup(MixerGroup::Music);
  sfx.SetGroup(MixerGroup::Effects);
  for (AudioSource* s : {&music, &sfx}) s->SetClip(music_), s->SetLoop(true), s->Play();
  // Set after both sources have started, and read without an update between, so a level change
  // must reach voices that are already playing.
  ASSERT_TRUE(Mixer::SetParameter(c.parameter, c.decibels));
  EXPECT_EQ(Mixer::GetParameter(c.parameter), std::optional<float>(c.decibels));
  EXPECT_NEAR(Heard(music), c.musicGain, 1e-4);
  EXPECT_NEAR(Heard(sfx), c.effectsGain, 1e-4);
  sfx.PlayOneShot(click_, 0.5f);  // a one-shot follows its source's group too
  EXPECT_NEAR(Playing().find("click")->second, 0.5f * c.effectsGain, 1e-4);
}

// Gain is 10^(dB / 20): -20 gives 0.1, -6.0206 gives 0.5 and +6.0206 gives 2. The floor of -80
// counts as silence. A group's level leaves the other group alone, while the master level scales
// both.
INSTANTIATE_TEST_SUITE_P(Audio, MixerLevels,
                         testing::Values(MixerCase{"musicVolume", 0, MixerGroup::Music, 1, 1},
                                         MixerCase{"musicVolume", -6.0206f, MixerGroup::Music, 0.5f, 1},
                                         MixerCase{"musicVolume", -80, MixerGroup::Music, 0, 1},
                                         MixerCase{"sfxVolume", -20, MixerGroup::Effects, 1, 0.1f},
                                         MixerCase{"sfxVolume", 6.0206f, MixerGroup::Effects, 1, 2},
                                         MixerCase{"masterVolume", -20, MixerGroup::Master, 0.1f, 0.1f}));

TEST_F(NullAudio, UnknownMixerParametersAreReportedAndReadAsAbsent) {
  // Parameter names are case-sensitive, unlike the group name "SFX" below.
  EXPECT_FALSE(Mixer::SetParameter("MusicVolume", -10));
  EXPECT_EQ(Mixer::GetParameter("MusicVolume"), std::nullopt);
  // Only the failed set is logged; the failed read just returns nothing.
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_EQ(Log::Captured()[0].text,
            "Mixer has no parameter \"MusicVolume\"; its parameters are masterVolume, musicVolume and sfxVolume");
  EXPECT_EQ(Mixer::GroupByName("SFX"), MixerGroup::Effects);
  EXPECT_EQ(Mixer::GroupByName("voice"), std::nullopt);
  EXPECT_FLOAT_EQ(*Mixer::GetParameter("musicVolume"), 0);
  Mixer::SetParameter("musicVolume", -200);  // below silence clamps to it
  EXPECT_FLOAT_EQ(*Mixer::GetParameter("musicVolume"), -80);
}

TEST_F(NullAudio, ListenerVolumeScalesAllThatIsHeard) {
  AudioSource s;
  s.SetClip(music_);
  s.Play();
  AudioListener::SetVolume(0.25f);
  EXPECT_FLOAT_EQ(Heard(s), 0.25f);
  AudioListener::SetVolume(3);
  // Listener volume is capped at 1, so it can lower the mix but not boost it.
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1);
}

TEST_F(NullAudio, TheGlobalPauseHoldsEverySourceAndResumesOnlyWhatItHeld) {
  AudioSource playing, pausedByHand, menu;
  for (AudioSource* s : {&playing, &pausedByHand, &menu}) s->SetClip(music_), s->Play();
  playing.PlayOneShot(click_);
  menu.SetIgnoreListenerPause(true);
  // Paused by hand before the global pause, so that lifting the global pause has a chance to
  // resume it wrongly.
  pausedByHand.Pause();
  AudioListener::SetPaused(true);
  Run(0.2);
  EXPECT_EQ(playing.Time(), 0);              // held
  EXPECT_TRUE(playing.IsPlaying());          // the pause holds it; it still counts as playing
  EXPECT_EQ(playing.OneShotCount(), 1);      // the held one-shot did not end
  EXPECT_NEAR(menu.Time(), 0.2, 1e-6);       // pause-menu sounds go on
  EXPECT_FALSE(pausedByHand.IsPlaying());
  AudioSource late;
  late.SetClip(music_);
  late.Play();  // starts held
  Run(0.1);
  EXPECT_EQ(late.Time(), 0);
  AudioListener::SetPaused(false);
  Run(0.1);
  // Exactly 0.1 s shows that the clip went on from where it was held and did not skip the paused
  // time.
  EXPECT_NEAR(playing.Time(), 0.1, 1e-6);
  EXPECT_NEAR(late.Time(), 0.1, 1e-6);
  EXPECT_EQ(pausedByHand.Time(), 0);  // still paused by its own Pause
  pausedByHand.UnPause();
  Run(0.05);
  EXPECT_NEAR(pausedByHand.Time(), 0.05, 1e-6);
  // The click has now had 0.15 s of running time, more than its length of 0.1 s.
  EXPECT_EQ(playing.OneShotCount(), 0);  // resumed and finished
}

struct DistanceCase {
  float distance, blend, gain;
};

class DistanceFalloff : public NullAudio, public testing::WithParamInterface<DistanceCase> {};

TEST_P(DistanceFalloff, PositionalSourcesFallOffInverselyBetweenMinAndMaxDistance) {
  AudioSource s;
  s.SetClip(music_);
  s.SetSpatialBlend(GetParam().blend);
  s.SetDistanceRange(10, 100);
  // The listener shares the source's x of 3, so the distance is just the z value; a listener
  // position that was ignored would change the gains.
  AudioListener::SetPose({3, 0, 0}, {0, 0, 1}, {0, 1, 0});
  s.SetPosition({3, 0, GetParam().distance});
  s.Play();
  EXPECT_NEAR(Heard(s), GetParam().gain, 1e-5);
}

// Gain is 10 / (10 + blend * (distance - 10)), with distance held between 10 and 100. At 40 m that
// is 10 / 40 = 0.25 for blend 1, 10 / 25 = 0.4 for blend 0.5 and 1 for blend 0. At 400 m it stays
// at the 100 m value, 0.1.
INSTANTIATE_TEST_SUITE_P(Audio, DistanceFalloff,
                         testing::Values(DistanceCase{5, 1, 1}, DistanceCase{10, 1, 1}, DistanceCase{40, 1, 0.25f},
                                         DistanceCase{100, 1, 0.1f}, DistanceCase{400, 1, 0.1f},
                                         DistanceCase{40, 0, 1}, DistanceCase{40, 0.5f, 0.4f}));

TEST_F(NullAudio, WhenVoicesRunOutTheOldestOneShotMakesRoom) {
  // Three voices only: the loop and two shots fill the pool, so the third shot must take one over.
  AudioSystem::InitWithBackend(std::make_unique<NullAudioBackend>(3));
  AudioSource loop, shots;
  loop.SetClip(music_);
  loop.SetLoop(true);
  loop.Play();
  shots.PlayOneShot(Clip("first", 0.5));
  shots.PlayOneShot(Clip("second", 0.5));
  shots.PlayOneShot(Clip("third", 0.5));
  auto playing = Playing();
  // "first" is the oldest one-shot and gives up its voice. The loop is older still but is a main
  // clip, so it is spared, and nothing is logged.
  EXPECT_EQ(playing.count("first"), 0u);
  EXPECT_EQ(playing.count("third"), 1u);
  EXPECT_TRUE(loop.IsPlaying());
  EXPECT_TRUE(Log::Captured().empty());

  AudioSource a, b, c;
  // The sources a and b take the voices of the two remaining shots. By the time c starts, only
  // looping main clips are left, so it gets no voice and one line is logged.
  for (AudioSource* s : {&a, &b, &c}) s->SetClip(music_), s->SetLoop(true), s->Play();
  EXPECT_FALSE(c.IsPlaying());  // all three voices hold looping main clips
  ASSERT_EQ(Log::Captured().size(), 1u);
  EXPECT_NE(Log::Captured()[0].text.find("a sound was dropped"), std::string::npos);
}

}  // namespace
}  // namespace rr
