/*
 * Finds its label once at creation and writes numbers into it on request, while enabling the
 * component schedules the node's destruction.
 */
#include "hud/TQ_UIPoints.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Log.h"
#include "platform/ui/TextLabel.h"

namespace rr {

void TQ_UIPoints::Describe(TypeBuilder<TQ_UIPoints>& t) {
  t.Field("lifeTime", &TQ_UIPoints::lifeTime).Operation("Display", &TQ_UIPoints::Display);
}
RR_REGISTER(TQ_UIPoints)

void TQ_UIPoints::Created() { text = GetNode().FindInChildren<TextLabel>(true); }

// The delay counts from enabling, not from Display, so setting a later number does not extend the
// node's life.
void TQ_UIPoints::Enabled() { Engine::Current().Destroy(GetNode(), lifeTime); }

void TQ_UIPoints::Display(int points) {
  TextLabel* label = text.Get();
  if (!label) {
    Log::Error("TQ_UIPoints on '" + GetNode().Name() + "' has no TextLabel on its node or below: add one to show the number.");
    return;
  }
  label->SetText(std::to_string(points));
}

}  // namespace rr
