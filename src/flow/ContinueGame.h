#pragma once
// The garage's Continue button: interactable once the flag "startButton" is stored (any value but
// 0). HiddenButton stores the flag; the button follows it the next time the garage starts.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class Button;

/// Enables the Continue button after the first level opened from the garage.
class ContinueGame : public Component {
  RR_TYPE(ContinueGame)
 public:
  /// Preference key of the flag.
  static constexpr const char* kStartButtonKey = "startButton";

  Handle<Button> startButton;  ///< the Continue button

  void FirstFrame() override;
  /// Stores the flag and writes the store; the button in this scene stays as it is.
  void HiddenButton();
};

}  // namespace rr
