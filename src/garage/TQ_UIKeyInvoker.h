#pragma once
// Presses the button on its node when the named input of the engine's input configuration
// (content/input/axes.json: "Submit", "Cancel", "Left", "Right", ...) goes down, so that menus
// work from a keyboard or a controller. The button's interactable state plays no part, but a
// button the player cannot see because a panel drawn over it covers it (the options menu over
// the garage's Play) is not pressed: the key belongs to what is on top.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class Button;

/// A named input that presses a button.
class TQ_UIKeyInvoker : public Component {
  RR_TYPE(TQ_UIKeyInvoker)
 public:
  std::string input;  ///< name of an input of the engine's input configuration

  void FirstFrame() override;
  void EveryFrame() override;

 private:
  Handle<Button> button;
};

}  // namespace rr
