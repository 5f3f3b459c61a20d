#pragma once
// The vehicle package's factory of positional sounds: a child node carrying a 3D source.
#include <string>

#include "platform/audio/AudioSourceComponent.h"

namespace rr {

class Node;

/// Makes child `name` of `parent` at its origin with a fully positional effects source (clip,
/// loop, volume, distance range); plays it at once when `playNow`; with `removeWhenDone` the child
/// destroys itself once the clip has played out (a looping clip: once it is stopped).
AudioSourceComponent& CreateOneShotSource(Node& parent, const std::string& name, float minDistance, float maxDistance,
                                          float volume, AudioClipPtr clip, bool loop, bool playNow,
                                          bool removeWhenDone);

}  // namespace rr
