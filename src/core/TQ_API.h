#pragma once
// The player's progress in the preference store: the coin balance, the unlock frontier of the wave
// list and the wave chosen for play. No state of its own: every call reads the store afresh and
// writes through at once. Stored values are never rewritten to bring them into range; the clamps
// below apply on every read.
namespace rr {

/// Coins and wave progress (class-level operations only).
class TQ_API {
 public:
  TQ_API() = delete;

  /// Preference keys owned here.
  static constexpr const char* kCurrencyKey = "Currency";
  static constexpr const char* kNextWaveKey = "NextWaveIndex";
  static constexpr const char* kSelectedWaveKey = "SelectedWaveIndex";
  /// The vehicle the player drives (written by the garage, read by the gameplay manager).
  static constexpr const char* kSelectedVehicleKey = "SelectedPlayerVehicleIndex";

  /// The coin balance (0 when absent).
  static int GetCurrency();
  /// Takes coins away; no floor at 0 (callers check they can afford it).
  static void ConsumeCurrency(int consume);
  /// Adds coins.
  static void AddCurrency(int add);
  /// The unlock frontier, read as at most the last wave index (no lower clamp).
  static int GetNextWave();
  /// The current wave: the selected wave, but never beyond the frontier.
  static int GetLatestWave();
  /// Selects a wave; a wave beyond the frontier selects the frontier.
  static void SetWave(int wave);
  /// Marks a wave cleared: opens the next one and selects it (unless it was the last).
  static void ClearedWave(int wave);
  /// The length of the wave list (0 when the list is missing).
  static int WaveCount();
};

}  // namespace rr
