#pragma once
// Mouse look: pitches its own node (the view) up and down, at most 90 degrees either way, and
// yaws a body node about its own up axis. Locks the cursor when created and in LockCursor; the
// pause menu frees it, and so does disabling the look.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// Mouse look on a view node and a body node.
class PlayerLook : public Component {
  RR_TYPE(PlayerLook)
 public:
  std::string mouseXInputName;   ///< named input for horizontal mouse movement ("Mouse X")
  std::string mouseYInputName;   ///< named input for vertical mouse movement ("Mouse Y")
  float mouseSensitivity = 0.0f; ///< degrees per unit of axis value per second
  Handle<Node> playerBody;       ///< the node that is yawed
  bool useUnscaledTime = false;  ///< true: turns in real time, also while the game is paused (photo mode)

  /// Locks the cursor.
  void LockCursor();
  /// Accumulated pitch in degrees, -90 to 90.
  float Pitch() const { return xAxisClamp; }

  void Created() override;
  void EveryFrame() override;
  void Disabled() override;

 private:
  float xAxisClamp = 0.0f;
};

}  // namespace rr
