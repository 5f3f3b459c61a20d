#pragma once
// A sound emitter on a node: an AudioSource that follows the node's world position every frame.
// Authored fields: clip (resource name), loop, volume, pitch, spatialBlend (0 = 2D, 1 = 3D),
// minDistance, maxDistance, playOnEnable, group ("master", "music", "effects"),
// ignoreListenerPause, removeWhenDone (destroy the node once it has played and fallen silent).
// Disabling the component stops its sounds. Named operations: Play, Stop, Pause, UnPause.
#include "platform/audio/AudioFieldTraits.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// Component wrapper of AudioSource.
class AudioSourceComponent : public Component {
  RR_TYPE(AudioSourceComponent)

 public:
  /// Sets the main clip (a different clip stops the one that plays).
  void SetClip(AudioClipPtr clip);
  /// The main clip (may be null).
  const AudioClipPtr& Clip() const { return clip; }
  /// Loops the main clip.
  void SetLoop(bool on);
  bool Loop() const { return loop; }
  /// Volume 0..1.
  void SetVolume(float v);
  float Volume() const { return volume; }
  /// Playback rate, 0 and up.
  void SetPitch(float p);
  float Pitch() const { return pitch; }
  /// 0 = heard flat (2D), 1 = placed at the node (3D).
  void SetSpatialBlend(float b);
  float SpatialBlend() const { return spatialBlend; }
  /// Full volume up to min, attenuation held past max (inverse distance, clamped).
  void SetDistanceRange(float min, float max);
  float MinDistance() const { return minDistance; }
  float MaxDistance() const { return maxDistance; }
  /// Plays the clip whenever the component becomes enabled.
  void SetPlayOnEnable(bool on) { playOnEnable = on; }
  bool PlayOnEnable() const { return playOnEnable; }
  /// Mixer group it feeds.
  void SetGroup(MixerGroup g);
  MixerGroup Group() const { return group; }
  /// Plays on through the listener's global pause.
  void SetIgnoreListenerPause(bool on);
  bool IgnoreListenerPause() const { return ignoreListenerPause; }
  /// Destroys the node once the source has played and nothing of it sounds any more.
  void SetRemoveWhenDone(bool on) { removeWhenDone = on; }
  bool RemoveWhenDone() const { return removeWhenDone; }

  /// Plays the main clip from the start at the node's position.
  void Play();
  /// Stops the main clip and the one-shots.
  void Stop();
  /// Holds the main clip and the one-shots.
  void Pause();
  /// Resumes what Pause held.
  void UnPause();
  /// True while the main clip plays (also while only the listener's pause holds it).
  bool IsPlaying() const { return source.IsPlaying(); }
  /// True while the main clip or a one-shot plays or is paused.
  bool IsSounding() const { return source.IsSounding(); }
  /// Seconds into the main clip.
  double Time() const { return source.Time(); }
  /// Moves the main clip's playback position.
  void SetTime(double seconds) { source.SetTime(seconds); }
  /// Plays `clip` once at volume x `volumeScale`, overlapping whatever plays.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  /// The underlying source.
  AudioSource& Source() { return source; }
  const AudioSource& Source() const { return source; }

  void Created() override;
  void Enabled() override;
  void EveryFrame() override;
  void Disabled() override;

 private:
  void Apply();
  void FollowNode();

  AudioClipPtr clip;
  bool loop = false;
  float volume = 1;
  float pitch = 1;
  float spatialBlend = 0;
  float minDistance = 1;
  float maxDistance = 500;
  bool playOnEnable = true;
  MixerGroup group = MixerGroup::Master;
  bool ignoreListenerPause = false;
  bool removeWhenDone = false;
  bool started = false;  // has played since it was enabled
  AudioSource source;
};

}  // namespace rr
