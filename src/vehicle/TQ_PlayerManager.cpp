/*
 * Holds the vehicle's health, armor and score and applies what changes them. A contact passes a
 * layer filter, is turned into a loss by CollisionLoss, and then wears either the armor or,
 * through ChangeHP, the health. ChangeHP leads to Die when nothing is left, and the `died` flag
 * set there closes the three Change methods.
 */
#include "vehicle/TQ_PlayerManager.h"

#include "core/DamageHooks.h"
#include <algorithm>
#include <cmath>

#include "core/TQ_GamePlayManager.h"
#include "core/TQ_Settings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/WheelCollider.h"

namespace rr {

void TQ_PlayerManager::Describe(TypeBuilder<TQ_PlayerManager>& t) {
  t.Field("rigid", &TQ_PlayerManager::rigid)
      .Field("currentScore", &TQ_PlayerManager::currentScore)
      .Field("speed", &TQ_PlayerManager::speed)
      .Field("hp", &TQ_PlayerManager::hp)
      .Field("armor", &TQ_PlayerManager::armor)
      .Field("damage", &TQ_PlayerManager::damage)
      .Field("died", &TQ_PlayerManager::died)
      .Field("takeDamageFromLayer", &TQ_PlayerManager::takeDamageFromLayer)
      .Operation("ChangeHP", &TQ_PlayerManager::ChangeHP)
      .Operation("ChangeArmor", &TQ_PlayerManager::ChangeArmor)
      .Operation("ChangeScore", &TQ_PlayerManager::ChangeScore);
}
RR_REGISTER(TQ_PlayerManager)

void TQ_PlayerManager::Created() {
  rigid = GetNode().Get<RigidBody>();
  GetNode().SetTag(TQ_Settings::OrDefaults().playerTag);
}

void TQ_PlayerManager::Enabled() {
  const std::string& layerName = TQ_Settings::OrDefaults().wheelColliderLayer;
  int layer = Layers::NameToLayer(layerName);
  std::vector<WheelCollider*> wheels = GetNode().FindAllInChildren<WheelCollider>(true);
  // An unknown layer name leaves the wheels on the layers they have; the error is logged only when
  // there are wheels to move.
  if (layer < 0) {
    if (!wheels.empty())
      Log::Error("TQ_Settings wheelColliderLayer '" + layerName + "' is no layer of physics/layers.json: name one of its layers.");
    return;
  }
  for (WheelCollider* wheel : wheels) wheel->GetNode().SetLayer(layer);
}

void TQ_PlayerManager::EveryFrame() {
  if (RigidBody* body = rigid.Get()) speed = glm::length(body->Velocity()) * 3.6f;
}

void TQ_PlayerManager::ChangeHP(float amount) {
  if (died) return;
  // Clamped at both ends: 30 plus 90 gives 100, and 20 minus 35 gives 0, which destroys the
  // vehicle.
  hp = std::clamp(hp + amount, 0.0f, kMaxHp);
  if (hp <= 0.0f) Die();
}

void TQ_PlayerManager::ChangeArmor(float amount) {
  if (died) return;
  armor = std::max(0.0f, armor + amount);
}

void TQ_PlayerManager::ChangeScore(int amount) {
  if (died) return;
  // The popup shows the amount asked for, while the score is floored at the end: with 3 points, -5
  // displays -5 and leaves 0.
  currentScore += static_cast<float>(amount);
  if (Node* popupTemplate = TQ_Settings::OrDefaults().pointsCanvas.Get()) {
    Node& popup = Engine::Current().Instantiate(*popupTemplate, Pose{GetNode().Position(), {}});
    popup.SendMessage("Display", amount, MessageMode::ReceiverRequired);
  } else {
    Log::Error("TQ_Settings has no pointsCanvas: set \"pointsCanvas\" to the floating-number template.");
  }
  currentScore = std::max(0.0f, currentScore);
}

void TQ_PlayerManager::Die() {
  // Set before anything else, so a change arriving while the game is being finished is ignored and
  // Die cannot run again through ChangeHP.
  died = true;
  if (TQ_GamePlayManager* manager = TQ_GamePlayManager::Instance()) manager->FinishGame(false);
  // A wreck's engine is dead: no idle hums on behind the result panel.
  if (VehicleController* controller = GetNode().Get<VehicleController>()) controller->SetEngineRunning(false);
  if (Node* explosion = TQ_Settings::OrDefaults().explosion.Get()) {
    // Created as a child of the vehicle's node, so it stays with a wreck that still moves.
    Engine::Current().Instantiate(*explosion, Pose{GetNode().Position(), GetNode().Rotation()}, &GetNode());
  } else {
    Log::Error("TQ_Settings has no explosion: set \"explosion\" to the explosion template.");
  }
}

// The impact along the normal only decides whether the contact hurts; the loss is half of the
// whole weighed speed. With up (0, 1, 0), normal (1, 0, 0) and velocity (6, 0, 8), k is 1, m is 10
// and the impact 6, so the loss is 5. Velocity (4, 0, 10) has an impact of 4 and costs nothing.
float TQ_PlayerManager::CollisionLoss(glm::vec3 relativeVelocity, glm::vec3 up, glm::vec3 normal) {
  float k = 1.0f - std::fabs(glm::dot(up, normal));
  glm::vec3 v = relativeVelocity * k;
  float m = glm::length(v);
  // A near-zero speed gets a zero direction, which avoids dividing by zero and ends as no loss.
  glm::vec3 direction = m > 1e-5f ? v / m : glm::vec3(0.0f);
  float impact = m * std::fabs(glm::dot(normal, direction));
  if (impact < kMinimumImpact) return 0.0f;
  return 0.5f * m;
}

void TQ_PlayerManager::ContactBegin(const Contact& contact) {
  if (!contact.otherNode || !takeDamageFromLayer.Contains(contact.otherNode->Layer())) return;
  if (contact.points.empty()) return;
  // Only the first contact point's normal is used, which is why an empty list returns above.
  float loss = CollisionLoss(contact.relativeVelocity, GetNode().Up(), contact.points.front().normal);
  if (loss <= 0.0f) return;
  // Any armor left takes the whole blow, with no remainder passed on: armor 2 against a loss of 6
  // ends at 0 and the health is untouched.
  if (armor > 0.0f) {
    DamageHooks::ArmorBlow(DamageHooks::kCollision, loss, armor, died);
    if (!died) armor = std::max(0.0f, armor - loss);
  } else {
    DamageHooks::HealthBlow(DamageHooks::kCollision, loss, hp, died);
    ChangeHP(-loss);
  }
}

}  // namespace rr
