#pragma once
// The silent back end: keeps every voice's clip, parameters, state and time, and advances the time
// of playing voices in Update, so headless runs and tests can ask what would be heard.
#include <map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace rr {

/// What one voice of the null back end would play.
struct NullVoice {
  AudioClipPtr clip;
  VoiceParams params;
  VoiceState state = VoiceState::Stopped;
  double time = 0;  ///< seconds into the clip
};

/// Silent back end with inspectable state.
class NullAudioBackend final : public AudioBackend {
 public:
  /// `maxVoices` limits CreateVoice like a device would.
  explicit NullAudioBackend(int maxVoices = 255) : maxVoices_(maxVoices) {}

  std::string_view Name() const override { return "null"; }
  int CreateVoice() override;
  void DestroyVoice(int voice) override;
  void SetClip(int voice, const AudioClipPtr& clip) override;
  void SetParams(int voice, const VoiceParams& params) override;
  void Play(int voice, bool resume) override;
  void Pause(int voice) override;
  void Stop(int voice) override;
  VoiceState State(int voice) const override;
  double Time(int voice) const override;
  void SetTime(int voice, double seconds) override;
  void SetListener(const ListenerParams& params) override { listener_ = params; }
  void Update(double dt) override;

  /// The voice with that id, or null.
  const NullVoice* Find(int voice) const;
  /// Every existing voice by id.
  const std::map<int, NullVoice>& Voices() const { return voices_; }
  /// The listener as last applied.
  const ListenerParams& Listener() const { return listener_; }
  /// Linear gain the voice would reach the ear with: its gain, distance attenuation, listener gain.
  float HeardGain(int voice) const;

 private:
  std::map<int, NullVoice> voices_;
  ListenerParams listener_;
  int maxVoices_;
  int nextId_ = 1;
};

}  // namespace rr
