/*
 * Hooks the audio update into the engine's frame loop and installs that hook on demand.
 */
#include "platform/audio/AudioFrameSystem.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Time.h"

namespace rr {

void AudioFrameSystem::BeginFrame() { AudioSystem::Update(Time::UnscaledDelta()); }

void AudioFrameSystem::EnsureInstalled() {
  if (!Engine::Exists() || Engine::Current().GetSystem<AudioFrameSystem>()) return;
  Engine::Current().PostNotification([] {
    Engine& e = Engine::Current();
    // Several calls may post before the first notification runs, so the check is repeated here.
    if (!e.GetSystem<AudioFrameSystem>()) e.AddSystem<AudioFrameSystem>();
  });
}

}  // namespace rr
