#pragma once
// The state of a drivable vehicle, on the root of every vehicle template beside the vehicle
// controller and the rigid body: health, armor, ramming strength, speed and this game's score.
// Collisions with the level wear the armor first and then the health; enemy blows and thrown
// objects go straight to the health. When the health is used up the vehicle explodes and the
// game ends as a failure; from then on every change is ignored.
#include <glm/glm.hpp>

#include "platform/physics/PhysicsFieldTraits.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/physics/LayerMask.h"

namespace rr {

class RigidBody;

/// The player vehicle's state component.
class TQ_PlayerManager : public Component {
  RR_TYPE(TQ_PlayerManager)
 public:
  /// Collisions below this impact do no harm.
  static constexpr float kMinimumImpact = 5.0f;
  /// Health never rises above this, whatever the authored start value.
  static constexpr float kMaxHp = 100.0f;

  Handle<RigidBody> rigid;      ///< the rigid body on this node, found when created
  float currentScore = 0.0f;    ///< points of this game, never below 0; paid out as coins
  float speed = 0.0f;           ///< km/h, refreshed every frame
  float hp = 50.0f;             ///< health, 0..100
  float armor = 50.0f;          ///< absorbs collision damage while above 0
  float damage = 50.0f;         ///< ramming strength against enemies
  bool died = false;            ///< set once when destroyed
  LayerMask takeDamageFromLayer;  ///< collisions with these layers hurt (default: layer 0)

  /// Adds to the health (negative hurts), kept within 0..100; at 0 the vehicle is destroyed.
  void ChangeHP(float amount);
  /// Adds to the armor, never below 0.
  void ChangeArmor(float amount);
  /// Adds points (shown in a floating popup at the vehicle); the score never drops below 0.
  void ChangeScore(int amount);

  /// The armor or health a contact costs, or 0 when it does no harm: the relative velocity is
  /// weighed by how square to the side the contact is (a contact along `up` never hurts), and
  /// its part along the contact normal must reach kMinimumImpact.
  static float CollisionLoss(glm::vec3 relativeVelocity, glm::vec3 up, glm::vec3 normal);

  void Created() override;
  void Enabled() override;
  void EveryFrame() override;
  void ContactBegin(const Contact& contact) override;

 private:
  void Die();
};

}  // namespace rr
