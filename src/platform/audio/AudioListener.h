#pragma once
// The ear of the game: one listener with a volume, a global pause and a pose in the world.
#include <glm/vec3.hpp>

namespace rr {

/// The single listener (static: there is one ear).
class AudioListener {
 public:
  /// Volume of everything heard, 0..1 (clamped).
  static void SetVolume(float volume);
  /// Current volume.
  static float Volume();
  /// Pauses every source (but those that ignore the pause); false resumes what the pause held.
  static void SetPaused(bool paused);
  /// True while the global pause holds.
  static bool Paused();
  /// Places the ear: position, facing direction and up (world frame, need not be normalised).
  static void SetPose(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up);
  /// The ear's position.
  static glm::vec3 Position();
  /// Volume 1, not paused, at the origin facing +z.
  static void Reset();
};

}  // namespace rr
