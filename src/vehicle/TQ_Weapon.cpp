/*
 * Turns touches with enemies into hits. Trigger contacts go through a routine that holds
 * `damaging` for a while after the hit, and solid contacts strike directly; both pass the
 * CanHurtNow speed check and end in Hit, which damages the enemy and wears the weapon's record.
 * The speed check and the effect both read the vehicle found on the first frame.
 */
#include "vehicle/TQ_Weapon.h"

#include "core/DamageHooks.h"
#include "combat/TQ_Enemy.h"
#include "core/TQ_Settings.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/physics/Contact.h"
#include "platform/render/ParticleSystemComponent.h"
#include "vehicle/TQ_PlayerManager.h"
#include "vehicle/TQ_Weapons.h"

namespace rr {

void TQ_Weapon::Describe(TypeBuilder<TQ_Weapon>& t) {
  t.Field("player", &TQ_Weapon::player)
      .Field("weapons", &TQ_Weapon::weapons)
      .Field("weaponName", &TQ_Weapon::weaponName)
      .Field("durability", &TQ_Weapon::durability)
      .Field("attack", &TQ_Weapon::attack)
      .Field("attackOnMove", &TQ_Weapon::attackOnMove)
      .Field("damaging", &TQ_Weapon::damaging)
      .Field("particles", &TQ_Weapon::particles);
}
RR_REGISTER(TQ_Weapon)

void TQ_Weapon::FirstFrame() {
  Node& node = GetNode();
  player = node.FindInParents<TQ_PlayerManager>();
  weapons = node.FindInParents<TQ_Weapons>();
  const std::string& layerName = TQ_Settings::OrDefaults().weaponLayer;
  int layer = Layers::NameToLayer(layerName);
  if (layer < 0) {
    Log::Error("TQ_Settings weaponLayer '" + layerName + "' is no layer of physics/layers.json: name one of its layers.");
    return;
  }
  node.SetLayer(layer);
  // Only direct children are moved to the layer; deeper nodes keep theirs.
  for (size_t i = 0; i < node.ChildCount(); ++i) node.Child(i).SetLayer(layer);
}

void TQ_Weapon::EveryFrame() {
  TQ_PlayerManager* vehicle = player.Get();
  ParticleSystemComponent* effect = particles.Get();
  if (!vehicle || !effect) return;
  bool on = vehicle->speed > kEffectSpeed;
  // Emission is touched only when the state flips; effectKnown makes the first pass apply it
  // whatever effectOn holds.
  if (effectKnown && on == effectOn) return;
  effectKnown = true;
  effectOn = on;
  if (on) {
    effect->SetEmission(true);
    if (!effect->IsPlaying()) effect->Play();
  } else {
    effect->SetEmission(false);
  }
}

bool TQ_Weapon::CanHurtNow() const {
  if (!attackOnMove) return true;
  const TQ_PlayerManager* vehicle = player.Get();
  // Without a vehicle, a weapon with attackOnMove does not hurt.
  return vehicle && vehicle->speed >= kMinAttackSpeed;
}

void TQ_Weapon::TriggerStay(const TriggerContact& contact) {
  if (!contact.otherNode) return;
  TQ_Enemy* enemy = contact.otherNode->FindInParents<TQ_Enemy>();
  // One flag serves all enemies, so a second enemy in the trigger waits until the current hold
  // ends.
  if (!enemy || !CanHurtNow() || damaging) return;
  StartRoutine(TimedHit(enemy));
}

Routine TQ_Weapon::TimedHit(TQ_Enemy* enemy) {
  damaging = true;
  Hit(*enemy);
  co_await WaitSeconds(kHitSeconds);
  damaging = false;
}

void TQ_Weapon::ContactBegin(const Contact& contact) {
  if (!contact.otherNode) return;
  TQ_Enemy* enemy = contact.otherNode->FindInParents<TQ_Enemy>();
  // Unlike TriggerStay this does not test `damaging`, so a solid collision hurts even during a
  // timed hit's hold.
  if (!enemy || !CanHurtNow()) return;
  damaging = true;
  Hit(*enemy);
  damaging = false;
}

void TQ_Weapon::Hit(TQ_Enemy& enemy) {
  // Lives until Hit returns, so it spans both the enemy's damage and the wear.
  DamageHooks::Striking striking(weaponName);
  enemy.Damage(attack);
  // Durability 100 wears 0.1 per hit and 50 wears 0.2; without a weapon set there is no wear.
  if (TQ_Weapons* set = weapons.Get()) set->Damage(this, 10.0f / durability);
}

void TQ_Weapon::Disabled() {
  // A hidden weapon's routine stops with its node; without this a copy shown again (after a
  // repair) would keep waiting for a hit that never ends.
  damaging = false;
  // Forgotten so that the next frame after showing sets the emission afresh.
  effectKnown = false;
}

}  // namespace rr
