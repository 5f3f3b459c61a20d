/*
 * Plays the hover and click clips of a UI element through one shared audio source. Both pointer
 * events go through Play, which looks up the source on each call.
 */
#include "audio/ButtonClicks.h"

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"

namespace rr {

void ButtonClicks::Describe(TypeBuilder<ButtonClicks>& t) {
  t.Field("clickSource", &ButtonClicks::clickSource)
      .Field("hoverSound", &ButtonClicks::hoverSound)
      .Field("clickSound", &ButtonClicks::clickSound);
}
RR_REGISTER(ButtonClicks)

void ButtonClicks::PointerEntered() { Play(hoverSound); }
void ButtonClicks::PointerClicked() { Play(clickSound); }

void ButtonClicks::Play(const AudioClipPtr& clip) {
  if (AudioSourceComponent* s = clickSource.Get()) {
    s->PlayOneShot(clip);
    return;
  }
  // The flag limits the error to once per component, since every hover would repeat it.
  if (!reported)
    Log::Error("ButtonClicks on '" + GetNode().Name() +
               "' has no clickSource; set it to a node carrying an AudioSourceComponent.");
  reported = true;
}

}  // namespace rr
