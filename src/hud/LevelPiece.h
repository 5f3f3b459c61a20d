#pragma once
// A part every level shares (the HUD canvas, the camera rig) lives in one template; a level scene
// places it with a node carrying this component. The copy is made when the scene loads, at this
// node's pose as a root of the scene, so it is created and enabled with the scene's own nodes,
// before any first frame, and subscribes to the game's events in time.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// Places a template into the scene when created.
class LevelPiece : public Component {
  RR_TYPE(LevelPiece)
 public:
  Handle<Node> piece;  ///< the template to place ("template:NAME")

  /// The copy placed (null before creation or without a template).
  Node* Placed() const { return placed.Get(); }

  void Created() override;

 private:
  Handle<Node> placed;
};

}  // namespace rr
