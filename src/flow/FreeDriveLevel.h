#pragma once
// A level without a wave: the player's selected vehicle is spawned drivable at the spawn point at
// the first frame, and the camera follows behind it. The level is left through its finish gate
// (GameFinish) or its pause menu (GamePauseMenu, LoadLevel).
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// The director of a free-drive level.
class FreeDriveLevel : public Component {
  RR_TYPE(FreeDriveLevel)
 public:
  Handle<Node> spawnPoint;      ///< where the vehicle starts
  Handle<Node> camera;          ///< the camera node that follows the vehicle
  bool isNight = false;         ///< the vehicle's low beams are on
  float followDistance = 9.0f;  ///< metres behind the vehicle
  float followHeight = 4.0f;    ///< metres above it
  float followSharpness = 4.0f; ///< how fast the camera closes on its place, per second

  /// The spawned vehicle's root, or null.
  Node* Vehicle() const { return vehicle.Get(); }

  void Created() override;
  void FirstFrame() override;
  void EveryFrame() override;

 private:
  Handle<Node> vehicle;
};

}  // namespace rr
