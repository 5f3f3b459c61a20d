/*
 * Copies the node's world position and axes into the global listener; with several such components
 * enabled, the last one to run places the ear.
 */
#include "platform/audio/AudioListenerComponent.h"

#include "platform/audio/AudioFrameSystem.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Node.h"

namespace rr {

void AudioListenerComponent::Describe(TypeBuilder<AudioListenerComponent>&) {}

RR_REGISTER(AudioListenerComponent)

void AudioListenerComponent::FollowNode() {
  const Node& n = GetNode();
  AudioListener::SetPose(n.Position(), n.Forward(), n.Up());
}

void AudioListenerComponent::Created() { AudioFrameSystem::EnsureInstalled(); }

// Places the ear at once instead of leaving it at its old pose until the first EveryFrame.
void AudioListenerComponent::Enabled() { FollowNode(); }

void AudioListenerComponent::EveryFrame() { FollowNode(); }

}  // namespace rr
