#include "hud/PopupStyle.h"

#include "core/TQ_GamePlayManager.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Node.h"
#include "platform/ui/TextLabel.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr {

void PopupStyle::Describe(TypeBuilder<PopupStyle>& t) {
  t.Field("pointsColor", &PopupStyle::pointsColor)
      .Field("damageColor", &PopupStyle::damageColor)
      .Field("pointsPrefix", &PopupStyle::pointsPrefix)
      .Field("pointsScale", &PopupStyle::pointsScale);
}
RR_REGISTER(PopupStyle)

// Created runs as the popup is made, at its final pose and before the vehicle moves on.
void PopupStyle::Created() {
  const TQ_GamePlayManager* manager = TQ_GamePlayManager::Instance();
  const TQ_PlayerManager* vehicle = manager ? manager->playerVehicle.Get() : nullptr;
  if (!vehicle) return;
  // The score popup is made at the vehicle's own position; a zombie's never stands there.
  const glm::vec3 d = GetNode().Position() - vehicle->GetNode().Position();
  points_ = glm::dot(d, d) < 1e-4f;
}

// The first frame comes after the number was delivered, which happens as the popup is made.
void PopupStyle::FirstFrame() {
  TextLabel* label = GetNode().FindInChildren<TextLabel>(true);
  if (!label) return;
  if (points_) {
    label->color = pointsColor;
    label->fontSize *= pointsScale;
    label->SetText(pointsPrefix + label->text);
  } else {
    label->color = damageColor;
  }
}

}  // namespace rr
