#pragma once
// World-wide physics tuning, read from content/physics/settings.json.
#include <glm/glm.hpp>

#include <string>
#include <string_view>

namespace rr {

/// Step rate, step bound and gravity of a physics world.
struct PhysicsSettings {
  float stepRate = 60.0f;             ///< fixed physics steps per second of game time
  int maxStepsPerFrame = 5;           ///< a slow frame runs at most this many steps; the rest of its time is dropped
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};  ///< world gravity in units per second squared

  /// Reads a settings file; absent keys keep their defaults. On failure returns false, sets `error`
  /// to one line (file, JSON pointer, what was expected) and leaves this unchanged.
  bool LoadFile(const std::string& path, std::string& error);
  /// The same from JSON text; `source` names it in errors.
  bool LoadText(std::string_view text, const std::string& source, std::string& error);
};

}  // namespace rr
