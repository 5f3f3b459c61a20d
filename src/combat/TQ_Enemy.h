#pragma once
// A zombie: walks along its own facing, turns toward the player's vehicle, strikes (or throws)
// when the vehicle is within reach, is stunned by hits and dies when its health is used up,
// paying its points to the vehicle and reporting the kill to the wave manager. It never drives
// its animation itself: it sends named messages to the node of `sendMessageComponent`, where a
// relay (TQ_ZombieAnimator) turns them into animator states. All timing is scaled game time, so
// a paused game (time scale 0) holds walking, attacks and stuns. Names and clip lists are the
// template's one copy (SharedValue.h); a value set on one zombie is that zombie's own.
#include <string>
#include <vector>

#include "platform/audio/AudioFieldTraits.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SharedValue.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class ParticleSystemComponent;
class RigidBody;
class TQ_PlayerManager;
class TQ_ThrowedObject;

/// The enemy component on a zombie template's root.
class TQ_Enemy : public Component {
  RR_TYPE(TQ_Enemy)
 public:
  // What every frame reads and writes comes first and together, right after the component's own
  // fields, so a crowd's decisions touch as few cache lines as they can; the rest after.
  Handle<TQ_PlayerManager> playerVehicle;   ///< taken from the gameplay manager, never authored
  float distance = 0.0f;                    ///< distance to the vehicle, last frame
  float attackDistance = 3.0f;              ///< reach between node positions
  float moveSpeed = 3.0f;                   ///< walking speed, units per second
  float rotateSpeed = 100.0f;               ///< turning speed, degrees per second
  bool died = false;                        ///< set once at death
  bool onAttackNow = false;                 ///< an attack routine runs
  bool onHitNow = false;                    ///< a hit reaction runs
  bool canMove = true;                      ///< may walk this frame
  bool oldCanMove = false;                  ///< walked last frame (drives the walking message)
  bool canRotate = true;                    ///< cleared during a hit reaction and at death
  bool canAttack = false;                   ///< vehicle within reach and no hit reaction
  bool canThrowObjects = false;             ///< attacks throw `throwObject` instead of striking
  float hp = 100.0f;                        ///< health, and the health bar's maximum
  float attackDamage = 10.0f;               ///< nominal damage of one attack
  float attackRate = 1.0f;                  ///< seconds of one attack cycle; the blow lands at its half
  float randomizeAttackDamage = 0.8f;       ///< lower bound of the random damage factor (upper 1)
  float standUpRate = 3.0f;                 ///< seconds down after a hit before getting up
  int points = 10;                          ///< paid to the vehicle at death
  Handle<RigidBody> rigid;                  ///< the body on this node, looked up when created
  SharedString enemyName = "Enemy";         ///< kind name the wave manager counts by
  Handle<TQ_ThrowedObject> throwObject;     ///< template of what a throwing enemy throws
  Handle<Node> throwLocation;               ///< where the thrown object starts and which way it flies
  Shared<std::vector<AudioClipPtr>> attackSounds;  ///< at least one clip
  Shared<std::vector<AudioClipPtr>> hitSounds;     ///< at least one clip
  Shared<std::vector<AudioClipPtr>> dieSounds;     ///< at least one clip
  Handle<ParticleSystemComponent> bloodParticles;  ///< optional; emits only during a hit reaction
  Handle<Component> sendMessageComponent;   ///< required: its node receives the messages
  SharedString sendMessageAttacking = "AttackingMethod";      ///< sent when an attack begins
  SharedString sendMessageWalking = "WalkingMethod";          ///< sent when walking starts or resumes
  SharedString sendMessageDying = "DyingMethod";              ///< sent at death
  SharedString sendMessageOnHit = "OnHitMethod";              ///< sent when a hit reaction begins
  SharedString sendMessageOnStandingUp = "OnStandingUpMethod";///< sent when getting up again
  bool showHPSlider = true;                 ///< gets a floating health bar
  Handle<Component> hpSlider;               ///< that bar's Slider, found when created (EnemyHealthBar.h)

  /// One clip of attackSounds, picked at random on every read.
  AudioClipPtr attackSound() const;
  /// One clip of hitSounds, picked at random on every read.
  AudioClipPtr hitSound() const;
  /// One clip of dieSounds, picked at random on every read.
  AudioClipPtr dieSound() const;

  /// The one entry for harm from outside (vehicle contact, mounted weapons).
  void Damage(float amount);

  void Created() override;
  void EveryFrame() override;
  void ContactBegin(const Contact& contact) override;

 private:
  void TakeVehicle();  // from the gameplay manager, once it has spawned one
  // A frame's decisions; the true form for a root zombie chasing a root vehicle with no message
  // to send, the crowd's usual frame, reads every pose straight from the nodes.
  template <bool kRootsAndNoMessage>
  void Decide(Node& node, const Node& vehicleNode);
  void DecideInGeneral(Node& node, const Node& vehicleNode);
  void StartAttack();
  Routine OnAttack();
  Routine OnHit();
  void Die();
  void Send(const std::string& message);
  void PlaySound(AudioClipPtr (TQ_Enemy::*accessor)() const);
  void SetBloodEmission(bool on, bool play);
};

}  // namespace rr
