#pragma once
// Plays one clip drawn at random from a list, at a random pitch that follows the time scale, on
// the audio source of its own node. Authored events call PlayCurrentSound; sounds overlap.
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioFieldTraits.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// A random one-shot sound.
class TQ_PlayAudio : public Component {
  RR_TYPE(TQ_PlayAudio)
 public:
  std::vector<AudioClipPtr> sounds;    ///< clips to choose from (null entries play nothing)
  glm::vec2 pitchRange{0.9f, 1.1f};    ///< lowest and highest pitch before time scaling
  float volume = 1.0f;                 ///< volume of each sound

  /// Plays a random clip of `sounds` once, overlapping what already plays.
  void PlayCurrentSound();

  void Created() override;

 private:
  Handle<AudioSourceComponent> source;
};

}  // namespace rr
