#pragma once
// The count-down display of a level's HUD: when its node is shown it counts the gameplay
// manager's count-down seconds down on its label in game time (so a pause holds it), shows the
// go word for a moment, and hides its node again.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class TextLabel;

/// Counts the count-down on a label.
class CountDownDisplay : public Component {
  RR_TYPE(CountDownDisplay)
 public:
  Handle<TextLabel> label;       ///< where the numbers show (default: the first label below)
  std::string goText = "GO!";    ///< shown when the count-down is over
  float goSeconds = 0.8f;        ///< how long the go word stays

  void Enabled() override;

 private:
  Routine Count(int seconds);
  void Show(const std::string& text);
};

}  // namespace rr
