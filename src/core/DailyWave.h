#pragma once
// The daily wave: one extra wave a day, made from the calendar date alone (UTC, so everyone
// plays the same wave on the same day, offline) and the shipped wave list: a level, a roster of
// the shipped zombie kinds and one modifier. It is a mode of its own beside the campaign: it
// never clears or selects a campaign wave, keeps its bests under the stem "DailyWave" (the bests
// of the day "DailyWaveBestDate"), and pays coins (points and bonus) only on the first win of a
// date, remembered as "DailyWaveWonDate". A loss or a later win pays nothing.
//
// The generator is our own (FNV-1a of "YYYY-MM-DD" seeding a SplitMix64), never the standard
// library's distributions, whose output differs between library builds.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/TQ_Waves.h"

namespace rr {

/// A day of the calendar.
struct CalendarDate {
  int year = 1970;
  int month = 1;
  int day = 1;
  /// "2026-12-24".
  std::string Text() const;
  /// "DEC 24".
  std::string Short() const;
  /// A date written "YYYY-MM-DD" (a real day of the calendar), or nothing.
  static std::optional<CalendarDate> Parse(std::string_view text);
  /// Today's date in UTC from the system clock.
  static CalendarDate TodayUtc();
  bool operator==(const CalendarDate&) const = default;
};

/// The day's wave and the daily mode's rules.
class DailyWave {
 public:
  DailyWave() = delete;

  /// What makes the day's wave different.
  enum class Modifier { Night, Fog, OnlyBrutes, DoubleSpeed };

  /// Store keys of the daily mode (its bests use WaveBests under kStem).
  static constexpr const char* kStem = "DailyWave";
  static constexpr const char* kWonDateKey = "DailyWaveWonDate";
  static constexpr const char* kBestDateKey = "DailyWaveBestDate";

  /// One day's wave.
  struct Plan {
    CalendarDate date;
    std::string sceneName;             ///< the level played
    int baseWave = 0;                  ///< the campaign wave whose level, music and bonus it borrows
    Modifier modifier = Modifier::Night;
    std::vector<TQ_WaveUnit> roster;   ///< spawned in order, like a campaign wave's
    int bonus = 0;                     ///< coins of the day's first win, beside the points
    /// Zombies in the roster.
    int Size() const;
    /// What the zombies' walking speed is multiplied by.
    float MoveSpeedFactor() const;
  };

  /// The wave of a date made from a wave list; nothing when the list has no level with zombies.
  static std::optional<Plan> Make(const CalendarDate& date, const std::vector<TQ_Waves::Wave>& waves);
  /// "Night", "Fog", "Only brutes", "Double speed".
  static const char* ModifierName(Modifier modifier);
  /// One line on what the modifier does to the level.
  static const char* ModifierHint(Modifier modifier);

  /// The date the daily wave is made for: the override, else today in UTC.
  static CalendarDate Date();
  /// Fixes the date (tests and screenshots, --daily-date); nothing goes back to the clock.
  static void SetDate(std::optional<CalendarDate> date);
  /// Today's wave from the shipped wave list (TQ_Waves), or nothing without one.
  static std::optional<Plan> Today();

  /// True while the date's first win is still to come (its coins are still to be paid).
  static bool PayoutOpen(const CalendarDate& date);

  /// Enters the daily mode for a plan (the garage, before it loads the level); the bests of
  /// another day are cleared.
  static void Begin(const Plan& plan);
  /// Leaves the daily mode (the garage, and a campaign wave's load).
  static void End();
  /// The daily wave being played, or null in the campaign.
  static const Plan* Active();

  /// What a finished daily game paid.
  struct Payout {
    enum class Reason { FirstWin, AlreadyWon, Lost };
    Reason reason = Reason::Lost;
    int points = 0;  ///< coins paid for the points
    int bonus = 0;   ///< coins paid as the bonus
  };
  /// Settles a finished game of the active plan: the date's first win pays its points and the
  /// bonus and is remembered; anything else pays nothing.
  static Payout Settle(bool success, int points);
  /// The payout of the last settled game, if one was settled in this daily mode.
  static const std::optional<Payout>& LastPayout();
  /// The result panel's line for a payout.
  static std::string PayoutText(const Payout& payout);
};

}  // namespace rr
