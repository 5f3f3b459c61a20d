#include "settings/HudScale.h"

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/ui/Canvas.h"
#include "settings/StoredOptions.h"

namespace rr {

void HudScale::Describe(TypeBuilder<HudScale>&) {}
RR_REGISTER(HudScale)

void HudScale::Created() {
  Canvas* canvas = GetNode().Get<Canvas>();
  if (!canvas) {
    Log::Error("HudScale on " + GetNode().Name() + " finds no Canvas: put it on the node of the HUD's Canvas");
    return;
  }
  authored = canvas->scaling.referenceResolution;
  Apply();
}

void HudScale::EveryFrame() {
  if (applied != StoredOptions::HudScaleVersion()) Apply();
}

void HudScale::Apply() {
  applied = StoredOptions::HudScaleVersion();
  if (Canvas* canvas = GetNode().Get<Canvas>(); canvas && authored.x > 0.0f)
    canvas->scaling.referenceResolution = authored / StoredOptions::HudScale();
}

}  // namespace rr
