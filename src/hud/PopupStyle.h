#pragma once
// Tells the two floating numbers apart: the points a kill pays rise from the vehicle, the damage a
// hit deals from the zombie, and both come from the one popup template. A popup born on the
// vehicle wears the points look ("+N", gold, larger); any other wears the damage look.
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class TextLabel;

/// Points-or-damage look of a floating number, beside TQ_UIPoints.
class PopupStyle : public Component {
  RR_TYPE(PopupStyle)
 public:
  glm::vec4 pointsColor{1.0f, 0.83f, 0.28f, 1.0f};   ///< a kill's points
  glm::vec4 damageColor{1.0f, 0.36f, 0.30f, 1.0f};   ///< a hit's damage
  std::string pointsPrefix = "+";                    ///< put before the points
  float pointsScale = 1.25f;                         ///< points read larger than damage

  /// True when this popup was made where the player's vehicle stood: the points of a kill.
  bool IsPoints() const { return points_; }

  void Created() override;
  void FirstFrame() override;

 private:
  bool points_ = false;
};

}  // namespace rr
