#pragma once
// Keeps a world-space bar or label turned toward the screen's camera: every frame its node's
// forward axis points at the main camera.
//
// A bar nobody could see is left as it is: one whose world canvases all lie outside the main
// camera's view (behind the camera, beyond its far plane or past an edge of the view, each edge
// widened a little, CameraComponent::MaySee), so a crowd's bars off the screen cost no turn.
// Every bar that may be on the screen is turned in its own hook as before, and one that comes
// into view is turned in the frame it does, before that frame is drawn. How far the canvases
// reach from the node is measured on its first frame; a node with no world canvas below it is
// always turned. A bar whose node is inactive is not run at all.
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// Turns its node to face the main camera.
class TQ_UIHealth : public Component {
  RR_TYPE(TQ_UIHealth)
 public:
  void EveryFrame() override;

 private:
  /// World units from the node that its world canvases reach at most; < 0 for always turned.
  float Reach();
  float reach = 0.0f;
  bool reachKnown = false;
};

}  // namespace rr
