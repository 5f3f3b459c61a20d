#pragma once
// Sounds of a UI element: a hover sound when the pointer comes over it and a click sound when it
// is clicked, both played once on one audio source with that source's own volume and pitch.
#include "platform/audio/AudioFieldTraits.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/ui/PointerReceiver.h"

namespace rr {

/// Hover and click sounds of the UI element on its node.
class ButtonClicks : public Component, public PointerReceiver {
  RR_TYPE(ButtonClicks)
 public:
  Handle<AudioSourceComponent> clickSource;  ///< plays both sounds
  AudioClipPtr hoverSound;                   ///< when the pointer enters the element
  AudioClipPtr clickSound;                   ///< when the element is clicked

  void PointerEntered() override;
  void PointerClicked() override;

 private:
  void Play(const AudioClipPtr& clip);
  bool reported = false;  // a missing source is said once
};

}  // namespace rr
