#pragma once
// The game's soundtrack: one manager for the whole run, kept across scene loads, that plays the
// selected wave's music whenever the active scene changes (the default clip in the boot scene)
// and leaves the music running when the clip stays the same. The first manager to start wins;
// any later one (placed in another scene) removes its node at its first frame.
//
// Put the template "SoundtrackManager" (a music-group looping source plus this component) in the
// boot scene, or in every scene that should start the music when played on its own.
#include "platform/audio/AudioFieldTraits.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class Scene;

/// The persistent soundtrack player.
class TQ_SoundtrackManager : public Component {
  RR_TYPE(TQ_SoundtrackManager)
 public:
  AudioClipPtr defaultClip;  ///< music of the boot scene (build index 0 or below)

  void FirstFrame() override;

 private:
  void Check();
  void PlaySoundtrack(AudioClipPtr clip);
  void ChangedActiveScene(Scene* previous, Scene* next);

  Handle<AudioSourceComponent> audioSource;
};

}  // namespace rr
