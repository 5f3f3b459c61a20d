/*
 * Turns an emitter's settings into voices of the shared back end. The main clip uses at most one
 * voice, taken by Play and kept in voice_; each one-shot takes its own, listed in the shared state
 * with its owner and scale. Setters of sound parameters store the value, and Refresh passes it to
 * the voices in use. A source's own pause and the listener's pause are tracked apart, so lifting
 * one does not lift the other.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystemState.h"

namespace rr {

using audio_detail::State;

// The shared list holds plain addresses, which is how the listener's pause reaches the sources;
// the destructor must take this one out again.
AudioSource::AudioSource() { State().sources.push_back(this); }

AudioSource::~AudioSource() {
  // Comes first because one-shot entries name this object as their owner and would otherwise
  // outlive it.
  Stop();
  std::erase(State().sources, this);
}

VoiceParams AudioSource::MakeParams(float scale, bool loop) const {
  VoiceParams p;
  // Volume 0.5, scale 0.5 and group gain 0.8 give 0.2.
  p.gain = volume_ * scale * Mixer::GroupGain(group_);
  p.pitch = pitch_;
  p.loop = loop;
  p.positional = spatialBlend_ > 0;
  p.rolloff = spatialBlend_;
  p.position = position_;
  p.minDistance = minDistance_;
  p.maxDistance = maxDistance_;
  return p;
}

void AudioSource::Refresh() {
  auto& s = State();
  if (voice_) s.backend->SetParams(voice_, MakeParams(1, loop_));
  for (auto& o : s.oneShots) {
    // A one-shot keeps the scale it was started with and does not loop, whatever loop_ says.
    if (o.owner == this) s.backend->SetParams(o.voice, MakeParams(o.scale, false));
  }
}

void AudioSource::ReleaseVoice() {
  if (voice_) audio_detail::ReleaseVoice(voice_);
  voice_ = 0;
}

void AudioSource::SetClip(AudioClipPtr clip) {
  // Setting the same clip again leaves it playing. A different one gives up the voice and waits
  // for Play.
  if (clip == clip_) return;
  ReleaseVoice();
  clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  Refresh();
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  Refresh();
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::max(pitch, 0.0f);
  Refresh();
}

void AudioSource::SetSpatialBlend(float blend) {
  spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
  Refresh();
}

void AudioSource::SetPosition(const glm::vec3& position) {
  position_ = position;
  Refresh();
}

void AudioSource::SetDistanceRange(float minDistance, float maxDistance) {
  minDistance_ = std::max(minDistance, 0.0f);
  // Compared with the stored minimum, so the range cannot invert: 10 and 5 become 10 and 10.
  maxDistance_ = std::max(maxDistance, minDistance_);
  Refresh();
}

void AudioSource::SetGroup(MixerGroup group) {
  group_ = group;
  Refresh();
}

void AudioSource::SetIgnoreListenerPause(bool ignore) {
  ignorePause_ = ignore;
  auto& s = State();
  // Without a global pause there is nothing to change now, and the source's own pause holds its
  // voices either way.
  if (!s.paused || paused_) return;
  // The global pause now holds this source, or lets it go.
  auto apply = [&](int v) {
    if (ignore && s.backend->State(v) == VoiceState::Paused) s.backend->Play(v, true);
    if (!ignore) s.backend->Pause(v);
  };
  if (voice_) apply(voice_);
  for (auto& o : s.oneShots) {
    if (o.owner == this) apply(o.voice);
  }
}

void AudioSource::Play() {
  if (!clip_) return;
  auto& s = State();
  // A replay reuses the voice, which still has the right clip because SetClip releases it on a
  // change.
  if (!voice_) {
    voice_ = audio_detail::AcquireVoice();
    // With no voice to be had, Play does nothing and a retry is up to the caller.
    if (!voice_) return;
    s.backend->SetClip(voice_, clip_);
  }
  paused_ = false;
  s.backend->SetParams(voice_, MakeParams(1, loop_));
  s.backend->Play(voice_, false);
  // Started first and then paused, so that the voice is in the Paused state the listener looks for
  // when it resumes.
  if (s.paused && !ignorePause_) s.backend->Pause(voice_);
}

void AudioSource::Stop() {
  ReleaseVoice();
  auto& s = State();
  std::erase_if(s.oneShots, [&](const audio_detail::OneShot& o) {
    if (o.owner != this) return false;
    audio_detail::ReleaseVoice(o.voice);
    return true;
  });
  paused_ = false;
}

void AudioSource::Pause() {
  paused_ = true;
  auto& s = State();
  if (voice_) s.backend->Pause(voice_);
  for (auto& o : s.oneShots) {
    if (o.owner == this) s.backend->Pause(o.voice);
  }
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  auto& s = State();
  if (s.paused && !ignorePause_) return;  // the global pause still holds it
  auto resume = [&](int v) {
    if (s.backend->State(v) == VoiceState::Paused) s.backend->Play(v, true);
  };
  if (voice_) resume(voice_);
  for (auto& o : s.oneShots) {
    if (o.owner == this) resume(o.voice);
  }
}

bool AudioSource::IsPlaying() const {
  if (!voice_) return false;
  VoiceState st = State().backend->State(voice_);
  // Paused while paused_ is false means that only the listener holds the clip, which still counts
  // as playing.
  return st == VoiceState::Playing || (st == VoiceState::Paused && !paused_);
}

bool AudioSource::IsSounding() const {
  auto& s = State();
  return (voice_ && s.backend->State(voice_) != VoiceState::Stopped) || OneShotCount() > 0;
}

double AudioSource::Time() const { return voice_ ? State().backend->Time(voice_) : 0.0; }

void AudioSource::SetTime(double seconds) {
  if (voice_) State().backend->SetTime(voice_, seconds);
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
  if (!clip) return;
  auto& s = State();
  int v = audio_detail::AcquireVoice();
  if (!v) return;
  float scale = std::max(volumeScale, 0.0f);
  s.backend->SetClip(v, clip);
  s.backend->SetParams(v, MakeParams(scale, false));
  s.backend->Play(v, false);
  // A one-shot begun during either pause is held at its start and resumes with the rest.
  if ((s.paused && !ignorePause_) || paused_) s.backend->Pause(v);
  s.oneShots.push_back({v, this, scale});
}

int AudioSource::OneShotCount() const {
  auto& s = State();
  int n = 0;
  for (auto& o : s.oneShots) {
    // An entry can still be listed after its sound has ended, so the voice's state decides, not
    // the entry.
    n += o.owner == this && s.backend->State(o.voice) != VoiceState::Stopped;
  }
  return n;
}

}  // namespace rr
