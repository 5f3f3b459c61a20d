#pragma once
// Internal to src/platform/audio: the state the audio system, the mixer, the listener and sources
// share. Other code uses AudioSystem, Mixer, AudioListener and AudioSource.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"

namespace rr::audio_detail {

/// A one-shot that plays on a pooled voice for a source.
struct OneShot {
  int voice = 0;
  AudioSource* owner = nullptr;
  float scale = 1;
};

struct AudioState {
  std::unique_ptr<AudioBackend> backend;
  std::vector<int> freeVoices;
  int createdVoices = 0;
  std::vector<AudioSource*> sources;
  std::vector<OneShot> oneShots;  // oldest first
  ListenerParams listener;
  bool paused = false;
  float groupDb[3] = {0, 0, 0};
  bool reportedNoDevice = false;
  bool reportedNoVoice = false;
};

AudioState& State();
/// A voice from the pool; when none is left, the oldest one-shot's. 0 when there is none at all.
int AcquireVoice();
/// Stops a voice, clears its clip and returns it to the pool.
void ReleaseVoice(int voice);
/// Re-applies gain, pitch and placement to every source (mixer or listener changed).
void RefreshAll();

}  // namespace rr::audio_detail
