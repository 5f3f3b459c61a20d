#pragma once
// The base of the collider components. A collider attaches to the nearest enabled RigidBody on
// its node or above it (its shape joins that body's compound); with none it is static. A trigger
// reports overlaps and pushes nothing. Change shape fields, then call Refresh.
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/physics/PhysicsTypes.h"

namespace rr {

class PhysicsSystem;
class RigidBody;

/// Collider component base.
class Collider : public Component {
 public:
  bool isTrigger = false;        ///< overlap only, no push
  glm::vec3 center{0.0f};        ///< shape centre in the node's space

  /// The rigid body this collider moves with, or null for a static collider.
  RigidBody* AttachedBody() const { return body_; }
  /// The collider in the physics world (0 while not enabled).
  ColliderId Id() const { return id_; }
  /// Re-creates the shape after fields changed.
  void Refresh();

  /// The shape in world units for a node of this (lossy) scale: kind and size; placement is added.
  virtual ColliderDesc Shape(glm::vec3 scale) const = 0;

  void Enabled() override;
  void Disabled() override;

 protected:
  /// Declares the fields every collider has.
  template <class T>
  static void DescribeCommon(TypeBuilder<T>& t) {
    t.Field("isTrigger", &T::isTrigger).Field("center", &T::center);
  }

 private:
  friend class PhysicsSystem;
  ColliderId id_;
  RigidBody* body_ = nullptr;
  PhysicsSystem* system_ = nullptr;
  std::uint64_t syncedVersion_ = ~0ull;
  std::uint64_t syncedChain_ = 0;       // ChainStamp of the node and its ancestors then
  int syncedLayer_ = -1;
  std::size_t listSlot_ = 0;            // place in the system's collider list
  std::size_t watchSlot_ = 0;           // place in the system's list of watched colliders
  // The contact and trigger hooks the components of the nodes its events go to may have, as of
  // ComponentIndex::ListenerChanges() == receiverHooksAt_.
  std::uint8_t receiverHooks_ = 0;
  std::uint64_t receiverHooksAt_ = ~0ull;
};

}  // namespace rr
