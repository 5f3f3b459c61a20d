#pragma once
// The ear on a node (usually the camera): places the audio listener at the node's world position
// and facing every frame while enabled. Volume and pause are global: see AudioListener.
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// Component that carries the listener.
class AudioListenerComponent : public Component {
  RR_TYPE(AudioListenerComponent)

 public:
  void Created() override;
  void Enabled() override;
  void EveryFrame() override;

 private:
  void FollowNode();
};

}  // namespace rr
