/*
 * Holds one process-wide state: the back end, the voice pool, the live sources and the playing
 * one-shots. It starts on a silent back end, so calls made before Init have something to act on.
 * Voices are created on demand, return to a free list when released and are reused from there
 * first; Update polls the back end to find those that ended. Replacing the back end forgets all
 * voice numbers but keeps the sources, the listener and the group levels.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <string>

#include "platform/audio/AudioSystemState.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/engine/Log.h"

namespace rr {
namespace audio_detail {

AudioState& State() {
  static AudioState state = [] {
    AudioState s;
    s.backend = std::make_unique<NullAudioBackend>();
    return s;
  }();
  return state;
}

// Tries the free list, then a new voice, then the oldest one-shot. A voice taken from a one-shot
// bypasses ReleaseVoice, so it still holds the old clip until the caller sets another.
int AcquireVoice() {
  AudioState& s = State();
  if (!s.freeVoices.empty()) {
    int v = s.freeVoices.back();
    s.freeVoices.pop_back();
    return v;
  }
  if (int v = s.backend->CreateVoice()) {
    ++s.createdVoices;
    return v;
  }
  if (!s.oneShots.empty()) {
    // Cutting the oldest one-shot is the least noticeable way to make room.
    int v = s.oneShots.front().voice;
    s.oneShots.erase(s.oneShots.begin());
    s.backend->Stop(v);
    return v;
  }
  // Logged once per back end, because InitWithBackend clears the flag.
  if (!s.reportedNoVoice) {
    s.reportedNoVoice = true;
    Log::Error("Audio: all " + std::to_string(s.createdVoices) +
               " voices are busy with looping or long sounds; a sound was dropped (stop sources that are not heard)");
  }
  return 0;
}

// Call once per acquired voice: a second call would list it twice and hand it to two sounds.
void ReleaseVoice(int voice) {
  AudioState& s = State();
  s.backend->Stop(voice);
  s.backend->SetClip(voice, nullptr);
  s.freeVoices.push_back(voice);
}

void RefreshAll() {
  for (AudioSource* src : State().sources) src->Refresh();
}

}  // namespace audio_detail

using audio_detail::State;

void AudioSystem::InitWithBackend(std::unique_ptr<AudioBackend> backend) {
  auto& s = State();
  // Voices belong to the old back end: everything that plays stops.
  for (AudioSource* src : s.sources) src->voice_ = 0;
  s.oneShots.clear();
  s.freeVoices.clear();
  s.createdVoices = 0;
  s.reportedNoVoice = false;
  // The assignment destroys the old back end, so the voice numbers are cleared before it.
  s.backend = std::move(backend);
  s.backend->SetListener(s.listener);
}

void AudioSystem::Init(bool headless) {
  if (headless) {
    InitWithBackend(std::make_unique<NullAudioBackend>());
    return;
  }
  std::string why;
  std::unique_ptr<AudioBackend> device = OpenOpenAlBackend(&why);
  if (!device) {
    auto& s = State();
    if (!s.reportedNoDevice) {
      s.reportedNoDevice = true;
      Log::Info(why == "no audio device found" ? std::string(kNoDeviceLine)
                                               : "Audio: " + why + "; the game runs silent");
    }
    InitWithBackend(std::make_unique<NullAudioBackend>());
    return;
  }
  InitWithBackend(std::move(device));
}

void AudioSystem::Shutdown() { InitWithBackend(std::make_unique<NullAudioBackend>()); }

void AudioSystem::Update(double dt) {
  auto& s = State();
  s.backend->Update(dt);
  // Releasing inside the predicate changes the free list, not oneShots, so the erase is
  // undisturbed. Paused voices are not Stopped and stay.
  std::erase_if(s.oneShots, [&](const audio_detail::OneShot& o) {
    if (s.backend->State(o.voice) != VoiceState::Stopped) return false;
    audio_detail::ReleaseVoice(o.voice);
    return true;
  });
  for (AudioSource* src : s.sources) {
    if (src->voice_ && s.backend->State(src->voice_) == VoiceState::Stopped) src->ReleaseVoice();
  }
}

bool AudioSystem::IsSilent() { return NullBackend() != nullptr; }

std::string_view AudioSystem::BackendName() { return State().backend->Name(); }

AudioBackend& AudioSystem::Backend() { return *State().backend; }

NullAudioBackend* AudioSystem::NullBackend() { return dynamic_cast<NullAudioBackend*>(State().backend.get()); }

int AudioSystem::BusyVoiceCount() {
  auto& s = State();
  return s.createdVoices - int(s.freeVoices.size());
}

}  // namespace rr
