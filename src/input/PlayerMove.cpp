/*
 * Polls the four bound keys each frame and adds a step for each held one, so opposite keys cancel
 * out and Forward with Right covers about 1.41 times the distance of one key.
 */
#include "input/PlayerMove.h"

#include "input/GameInput.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"

namespace rr {

void PlayerMove::Describe(TypeBuilder<PlayerMove>& t) {
  t.Field("speed", &PlayerMove::speed).Field("useUnscaledTime", &PlayerMove::useUnscaledTime);
}
RR_REGISTER(PlayerMove)

void PlayerMove::EveryFrame() {
  const GameInput* keys = GameInput::Key();
  // With no key-binding component the node stays where it is, and the next frame asks again.
  if (!keys) return;
  Node& node = GetNode();
  const float step = speed * (useUnscaledTime ? Time::UnscaledDelta() : Time::Delta());
  // Four separate moves, each from the position the one before left.
  if (keys->GetKey("Forward")) node.SetLocalPosition(node.LocalPosition() + node.Forward() * step);
  if (keys->GetKey("Back")) node.SetLocalPosition(node.LocalPosition() - node.Forward() * step);
  if (keys->GetKey("Left")) node.SetLocalPosition(node.LocalPosition() - node.Right() * step);
  if (keys->GetKey("Right")) node.SetLocalPosition(node.LocalPosition() + node.Right() * step);
}

}  // namespace rr
