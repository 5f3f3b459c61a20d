/*
 * Adds frame time times speed to an angle, then places the node by its cosine along x and its sine
 * along z.
 */
#include "input/Orbit.h"

#include <cmath>

#include "platform/engine/FieldTraits.h"
#include "platform/engine/Time.h"

namespace rr {

void Orbit::Describe(TypeBuilder<Orbit>& t) {
  t.Field("xSpread", &Orbit::xSpread)
      .Field("zSpread", &Orbit::zSpread)
      .Field("yOffset", &Orbit::yOffset)
      .Field("centerPoint", &Orbit::centerPoint)
      .Field("rotSpeed", &Orbit::rotSpeed)
      .Field("rotateClockwise", &Orbit::rotateClockwise)
      .Field("lookAtCenter", &Orbit::lookAtCenter);
}
RR_REGISTER(Orbit)

void Orbit::EveryFrame() {
  // The angle advances even without a centre, so a centre set later picks the node up further
  // round the ellipse.
  timer += Time::Delta() * rotSpeed;
  const Node* centre = centerPoint.Get();
  if (!centre) return;
  const float c = std::cos(timer), s = std::sin(timer);
  const glm::vec3 p = centre->Position();
  // At angle 0 with the centre at x 10 and xSpread 3, the node is at x 13, or at 7 when mirrored.
  const float x = rotateClockwise ? p.x - c * xSpread : p.x + c * xSpread;
  Node& node = GetNode();
  node.SetPosition(glm::vec3(x, p.y + yOffset, p.z + s * zSpread));
  if (lookAtCenter) node.LookAt(p);
}

}  // namespace rr
