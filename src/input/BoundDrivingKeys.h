#pragma once
// Hands the key bindings to the vehicle's keyboard driving: each entry gives a named input of
// content/input/axes.json ("Vertical", "Horizontal", "Handbrake") the keys bound to its actions
// in place of its authored keyboard keys, so a rebinding changes how the game is played; the
// controller and touch controls stay. Extra fixed keys (the arrows) keep working beside the
// bindings unless the player has bound one of them to an action. Sits beside the GameInput.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/input/KeyCode.h"

namespace rr {

/// One named input driven by bound actions.
struct BoundNamedInput {
  RR_RECORD(BoundNamedInput)
  std::string input;                  ///< named input, e.g. "Vertical"
  std::string positiveAction;         ///< action whose key pushes it to +1, e.g. "Forward"
  std::string negativeAction;         ///< action whose key pushes it to -1 (may be empty)
  std::vector<KeyCode> alsoPositive;  ///< fixed keys beside the binding, e.g. UpArrow
  std::vector<KeyCode> alsoNegative;  ///< fixed keys beside the binding, e.g. DownArrow
};

/// Applies the bound driving keys to the input.
class BoundDrivingKeys : public Component {
  RR_TYPE(BoundDrivingKeys)
 public:
  std::vector<BoundNamedInput> inputs;  ///< the named inputs to drive

  void EveryFrame() override;

 private:
  std::vector<int> applied_;  // every action's code as last handed over
};

}  // namespace rr
