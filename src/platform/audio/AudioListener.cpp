/*
 * Keeps the one listener's volume, pose and pause flag in the shared audio state and passes
 * changes on to the back end.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/audio/AudioSystemState.h"

namespace rr {

using audio_detail::State;

void AudioListener::SetVolume(float volume) {
  auto& s = State();
  s.listener.gain = std::clamp(volume, 0.0f, 1.0f);
  s.backend->SetListener(s.listener);
}

float AudioListener::Volume() { return State().listener.gain; }

void AudioListener::SetPaused(bool paused) {
  auto& s = State();
  if (s.paused == paused) return;
  s.paused = paused;
  // Sources that ignore the pause, or that their own Pause already holds, are left as they are in
  // both directions. On resume, a voice that has stopped meanwhile is not started again.
  auto apply = [&](int v, const AudioSource* src) {
    if (src->ignorePause_ || src->paused_) return;
    if (paused) {
      s.backend->Pause(v);
    } else if (s.backend->State(v) == VoiceState::Paused) {
      s.backend->Play(v, true);
    }
  };
  for (AudioSource* src : s.sources) {
    if (src->voice_) apply(src->voice_, src);
  }
  for (auto& o : s.oneShots) apply(o.voice, o.owner);
}

bool AudioListener::Paused() { return State().paused; }

void AudioListener::SetPose(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
  auto& s = State();
  s.listener.position = position;
  // A near-zero vector has no direction to normalise, so the previous one stays in force.
  if (glm::length(forward) > 1e-6f) s.listener.forward = glm::normalize(forward);
  if (glm::length(up) > 1e-6f) s.listener.up = glm::normalize(up);
  s.backend->SetListener(s.listener);
}

glm::vec3 AudioListener::Position() { return State().listener.position; }

void AudioListener::Reset() {
  // Goes through SetPaused so that held voices resume; the new ListenerParams do not touch the
  // pause flag.
  SetPaused(false);
  auto& s = State();
  s.listener = ListenerParams{};
  s.backend->SetListener(s.listener);
}

}  // namespace rr
