#pragma once
// Puts the daily wave's modifier on the level that plays it, at the level's start, through the
// level's own components: night switches the gameplay manager's isNight (the vehicle's low
// beams), dims the sun to moonlight and darkens the sky, ambient light and fog; fog closes the
// distance fog in. The roster (only brutes) and the walking speed (double speed) are the wave
// manager's, at the spawn. Content files are never touched.
namespace rr {

class Engine;
class TQ_GamePlayManager;

/// The daily modifier's look of a level.
class DailyWaveLevel {
 public:
  DailyWaveLevel() = delete;
  /// Applies the active daily wave's modifier to the open level; nothing in the campaign.
  static void Apply(Engine& engine, TQ_GamePlayManager& manager);
};

}  // namespace rr
