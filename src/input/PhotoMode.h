#pragma once
// Photo mode of a paused level: a free camera (a template with PlayerMove and PlayerLook that run
// in real time) takes over from the level's camera where it stands, the menus and every other
// screen canvas of the level (the zombie pointers) are hidden, and the
// bound Forward, Back, Left and Right keys and the mouse fly it round the frozen scene. The pause
// key, the controller's Back (Cancel) or the on-screen button ends it and the menus come back.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class CameraComponent;

/// Free-camera photo mode.
class PhotoMode : public Component {
  RR_TYPE(PhotoMode)
 public:
  Handle<Node> freeCamera;        ///< template of the free camera (its view carries a CameraComponent)
  std::vector<Handle<Node>> hide; ///< shown panels hidden while the photo mode runs
  Handle<Node> overlay;           ///< shown while it runs: the hint and the button that ends it

  /// Starts the photo mode at the shown camera's pose.
  void Enter();
  /// Ends it: the free camera goes, the level's camera and the hidden panels come back.
  void Exit();
  /// True while it runs.
  bool Active() const { return camera_.Alive(); }

  void EveryFrame() override;
  void Disabled() override;

 private:
  Routine ExitNextFrame();

  Handle<Node> camera_;                 // the free camera made by Enter
  Handle<CameraComponent> levelCamera_; // the camera it took over from
  std::vector<Handle<Node>> hidden_;    // what Enter hid
  bool exiting_ = false;
};

}  // namespace rr
