#pragma once
// Who hurt whom, for the result panel's report. The places that hurt the player's vehicle (an
// enemy's blow, a thrown object, a collision) and the places that hurt an enemy (a weapon, the
// vehicle ramming it) announce it here just before the harm is done; nothing here changes an
// amount, and with no listener it costs one empty raise.
#include <algorithm>
#include <string>

#include "platform/engine/Event.h"

namespace rr {

/// Announcements of damage for whoever keeps score of it.
struct DamageHooks {
  /// Source names of the harm that is not an enemy's own blow.
  static constexpr const char* kThrown = "Thrown objects";
  static constexpr const char* kCollision = "Collisions";
  /// Source name of an enemy hit by the vehicle's body rather than a weapon.
  static constexpr const char* kRamming = "Ramming";

  /// Raised before the vehicle is hurt: the source (an enemy kind's name, kThrown or kCollision)
  /// and the health and armor the blow will actually take (already limited to what is left).
  static inline Event<const std::string&, float, float> OnVehicleHurt;

  /// Announces a blow of `amount` to the health of a vehicle with `hp` left (nothing once it died).
  static void HealthBlow(const std::string& source, float amount, float hp, bool died) {
    if (!died && amount > 0.0f) OnVehicleHurt.Raise(source, std::min(amount, hp), 0.0f);
  }
  /// Announces a blow of `amount` to the armor of a vehicle with `armor` left.
  static void ArmorBlow(const std::string& source, float amount, float armor, bool died) {
    if (!died && amount > 0.0f) OnVehicleHurt.Raise(source, 0.0f, std::min(amount, armor));
  }

  /// While one lives, the enemy being damaged is damaged by `source` (a weapon's name or
  /// kRamming); a kill announced meanwhile (TQ_WaveManager::OnEnemyKilled) is credited to it.
  class Striking {
   public:
    explicit Striking(const std::string& source) : previous_(current_) { current_ = &source; }
    ~Striking() { current_ = previous_; }
    Striking(const Striking&) = delete;
    Striking& operator=(const Striking&) = delete;
    /// The source of the damage being dealt, or empty outside any.
    static std::string Current() { return current_ ? *current_ : std::string(); }

   private:
    const std::string* previous_;
    static inline const std::string* current_ = nullptr;
  };
};

}  // namespace rr
