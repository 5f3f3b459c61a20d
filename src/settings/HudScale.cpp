/*
 * Sizes the canvas from its authored reference resolution rather than from its current one, so
 * repeated calls never compound. Created captures that resolution before the first Apply
 * overwrites it, and EveryFrame applies again when the setting's version or the screen size
 * differs from the last applied pair.
 */
#include "settings/HudScale.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "settings/StoredOptions.h"

namespace rr {

void HudScale::Describe(TypeBuilder<HudScale>& t) { t.Field("fitSize", &HudScale::fitSize); }
RR_REGISTER(HudScale)

void HudScale::Created() {
  Canvas* canvas = GetNode().Get<Canvas>();
  if (!canvas) {
    Log::Error("HudScale on " + GetNode().Name() + " finds no Canvas: put it on the node of the HUD's Canvas");
    return;
  }
  authored = canvas->scaling.referenceResolution;
  Apply(glm::vec2(Input::Main().ScreenSize()));
}

void HudScale::EveryFrame() {
  glm::vec2 screen(Input::Main().ScreenSize());
  if (applied != StoredOptions::HudScaleVersion() || screen != appliedScreen) Apply(screen);
}

float HudScale::ScaleFor(glm::vec2 screenSize) const {
  float scale = StoredOptions::HudScale();
  Canvas* canvas = GetNode().Get<Canvas>();
  if (!canvas || authored.x <= 0.0f || screenSize.x <= 0.0f || screenSize.y <= 0.0f) return scale;
  CanvasScaling base = canvas->scaling;
  base.referenceResolution = authored;
  // With 1600 units across at 100% and a fitSize.x of 2000, the scale is held to 0.8, as 1600 /
  // 0.8 gives 2000.
  const glm::vec2 units = screenSize / base.Scale(screenSize);  // the canvas at 100%
  if (fitSize.x > 0.0f) scale = std::min(scale, units.x / fitSize.x);
  if (fitSize.y > 0.0f) scale = std::min(scale, units.y / fitSize.y);
  // The floor comes last, so it wins over fitSize on a very small screen.
  return std::max(scale, 0.5f);
}

void HudScale::Apply(glm::vec2 screenSize) {
  applied = StoredOptions::HudScaleVersion();
  appliedScreen = screenSize;
  if (Canvas* canvas = GetNode().Get<Canvas>(); canvas && authored.x > 0.0f)
    canvas->scaling.referenceResolution = authored / ScaleFor(screenSize);
}

}  // namespace rr
