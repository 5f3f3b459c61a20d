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
  /// Degrees each edge of the view is widened by in MaySee, for a small turn the camera may still
  /// make later in the frame than the caller asks (a level's camera moves in its own per-frame
  /// hook, which runs before those of anything spawned after it).
  static constexpr float kViewMarginDegrees = 1.0f;
  /// False only when a sphere lies wholly outside what this camera shows on a screen of `aspect`
  /// (width / height; 0 or less: any width): behind the camera, beyond its far plane, or past an
  /// edge of its view widened by kViewMarginDegrees.
  bool MaySee(const glm::vec3& centre, float radius, float aspect) const;

 private:
  // MaySee's widened edges as slopes off the view axis (-1: none) and sqrt(1 + slope²).
  struct ViewEdges {
    glm::vec2 madeFor{-1.0f, -1.0f};  // field of view and aspect they were made for
    float slopeY = -1.0f, lengthY = 1.0f, slopeX = -1.0f, lengthX = 1.0f;
    void Make(float fieldOfView, float aspect);
  };
  mutable ViewEdges edges_;
};

}  // namespace rr
