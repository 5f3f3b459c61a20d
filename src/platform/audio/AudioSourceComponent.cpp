/*
 * Keeps an AudioSource in step with its node and with fields that content may write directly.
 * Apply pushes the fields into the source on creation and on enabling, the setters change field
 * and source together, and EveryFrame carries the node's position over. The started flag ties
 * playback to removal: Play and PlayOneShot set it, Disabled clears it, and EveryFrame reads it
 * before destroying the node.
 */
#include "platform/audio/AudioSourceComponent.h"

#include "platform/audio/AudioFrameSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"

namespace rr {

void AudioSourceComponent::Describe(TypeBuilder<AudioSourceComponent>& t) {
  t.Field("clip", &AudioSourceComponent::clip)
      .Field("loop", &AudioSourceComponent::loop)
      .Field("volume", &AudioSourceComponent::volume)
      .Field("pitch", &AudioSourceComponent::pitch)
      .Field("spatialBlend", &AudioSourceComponent::spatialBlend)
      .Field("minDistance", &AudioSourceComponent::minDistance)
      .Field("maxDistance", &AudioSourceComponent::maxDistance)
      .Field("playOnEnable", &AudioSourceComponent::playOnEnable)
      .Field("group", &AudioSourceComponent::group)
      .Field("ignoreListenerPause", &AudioSourceComponent::ignoreListenerPause)
      .Field("removeWhenDone", &AudioSourceComponent::removeWhenDone)
      .Operation("Play", &AudioSourceComponent::Play)
      .Operation("Stop", &AudioSourceComponent::Stop)
      .Operation("Pause", &AudioSourceComponent::Pause)
      .Operation("UnPause", &AudioSourceComponent::UnPause);
}

RR_REGISTER(AudioSourceComponent)

// Content writes the fields directly; this brings the source in line with them.
void AudioSourceComponent::Apply() {
  source.SetClip(clip);
  source.SetLoop(loop);
  source.SetVolume(volume);
  source.SetPitch(pitch);
  source.SetSpatialBlend(spatialBlend);
  source.SetDistanceRange(minDistance, maxDistance);
  source.SetGroup(group);
  source.SetIgnoreListenerPause(ignoreListenerPause);
}

void AudioSourceComponent::FollowNode() { source.SetPosition(GetNode().Position()); }

void AudioSourceComponent::Created() {
  AudioFrameSystem::EnsureInstalled();
  Apply();
}

void AudioSourceComponent::Enabled() {
  // Fields may have been written since Created, so they are applied again before the clip can
  // start.
  Apply();
  FollowNode();
  if (playOnEnable && clip) Play();
}

void AudioSourceComponent::EveryFrame() {
  FollowNode();
  // Without started, a node waiting for its first Play would be destroyed at once. Paused voices
  // count as sounding, so a held sound keeps its node.
  if (removeWhenDone && started && !source.IsSounding()) Engine::Current().Destroy(GetNode());
}

void AudioSourceComponent::Disabled() {
  source.Stop();
  started = false;
}

void AudioSourceComponent::SetClip(AudioClipPtr c) {
  clip = std::move(c);
  source.SetClip(clip);
}

void AudioSourceComponent::SetLoop(bool on) {
  loop = on;
  source.SetLoop(on);
}

void AudioSourceComponent::SetVolume(float v) {
  source.SetVolume(v);
  // Reads back the clamped value so that field and source agree: 1.5 is stored as 1.
  volume = source.Volume();
}

void AudioSourceComponent::SetPitch(float p) {
  source.SetPitch(p);
  pitch = source.Pitch();
}

void AudioSourceComponent::SetSpatialBlend(float b) {
  source.SetSpatialBlend(b);
  spatialBlend = source.SpatialBlend();
}

void AudioSourceComponent::SetDistanceRange(float min, float max) {
  source.SetDistanceRange(min, max);
  // Both ends are read back because the source may raise either, the maximum up to the minimum.
  minDistance = source.MinDistance();
  maxDistance = source.MaxDistance();
}

void AudioSourceComponent::SetGroup(MixerGroup g) {
  group = g;
  source.SetGroup(g);
}

void AudioSourceComponent::SetIgnoreListenerPause(bool on) {
  ignoreListenerPause = on;
  source.SetIgnoreListenerPause(on);
}

void AudioSourceComponent::Play() {
  // The node may have moved since the last EveryFrame, so the position is refreshed before the
  // sound starts.
  FollowNode();
  source.Play();
  // A Play that got no clip or no voice leaves the flag as it was and so cannot trigger removal.
  // Once set, it stays set until Disabled.
  started = started || source.IsPlaying();
}

// Leaves started set, so with removeWhenDone a stop after playing lets the next EveryFrame destroy
// the node.
void AudioSourceComponent::Stop() { source.Stop(); }

void AudioSourceComponent::Pause() { source.Pause(); }

void AudioSourceComponent::UnPause() { source.UnPause(); }

void AudioSourceComponent::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
  FollowNode();
  source.PlayOneShot(c, volumeScale);
  started = started || source.OneShotCount() > 0;
}

}  // namespace rr
