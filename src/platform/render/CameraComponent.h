#pragma once
// A camera on a node, looking along the node's +z. Authored fields: fieldOfView (vertical
// degrees), nearPlane, farPlane, main (the camera the screen shows; of the active main cameras the
// one with the highest priority wins, the first of them on a tie; else the first active camera),
// priority (a full-screen advert's stage camera outranks the game's).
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
  int priority = 0;            ///< among main cameras, the highest is shown

  /// The camera the screen shows, or null when no camera is active.
  static CameraComponent* Main();
  /// The view this camera gives now.
  CameraView View() const;
};

}  // namespace rr
