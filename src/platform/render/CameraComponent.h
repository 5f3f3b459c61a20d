#pragma once
// A camera on a node, looking along the node's +z. Authored fields: fieldOfView (vertical
// degrees), nearPlane, farPlane, main (the camera the screen shows; the first active main camera
// wins, else the first active camera).
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/render/RenderFrame.h"

namespace rr {

/// A camera.
class CameraComponent : public Component {
  RR_TYPE(CameraComponent)

 public:
  float fieldOfView = 60.0f;   ///< vertical, degrees
  float nearPlane = 0.3f;      ///< world units
  float farPlane = 1000.0f;    ///< world units
  bool main = true;            ///< shown on the screen

  /// The camera the screen shows, or null when no camera is active.
  static CameraComponent* Main();
  /// The view this camera gives now.
  CameraView View() const;
};

}  // namespace rr
