/*
 * Turns the node toward the main camera each frame, unless a sphere around it that encloses its
 * world canvases is out of view. The sphere is measured once and kept, so later changes to canvas
 * size, scale or offset do not alter it.
 */
#include "hud/TQ_UIHealth.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/input/Input.h"
#include "platform/render/CameraComponent.h"
#include "platform/ui/Canvas.h"

namespace rr {

void TQ_UIHealth::Describe(TypeBuilder<TQ_UIHealth>&) {}
RR_REGISTER(TQ_UIHealth)

float TQ_UIHealth::Reach() {
  if (reachKnown) return reach;
  reachKnown = true;
  // Stays negative when no world canvas is found, which makes EveryFrame skip the view test.
  reach = -1.0f;
  const Node& own = GetNode();
  for (const Canvas* canvas : own.FindAllInChildren<Canvas>(true)) {
    if (!canvas->worldSpace) continue;
    const Node& at = canvas->GetNode();
    const glm::vec3 scale = glm::abs(at.LossyScale());
    // The largest axis scale is used so that the radius errs on the large side: a 3 by 4 canvas at
    // scale 2 gives 0.5 * 5 * 2 = 5.
    const float halfDiagonal =
        0.5f * glm::length(canvas->worldSize * canvas->worldUnitsPerUnit) * std::max({scale.x, scale.y, scale.z});
    reach = std::max(reach, glm::distance(at.Position(), own.Position()) + halfDiagonal);
  }
  return reach;
}

void TQ_UIHealth::EveryFrame() {
  if (Engine::Current().Unseen()) return;  // turned for the eye alone
  CameraComponent* camera = CameraComponent::Main();
  if (!camera) return;
  const glm::vec3 at = GetNode().Position();
  if (const float r = Reach(); r >= 0.0f) {
    const glm::ivec2 screen = Input::Main().ScreenSize();
    // A screen height of zero passes an aspect of 0 rather than dividing by zero.
    if (!camera->MaySee(at, r, screen.y > 0 ? static_cast<float>(screen.x) / screen.y : 0.0f)) return;
  }
  GetNode().LookAt(camera->GetNode().Position());
}

}  // namespace rr
