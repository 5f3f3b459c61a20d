/*
 * The audio source is looked up once at creation and held by handle; each play request resolves
 * that handle again, so a missing source or an empty list ends in a log line.
 */
#include "audio/TQ_PlayAudio.h"

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace rr {

void TQ_PlayAudio::Describe(TypeBuilder<TQ_PlayAudio>& t) {
  t.Field("sounds", &TQ_PlayAudio::sounds)
      .Field("pitchRange", &TQ_PlayAudio::pitchRange)
      .Field("volume", &TQ_PlayAudio::volume)
      .Operation("PlayCurrentSound", &TQ_PlayAudio::PlayCurrentSound);
}
RR_REGISTER(TQ_PlayAudio)

void TQ_PlayAudio::Created() { source = GetNode().Get<AudioSourceComponent>(); }

void TQ_PlayAudio::PlayCurrentSound() {
  AudioSourceComponent* s = source.Get();
  if (!s) {
    Log::Info("AudioSource not found!");
    return;
  }
  if (sounds.empty()) {
    Log::Error("TQ_PlayAudio on '" + GetNode().Name() + "' has no sounds; add clip names to \"sounds\".");
    return;
  }
  const AudioClipPtr& clip = sounds[Random::Range(0, static_cast<int>(sounds.size()))];
  // A null entry is not drawn again: one null among four clips leaves about a quarter of the calls
  // silent.
  if (!clip) return;
  // A draw of 1.1 at time scale 0.5 gives pitch 0.55.
  s->SetPitch(Random::Range(pitchRange.x, pitchRange.y) * Time::Scale());
  s->SetVolume(volume);
  s->PlayOneShot(clip, volume);
}

}  // namespace rr
