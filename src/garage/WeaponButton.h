#pragma once
// One row of the garage's weapon shop: row i serves weapon i of the shown vehicle's weapon set.
#include <glm/glm.hpp>

#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class Button;
class Slider;
class TextLabel;

/// A weapon row of the garage.
struct WeaponButton {
  RR_RECORD(WeaponButton)
  Handle<Node> content;         ///< the row; shown for rows that have a weapon
  Handle<Button> buyButton;     ///< shown while the weapon is not owned
  Handle<Button> repairButton;  ///< shown while its condition is below a third
  Handle<Button> detachButton;  ///< shown while it is owned
  Handle<TextLabel> price;      ///< purchase caption
  Handle<TextLabel> repairPrice;  ///< repair caption
  Handle<TextLabel> name;       ///< weapon name
  Handle<Slider> hp;            ///< remaining condition
  glm::vec4 orgColor{0.0f};     ///< the condition bar's colour, captured at the first refresh with a weapon
};

}  // namespace rr
