/*
 * Simulates playback without sound: each voice is a record in a map, and Update moves the playing
 * ones along by the elapsed time. State changes follow the same calls a device would get, so a
 * sound ends, loops or pauses on a clock the caller controls. Unknown voice numbers are ignored or
 * read as stopped.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace rr {

// Numbers start at 1, leaving 0 to mean that no voice was available, and are not reused after
// DestroyVoice.
int NullAudioBackend::CreateVoice() {
  if (int(voices_.size()) >= maxVoices_) return 0;
  int id = nextId_++;
  voices_[id] = NullVoice{};
  return id;
}

void NullAudioBackend::DestroyVoice(int voice) { voices_.erase(voice); }

void NullAudioBackend::SetClip(int voice, const AudioClipPtr& clip) {
  // A new clip stops the voice and rewinds it but keeps its parameters.
  if (auto it = voices_.find(voice); it != voices_.end()) it->second = NullVoice{clip, it->second.params, VoiceState::Stopped, 0};
}

void NullAudioBackend::SetParams(int voice, const VoiceParams& params) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.params = params;
}

void NullAudioBackend::Play(int voice, bool resume) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !it->second.clip) return;
  // Only a resume of a paused voice keeps its position; any other play starts from the beginning.
  if (!(resume && it->second.state == VoiceState::Paused)) it->second.time = 0;
  it->second.state = VoiceState::Playing;
}

void NullAudioBackend::Pause(int voice) {
  auto it = voices_.find(voice);
  if (it != voices_.end() && it->second.state == VoiceState::Playing) it->second.state = VoiceState::Paused;
}

void NullAudioBackend::Stop(int voice) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.state = VoiceState::Stopped, it->second.time = 0;
}

VoiceState NullAudioBackend::State(int voice) const {
  const NullVoice* v = Find(voice);
  return v ? v->state : VoiceState::Stopped;
}

double NullAudioBackend::Time(int voice) const {
  const NullVoice* v = Find(voice);
  return v ? v->time : 0.0;
}

void NullAudioBackend::SetTime(int voice, double seconds) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || !it->second.clip) return;
  it->second.time = std::clamp(seconds, 0.0, it->second.clip->Length());
}

void NullAudioBackend::Update(double dt) {
  for (auto& [id, v] : voices_) {
    if (v.state != VoiceState::Playing) continue;
    // A playing voice has a clip: Play refuses to start without one, and SetClip leaves the voice
    // stopped.
    double length = v.clip->Length();
    // Pitch scales speed as well: 0.1 s at pitch 2 moves 0.2 s into the clip.
    v.time += dt * v.params.pitch;
    if (v.time < length) continue;
    if (v.params.loop && length > 0) {
      // Keeps the overshoot so that loops stay in time: 2.3 s in a 1 s clip becomes 0.3 s. The
      // length check above avoids fmod by zero.
      v.time = std::fmod(v.time, length);
    } else {
      v.state = VoiceState::Stopped;
      v.time = 0;
    }
  }
}

const NullVoice* NullAudioBackend::Find(int voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

float NullAudioBackend::HeardGain(int voice) const {
  const NullVoice* v = Find(voice);
  if (!v || v->state != VoiceState::Playing) return 0;
  float g = v->params.gain * listener_.gain;
  // Sounds without a position skip the distance attenuation.
  if (v->params.positional) {
    float d = glm::length(v->params.position - listener_.position);
    g *= InverseDistanceClampedGain(d, v->params.minDistance, v->params.maxDistance, v->params.rolloff);
  }
  return g;
}

}  // namespace rr
