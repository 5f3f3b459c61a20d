#pragma once
// A simple scene music player: plays a clip drawn at random from its list on the audio source of
// its own node, and draws the next one whenever that clip has ended (the same clip may come twice).
#include <vector>

#include "platform/audio/AudioFieldTraits.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// Random music, one clip after another.
class musicScript : public Component {
  RR_TYPE(musicScript)
 public:
  std::vector<AudioClipPtr> musicClips;  ///< the clips to choose from (at least one)

  void FirstFrame() override;
  void EveryFrame() override;

 private:
  void PlayRandomClip();
  Handle<AudioSourceComponent> source;
  bool reported = false;  // a content error is said once, not every frame
};

}  // namespace rr
