#pragma once
// Presses the button on its node when the named input of the engine's input configuration
// (content/input/axes.json: "Submit", "Cancel", "Left", "Right", ...) goes down, so that menus
// work from a keyboard or a controller. The button's interactable state plays no part.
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
