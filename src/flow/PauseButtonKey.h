#pragma once
// The pause key of a wave level: the pause key presses the HUD's pause button while that button
// is shown (so it pauses, and pressed again resumes, exactly as a tap on the button does), and
// losing the window's focus presses it when the game runs unpaused. The pause itself stays the
// gameplay manager's.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class Button;

/// Presses the HUD's pause button on the pause key and on focus loss.
class PauseButtonKey : public Component {
  RR_TYPE(PauseButtonKey)
 public:
  Handle<Button> button;        ///< the HUD's pause button
  Handle<Node> pausedPanel;     ///< the panel the button shows while paused

  void Enabled() override;
  void EveryFrame() override;
  void Disabled() override;

 private:
  bool ButtonShown() const;
  void FocusLost();
  ScopedConnection<> focusLost;
};

}  // namespace rr
