#pragma once
// The game's global settings, one data asset for every scene: game speed, the templates the
// vehicle and enemies instantiate, and the tag and layer names the game gives its nodes.
#include <string>

#include "core/QualityOptions.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// Global settings (data asset "TQ_Settings").
class TQ_Settings : public Asset {
  RR_TYPE(TQ_Settings)
 public:
  static constexpr const char* kResourceName = "TQ_Settings";

  float timeScale = 1.0f;              ///< engine time scale while the game runs
  Handle<Node> explosion;              ///< template, instantiated on the destroyed vehicle
  Handle<Node> pointsCanvas;           ///< template of the floating number; receives "Display"
  Handle<Node> hpCanvas;               ///< template of an enemy's health bar
  std::string playerTag = "Player";    ///< tag of the player's vehicle node
  std::string enemyLayer = "Enemy";    ///< layer name of enemy nodes
  std::string wheelColliderLayer = "WheelCollider";  ///< layer name of the vehicle's wheel nodes
  std::string weaponLayer = "Weapon";  ///< layer name of mounted weapon nodes
  QualityOptions mobileQualityOptions; ///< quality levels the options panel offers
  QualityOptions qualityOptions;       ///< a second set, read by nobody

  /// The settings asset, loaded on first use; null while it is missing or of another class.
  static TQ_Settings* Instance();
  /// Instance(), or defaults with one error line naming the missing file (the game keeps running).
  static const TQ_Settings& OrDefaults();
};

}  // namespace rr
