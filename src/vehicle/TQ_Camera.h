#pragma once
// The chase camera rig of a level. Before the game starts an authored animator plays the opening
// shot on the child camera, and the count-down shot when the count-down begins. From the game's
// start the rig watches the vehicle from one fixed origin: the farther the vehicle gets, the
// higher the rig rises and the narrower its field of view; it slides a little sideways with the
// vehicle, looks at it, and rolls slightly with the sideways positions.
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class AnimatorComponent;
class CameraComponent;
class TQ_PlayerManager;

/// The chase camera rig (on the rig's root node).
class TQ_Camera : public Component {
  RR_TYPE(TQ_Camera)
 public:
  /// Field of view the camera starts tracking with, widening toward its target.
  static constexpr float kStartFieldOfView = 5.0f;
  /// The field of view closes this many times the frame time of its gap each frame.
  static constexpr float kFieldOfViewEase = 3.0f;

  bool canTrack = true;                ///< tracking is allowed
  float distance = 0.0f;               ///< last distance from the origin to the vehicle
  float field = 0.0f;                  ///< last normalised distance, 0..1
  float minDistance = 10.0f;           ///< field starts to rise above 0 here
  float maxDistance = 50.0f;           ///< field reaches 1 here (must exceed minDistance)
  float minHeight = 5.0f;              ///< height of the origin, set at game start
  float maxHeight = 20.0f;             ///< extra height at field 1
  float maxSidewaysTransform = 0.1f;   ///< share of the vehicle's sideways offset followed
  float minFOV = 20.0f;                ///< field of view aimed at with the vehicle far
  float maxFOV = 60.0f;                ///< field of view aimed at with the vehicle near
  float yawFactor = 0.25f;             ///< degrees of roll per unit of summed x positions
  std::string animationIntro = "Intro";          ///< opening state (the animator starts with it)
  std::string animationCountDown = "CountDown";  ///< state played when the count-down starts

  /// The normalised distance for a distance: 0 up to minDistance, 1 from maxDistance on.
  float FieldAt(float distanceToOrigin) const;
  /// The field of view aimed at for a normalised distance.
  float TargetFieldOfView(float normalisedDistance) const;
  /// The tracking origin, fixed at game start.
  glm::vec3 Origin() const { return orgPos; }
  /// The camera the rig drives (null before creation or without one).
  CameraComponent* Camera() const;

  void Created() override;
  void Enabled() override;
  void EveryFrame() override;
  void Disabled() override;

 private:
  void TQ_GamePlayManager_OnPlayerSpawned(TQ_PlayerManager* Player);
  void TQ_GamePlayManager_OnCountDownStarted();
  void TQ_GamePlayManager_OnGameStarted();
  void Track();

  Handle<CameraComponent> cam;
  Handle<AnimatorComponent> animator;
  Handle<Node> playerVehicle;
  glm::vec3 orgPos{0.0f};
};

}  // namespace rr
