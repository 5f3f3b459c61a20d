/*
 * Registers the wave-button record and ties its members to the field names through which they can
 * be set; the garage manager reads the filled record when it builds the wave list.
 */
#include "garage/WaveButton.h"

#include "platform/engine/FieldTraits.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiFieldTraits.h"

namespace rr {

void WaveButton::Describe(TypeBuilder<WaveButton>& t) {
  t.Field("content", &WaveButton::content)
      .Field("selectButton", &WaveButton::selectButton)
      .Field("locked", &WaveButton::locked)
      .Field("star1", &WaveButton::star1)
      .Field("star2", &WaveButton::star2)
      .Field("star3", &WaveButton::star3)
      .Field("name", &WaveButton::name)
      .Field("lines", &WaveButton::lines);
}
RR_REGISTER(WaveButton)

}  // namespace rr
