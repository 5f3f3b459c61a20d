/*
 * Builds a child node with a fully positional effects source and finishes its setup before
 * playing.
 */
#include "platform/audio/AudioOneShot.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"

namespace rr {

AudioSourceComponent& CreateOneShotSource(Node& parent, const std::string& name, float minDistance, float maxDistance,
                                          float volume, AudioClipPtr clip, bool loop, bool playNow,
                                          bool removeWhenDone) {
  Node& node = Engine::Current().CreateNode(name, &parent);
  node.SetLocalPosition(glm::vec3(0.0f));
  auto& source = node.Add<AudioSourceComponent>();
  // Keeps Enabled from starting the clip, so that playNow alone decides.
  source.SetPlayOnEnable(false);
  source.SetClip(std::move(clip));
  source.SetLoop(loop);
  source.SetVolume(volume);
  source.SetSpatialBlend(1);
  source.SetDistanceRange(minDistance, maxDistance);
  source.SetGroup(MixerGroup::Effects);
  // Removal waits until the source has played, so with playNow false the node stays until a later
  // Play has ended.
  source.SetRemoveWhenDone(removeWhenDone);
  if (playNow) source.Play();
  return source;
}

}  // namespace rr
