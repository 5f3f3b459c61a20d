#pragma once
// Moves its node along an ellipse about a centre node, without physics: half-widths `xSpread`
// along world x and `zSpread` along world z, `yOffset` above the centre, `rotSpeed` radians per
// second; `rotateClockwise` mirrors the x offset, which reverses the direction of travel.
// With `lookAtCenter` the node also faces the centre, for a camera that circles what it shows.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// Elliptic orbit about a centre node.
class Orbit : public Component {
  RR_TYPE(Orbit)
 public:
  float xSpread = 0.0f;          ///< half-width of the ellipse along world x
  float zSpread = 0.0f;          ///< half-depth along world z
  float yOffset = 0.0f;          ///< height above the centre
  Handle<Node> centerPoint;      ///< centre of the ellipse
  float rotSpeed = 0.0f;         ///< radians per second
  bool rotateClockwise = false;  ///< mirrors the x offset
  bool lookAtCenter = false;     ///< also turns the node toward the centre (a camera circling what it shows)

  void EveryFrame() override;

 private:
  float timer = 0.0f;  // current angle, radians
};

}  // namespace rr
