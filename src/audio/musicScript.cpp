/*
 * Starts a clip at the first frame, then polls the source every frame and draws again once it is
 * no longer playing.
 */
#include "audio/musicScript.h"

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"

namespace rr {

void musicScript::Describe(TypeBuilder<musicScript>& t) { t.Field("musicClips", &musicScript::musicClips); }
RR_REGISTER(musicScript)

void musicScript::FirstFrame() {
  source = GetNode().Get<AudioSourceComponent>();
  PlayRandomClip();
}

void musicScript::EveryFrame() {
  if (AudioSourceComponent* s = source.Get(); s && !s->IsPlaying()) PlayRandomClip();
}

void musicScript::PlayRandomClip() {
  AudioSourceComponent* s = source.Get();
  if (!s || musicClips.empty()) {
    // With an empty list an idle source brings EveryFrame back here each frame, so the flag, never
    // cleared, holds the log to one line.
    if (!reported)
      Log::Error("musicScript on '" + GetNode().Name() + "' needs " +
                 (s ? "at least one clip in \"musicClips\"." : "an AudioSourceComponent on the same node."));
    reported = true;
    return;
  }
  s->SetClip(musicClips[Random::Range(0, static_cast<int>(musicClips.size()))]);
  s->Play();
}

}  // namespace rr
