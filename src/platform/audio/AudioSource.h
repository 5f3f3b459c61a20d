#pragma once
// A sound emitter. The main clip plays with Play (one at a time, optionally looping); PlayOneShot
// layers extra sounds that overlap each other and the main clip. Voices come from the audio
// system's shared pool only while something plays, so idle sources cost no device channel.
// Gain = volume x mixer group gain (x one-shot scale); positional sources (spatial blend > 0) are
// attenuated inverse-distance-clamped between min and max distance, blended by the spatial blend.
#include <glm/vec3.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"

namespace rr {

namespace audio_detail {
void RefreshAll();
}

/// One sound emitter; not copyable (the audio system tracks it by address).
class AudioSource {
 public:
  AudioSource();
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  /// Sets the main clip; a different clip stops the main clip that plays.
  void SetClip(AudioClipPtr clip);
  /// The main clip (may be null).
  const AudioClipPtr& Clip() const { return clip_; }
  /// Loops the main clip.
  void SetLoop(bool loop);
  bool Loop() const { return loop_; }
  /// Volume 0..1 (clamped).
  void SetVolume(float volume);
  float Volume() const { return volume_; }
  /// Playback rate, 0 and up (0 holds the sound still).
  void SetPitch(float pitch);
  float Pitch() const { return pitch_; }
  /// 0 = heard flat at the listener (2D), 1 = fully placed in the world (3D).
  void SetSpatialBlend(float blend);
  float SpatialBlend() const { return spatialBlend_; }
  /// World position (used when the spatial blend is above 0).
  void SetPosition(const glm::vec3& position);
  const glm::vec3& Position() const { return position_; }
  /// Full volume up to `minDistance`, attenuation held past `maxDistance` (max is raised to min).
  void SetDistanceRange(float minDistance, float maxDistance);
  float MinDistance() const { return minDistance_; }
  float MaxDistance() const { return maxDistance_; }
  /// Mixer group this source feeds.
  void SetGroup(MixerGroup group);
  MixerGroup Group() const { return group_; }
  /// Keeps playing through the listener's global pause (pause-menu sounds).
  void SetIgnoreListenerPause(bool ignore);
  bool IgnoreListenerPause() const { return ignorePause_; }

  /// Plays the main clip from the start (nothing without a clip). One-shots go on.
  void Play();
  /// Stops the main clip and every one-shot of this source.
  void Stop();
  /// Holds the main clip and the one-shots where they are.
  void Pause();
  /// Resumes what Pause held.
  void UnPause();
  /// True while the main clip plays; also true while only the listener's global pause holds it.
  bool IsPlaying() const;
  /// True while the main clip or any one-shot of this source is playing or paused.
  bool IsSounding() const;
  /// Seconds into the main clip (0 when it is not playing).
  double Time() const;
  /// Moves the main clip's playback position (seconds; only while it plays or is paused).
  void SetTime(double seconds);
  /// Plays `clip` once at volume x `volumeScale` on top of whatever plays; null does nothing.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  /// How many one-shots of this source are playing or paused.
  int OneShotCount() const;
  /// The main clip's voice id in the back end (0 when none), for tests.
  int Voice() const { return voice_; }

 private:
  friend class AudioSystem;
  friend class AudioListener;
  friend void audio_detail::RefreshAll();
  struct VoiceParams MakeParams(float scale, bool loop) const;
  void Refresh();
  void ReleaseVoice();

  AudioClipPtr clip_;
  bool loop_ = false;
  float volume_ = 1, pitch_ = 1, spatialBlend_ = 0;
  glm::vec3 position_{0.0f};
  float minDistance_ = 1, maxDistance_ = 500;
  MixerGroup group_ = MixerGroup::Master;
  bool ignorePause_ = false;
  bool paused_ = false;  // held by Pause, not by the global pause
  int voice_ = 0;
};

}  // namespace rr
