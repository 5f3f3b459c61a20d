#include "hud/TQ_UIHealth.h"

#include "platform/engine/Node.h"
#include "platform/render/CameraComponent.h"

namespace rr {

void TQ_UIHealth::Describe(TypeBuilder<TQ_UIHealth>&) {}
RR_REGISTER(TQ_UIHealth)

void TQ_UIHealth::EveryFrame() {
  CameraComponent* camera = CameraComponent::Main();
  if (!camera) return;
  GetNode().LookAt(camera->GetNode().Position());
}

}  // namespace rr
