#pragma once
// One mounted copy of a weapon. It hurts the enemies that touch it: while an enemy stays in its
// trigger, at most one timed hit per second (whichever enemy touches it), and once per solid
// collision; with attackOnMove only while the vehicle does 10 km/h or more. Every hit wears the
// weapon's record in the weapon set. An optional effect emits while the vehicle is fast.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class ParticleSystemComponent;
class TQ_Enemy;
class TQ_PlayerManager;
class TQ_Weapons;

/// A weapon instance on a vehicle.
class TQ_Weapon : public Component {
  RR_TYPE(TQ_Weapon)
 public:
  /// Below this speed (km/h) a weapon with attackOnMove does not hurt.
  static constexpr float kMinAttackSpeed = 10.0f;
  /// Above this speed (km/h) the effect emits.
  static constexpr float kEffectSpeed = 20.0f;
  /// Game-time seconds a timed hit holds `damaging`.
  static constexpr float kHitSeconds = 1.0f;

  Handle<TQ_PlayerManager> player;       ///< the vehicle, found on the first frame
  Handle<TQ_Weapons> weapons;            ///< the owning weapon set, found on the first frame
  std::string weaponName;                ///< the record's ownership key, set at creation
  float durability = 100.0f;             ///< from the record: each hit wears 10 / durability
  float attack = 10.0f;                  ///< damage per hit
  bool attackOnMove = true;              ///< hurts only at kMinAttackSpeed or more
  bool damaging = false;                 ///< a hit is in progress
  Handle<ParticleSystemComponent> particles;  ///< optional effect while the vehicle is fast

  /// True if the weapon may hurt at the vehicle's current speed.
  bool CanHurtNow() const;

  void FirstFrame() override;
  void EveryFrame() override;
  void TriggerStay(const TriggerContact& contact) override;
  void ContactBegin(const Contact& contact) override;
  void Disabled() override;

 private:
  Routine TimedHit(TQ_Enemy* enemy);
  void Hit(TQ_Enemy& enemy);
  bool effectOn = false;
  bool effectKnown = false;
};

}  // namespace rr
