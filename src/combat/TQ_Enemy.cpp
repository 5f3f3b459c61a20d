#include "combat/TQ_Enemy.h"

#include "core/DamageHooks.h"
#include "core/WholeNumbers.h"

#include <cmath>
#include <cstring>

#include "combat/EnemyHealthBar.h"
#include "combat/TQ_ThrowedObject.h"
#include "combat/TQ_WaveManager.h"
#include "core/TQ_GamePlayManager.h"
#include "core/TQ_Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystemComponent.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleManager.h"
#include "vehicle/TQ_PlayerManager.h"
#include "vehicle/TQ_Weapon.h"

namespace rr {

namespace {
// Below this vehicle speed (km/h) running into an enemy does not hurt it.
constexpr float kContactSpeed = 20.0f;
// The enemy does not turn while the vehicle lies within this many degrees of its facing.
constexpr float kTurnDeadZone = 2.0f;
constexpr float kRadToDeg = 57.29578f;
// Within the dead zone when acos(cosine) <= kTurnDeadZone degrees, i.e. cosine >= its cosine.
const double kCosDeadZone = std::cos(double(kTurnDeadZone) / double(kRadToDeg));

// The rotation's +z: the terms of q * (0, 0, 1) that do not vanish, in the order that product
// adds them, so it differs from Node::Forward at most in the sign of a zero component (which no
// test below can see). Every zombie's turn starts from it.
glm::vec3 Facing(const glm::quat& q) {
  return glm::vec3((q.y * q.w + q.z * q.x) * 2.0f, (q.z * q.y - q.x * q.w) * 2.0f,
                   1.0f - (q.x * q.x + q.y * q.y) * 2.0f);
}

// Whether a zombie at `position` facing `f` turns toward target, and which way about up (+1, -1),
// or 0 while the target lies within the dead zone.
float TurnSide(glm::vec3 f, glm::vec3 position, glm::vec3 target) {
  const glm::vec3 d = target - position;
  // In double: the squared lengths of a vehicle far away or right on top would lose the 1e-15 test.
  // The cosine test squared, without a root or a division (their latency held up every zombie):
  // cos >= c (c > 0) is dot >= 0 and dot^2 >= c^2 |f|^2 |d|^2; |f||d| < 1e-15 is |f|^2 |d|^2 < 1e-30.
  const double lengths = double(glm::dot(f, f)) * double(glm::dot(d, d));
  if (lengths < 1e-30) return 0.0f;
  const double dot = glm::dot(f, d);
  if (dot >= 0.0 && dot * dot >= kCosDeadZone * kCosDeadZone * lengths) return 0.0f;
  const float side = glm::dot(glm::cross(f, d), glm::vec3(0.0f, 1.0f, 0.0f));
  return side > 0.0f ? 1.0f : side < 0.0f ? -1.0f : 0.0f;
}

// The same vector, put together for the way GCC copies a vec3 (x and y as one 8-byte move, then
// z). Built from three 4-byte stores, a new position cannot be forwarded to that copy, which waits
// for the stores to reach the cache, longer than the rest of a zombie's walk; built from a pair
// held in one register, it is forwarded at once.
glm::vec3 AsOnePairAndOne(const glm::vec3& v) {
  using Pair = float __attribute__((vector_size(8)));
  const struct {
    Pair xy;
    float z;
  } parts{Pair{v.x, v.y}, v.z};
  glm::vec3 out;
  static_assert(sizeof parts >= sizeof out);
  std::memcpy(&out, &parts, sizeof out);
  return out;
}

AudioClipPtr PickClip(const std::vector<AudioClipPtr>& clips) {
  if (clips.empty()) return nullptr;
  return clips[static_cast<size_t>(Random::Range(0, static_cast<int>(clips.size())))];
}
}  // namespace

void TQ_Enemy::Describe(TypeBuilder<TQ_Enemy>& t) {
  t.Field("playerVehicle", &TQ_Enemy::playerVehicle)
      .Field("rigid", &TQ_Enemy::rigid)
      .Field("enemyName", &TQ_Enemy::enemyName)
      .Field("canMove", &TQ_Enemy::canMove)
      .Field("canRotate", &TQ_Enemy::canRotate)
      .Field("canAttack", &TQ_Enemy::canAttack)
      .Field("canThrowObjects", &TQ_Enemy::canThrowObjects)
      .Field("throwObject", &TQ_Enemy::throwObject)
      .Field("throwLocation", &TQ_Enemy::throwLocation)
      .Field("hp", &TQ_Enemy::hp)
      .Field("attackDamage", &TQ_Enemy::attackDamage)
      .Field("attackDistance", &TQ_Enemy::attackDistance)
      .Field("attackRate", &TQ_Enemy::attackRate)
      .Field("randomizeAttackDamage", &TQ_Enemy::randomizeAttackDamage)
      .Field("standUpRate", &TQ_Enemy::standUpRate)
      .Field("died", &TQ_Enemy::died)
      .Field("oldCanMove", &TQ_Enemy::oldCanMove)
      .Field("distance", &TQ_Enemy::distance)
      .Field("moveSpeed", &TQ_Enemy::moveSpeed)
      .Field("rotateSpeed", &TQ_Enemy::rotateSpeed)
      .Field("points", &TQ_Enemy::points)
      .Field("onAttackNow", &TQ_Enemy::onAttackNow)
      .Field("onHitNow", &TQ_Enemy::onHitNow)
      .Field("attackSounds", &TQ_Enemy::attackSounds)
      .Field("hitSounds", &TQ_Enemy::hitSounds)
      .Field("dieSounds", &TQ_Enemy::dieSounds)
      .Field("bloodParticles", &TQ_Enemy::bloodParticles)
      .Field("sendMessageComponent", &TQ_Enemy::sendMessageComponent)
      .Field("sendMessageAttacking", &TQ_Enemy::sendMessageAttacking)
      .Field("sendMessageWalking", &TQ_Enemy::sendMessageWalking)
      .Field("sendMessageDying", &TQ_Enemy::sendMessageDying)
      .Field("sendMessageOnHit", &TQ_Enemy::sendMessageOnHit)
      .Field("sendMessageOnStandingUp", &TQ_Enemy::sendMessageOnStandingUp)
      .Field("showHPSlider", &TQ_Enemy::showHPSlider)
      .Field("hpSlider", &TQ_Enemy::hpSlider)
      .Operation("Damage", &TQ_Enemy::Damage);
}
RR_REGISTER(TQ_Enemy)

AudioClipPtr TQ_Enemy::attackSound() const { return PickClip(attackSounds); }
AudioClipPtr TQ_Enemy::hitSound() const { return PickClip(hitSounds); }
AudioClipPtr TQ_Enemy::dieSound() const { return PickClip(dieSounds); }

void TQ_Enemy::Created() {
  Node& node = GetNode();
  rigid = node.Get<RigidBody>();
  if (RigidBody* body = rigid.Get()) body->SetFreezeRotation(glm::bvec3(true));

  const TQ_Settings* settings = &TQ_Settings::OrDefaults();
  int layer = Layers::NameToLayer(settings->enemyLayer);
  if (layer >= 0) {
    node.SetLayer(layer);
  } else {
    Log::Error("TQ_Enemy: no layer is named '" + settings->enemyLayer +
               "'; name it in content/physics/layers.json or fix TQ_Settings.enemyLayer");
  }

  if (showHPSlider) {
    if (Node* canvas = settings->hpCanvas.Get()) hpSlider = AttachHealthBar(node, *canvas, hp);
  }
  SetBloodEmission(false, false);
}

// Every zombie runs this every frame. Flattened: the handle's and the node's small reads are
// inlined whatever the rest of the translation unit leaves the inliner (a call costs a zombie
// more than its walk); what happens once in a zombie's life is kept out of line below.
[[gnu::flatten]] void TQ_Enemy::EveryFrame() {
  if (died) return;
  TQ_PlayerManager* vehicle = playerVehicle.Get();
  if (!vehicle) return TakeVehicle();
  Node& node = GetNode();
  const Node& vehicleNode = vehicle->GetNode();
  // Nearly every frame of a crowd: both are roots and the animation is not told anything, so
  // every pose is the node's own and nothing moves the zombie while it decides.
  const bool startsWalking = !oldCanMove && !onAttackNow && !onHitNow;
  if (!node.Parent() && !vehicleNode.Parent() && !startsWalking) {
    Decide<true>(node, vehicleNode);
  } else {
    DecideInGeneral(node, vehicleNode);
  }
}

[[gnu::noinline]] void TQ_Enemy::DecideInGeneral(Node& node, const Node& vehicleNode) {
  Decide<false>(node, vehicleNode);
}

template <bool kRootsAndNoMessage>
void TQ_Enemy::Decide(Node& node, const Node& vehicleNode) {
  // The clock's own field: Time::Delta is a call into the engine.
  const float dt = Engine::Current().GetClock().delta;
  glm::vec3 target, position;
  glm::quat rotation;
  // The pose is read once: walking keeps the rotation, and a root keeps exactly the position it
  // is given (below a parent the world position is read again).
  if constexpr (kRootsAndNoMessage) {
    target = vehicleNode.LocalPosition();
    position = node.LocalPosition();
    rotation = node.LocalRotation();
  } else {
    target = vehicleNode.Position();
    position = node.Position();
    rotation = node.Rotation();
  }
  distance = glm::distance(position, target);
  canAttack = distance <= attackDistance && !onHitNow;

  if (onAttackNow || onHitNow) {
    canMove = false;
    oldCanMove = false;
  } else {
    canMove = true;
    if (!kRootsAndNoMessage && !oldCanMove) {
      Send(sendMessageWalking);
      oldCanMove = true;
      position = node.Position();  // a receiver may have moved or turned it
      rotation = node.Rotation();
    }
    // Translate along its own +z, spelt out: this runs for every zombie every frame.
    const glm::vec3 walked = position + rotation * glm::vec3(0.0f, 0.0f, moveSpeed * dt);
    if (kRootsAndNoMessage || !node.Parent()) {
      node.SetPosition(AsOnePairAndOne(walked));
      position = walked;
    } else {
      node.SetPosition(walked);
      position = node.Position();
    }
  }
  if (canRotate) {
    if (const float s = TurnSide(Facing(rotation), position, target); s != 0.0f)
      // RotateAround(up, angle, Self), spelt out.
      node.SetLocalRotation(node.LocalRotation() * glm::angleAxis(glm::radians(s * rotateSpeed * dt), glm::vec3(0.0f, 1.0f, 0.0f)));
  }
  if (canAttack && !onAttackNow) StartAttack();
}

[[gnu::noinline]] void TQ_Enemy::TakeVehicle() {
  if (TQ_GamePlayManager* manager = TQ_GamePlayManager::Instance())
    if (TQ_PlayerManager* spawned = manager->playerVehicle.Get()) playerVehicle = spawned;
}

[[gnu::noinline]] void TQ_Enemy::StartAttack() { StartRoutine(OnAttack()); }

Routine TQ_Enemy::OnAttack() {
  Send(sendMessageAttacking);
  PlaySound(&TQ_Enemy::attackSound);
  onAttackNow = true;

  float randomizedAttackDamage = attackDamage * Random::Range(randomizeAttackDamage, 1.0f);
  float elapsed = 0.0f;
  while (elapsed < attackRate * 0.5f) {
    elapsed += Time::Delta();
    co_await NextFrame();
  }
  if (canAttack && !onHitNow) {
    if (canThrowObjects) {
      TQ_ThrowedObject* projectile = throwObject.Get();
      Node* from = throwLocation.Get();
      if (projectile && from) {
        Node& thrown = Engine::Current().Instantiate(projectile->GetNode(), Pose{from->Position(), from->Rotation()});
        if (auto* flying = thrown.Get<TQ_ThrowedObject>()) flying->damage = randomizedAttackDamage;
      }
    } else if (TQ_PlayerManager* vehicle = playerVehicle.Get()) {
      DamageHooks::HealthBlow(enemyName, randomizedAttackDamage, vehicle->hp, vehicle->died);
      vehicle->ChangeHP(-randomizedAttackDamage);
    }
  }
  while (elapsed < attackRate) {
    elapsed += Time::Delta();
    co_await NextFrame();
  }
  onAttackNow = false;
}

Routine TQ_Enemy::OnHit() {
  Send(sendMessageOnHit);
  PlaySound(&TQ_Enemy::hitSound);
  onHitNow = true;
  canRotate = false;
  SetBloodEmission(true, true);

  float elapsed = 0.0f;
  while (elapsed < standUpRate) {
    elapsed += Time::Delta();
    co_await NextFrame();
  }
  SetBloodEmission(false, false);
  if (died) {
    canRotate = true;
    co_return;
  }
  Send(sendMessageOnStandingUp);
  co_await WaitSeconds(3.0f);
  onHitNow = false;
  canRotate = true;
}

void TQ_Enemy::Damage(float amount) {
  if (died) return;
  hp -= amount;
  if (Node* popup = TQ_Settings::OrDefaults().pointsCanvas.Get()) {
    Node& shown = Engine::Current().Instantiate(*popup, Pose{GetNode().Position(), glm::quat(1, 0, 0, 0)});
    shown.SendMessage("Display", TruncateToInt(amount), MessageMode::ReceiverRequired);
  }
  if (showHPSlider) ShowHealth(hpSlider.Get(), hp);
  if (!onHitNow) StartRoutine(OnHit());
  if (hp <= 0.0f) Die();
}

void TQ_Enemy::Die() {
  canMove = false;
  canRotate = false;
  canAttack = false;
  onAttackNow = false;
  onHitNow = false;
  died = true;
  Engine::Current().Destroy(GetNode(), 5.0f);
  Send(sendMessageDying);
  PlaySound(&TQ_Enemy::dieSound);
  // Killed before it has looked for the vehicle (run over or shot in its first frame): it still pays.
  if (!playerVehicle) TakeVehicle();
  if (TQ_PlayerManager* vehicle = playerVehicle.Get()) vehicle->ChangeScore(points);
  if (TQ_WaveManager* waves = TQ_WaveManager::Instance()) waves->EnemyKiled(this);
}

void TQ_Enemy::ContactBegin(const Contact& contact) {
  if (died) return;
  Node* other = contact.otherCollider ? &contact.otherCollider->GetNode() : contact.otherNode;
  if (!other) return;
  TQ_PlayerManager* vehicle = other->FindInParents<TQ_PlayerManager>();
  if (!vehicle || vehicle->speed < kContactSpeed) return;
  // For the run report: a weapon's collider meeting the enemy is that weapon's hit, the body's is ramming.
  static const std::string ramming = DamageHooks::kRamming;
  const TQ_Weapon* weapon = other->FindInParents<TQ_Weapon>();
  DamageHooks::Striking striking(weapon ? weapon->weaponName : ramming);
  Damage(vehicle->damage * vehicle->speed / 50.0f);
}

[[gnu::noinline]] void TQ_Enemy::Send(const std::string& message) {
  if (Component* receiver = sendMessageComponent.Get())
    receiver->GetNode().SendMessage(message, {}, MessageMode::ReceiverOptional);
}

void TQ_Enemy::PlaySound(AudioClipPtr (TQ_Enemy::*accessor)() const) {
  AudioClipPtr named = (this->*accessor)();
  AudioClipPtr clip = (this->*accessor)();
  if (!named || !clip) return;
  VehicleManager::Instance().CreateAudioSource(GetNode(), named->name, 10.0f, 100.0f, 0.5f, clip, false, true, true);
}

void TQ_Enemy::SetBloodEmission(bool on, bool play) {
  ParticleSystemComponent* blood = bloodParticles.Get();
  if (!blood) return;
  blood->SetEmission(on);
  if (play) blood->Play(true);
}

}  // namespace rr
