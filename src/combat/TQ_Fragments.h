#pragma once
// A piece of breakable scenery, frozen in place (kinematic and asleep) until something that is
// not another piece strikes it hard enough; then physics has it for good.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class RigidBody;

class TQ_Fragments : public Component {
  RR_TYPE(TQ_Fragments)
 public:
  /// Contacts slower than this (relative speed, units per second) leave the piece frozen.
  static constexpr float kMinimumImpact = 0.05f;

  Handle<RigidBody> rigid;  ///< the rigid body on this node, found when created

  /// True once struck loose.
  bool Freed() const { return freed; }

  void Created() override;
  void ContactBegin(const Contact& contact) override;

 private:
  bool freed = false;
};

}  // namespace rr
