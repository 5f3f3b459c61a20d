/*
 * Turns a calendar date into a wave: the date's text seeds a small generator, and Make draws
 * level, modifier and roster from it, so equal dates and equal content give equal plans. Begin
 * stores a plan as the active one, and it has to run before the game starts, because the wave
 * manager asks Active at that moment and otherwise spawns the campaign roster. Settle then decides
 * the payout, and End clears both. Plan, payout and date override live in function-local statics,
 * the won and best dates in Prefs.
 */
#include "core/DailyWave.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>

#include "platform/engine/Log.h"
#include "platform/prefs/Prefs.h"

namespace rr {

namespace {

// FNV-1a: small, and the same on every platform and library.
std::uint64_t HashText(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// SplitMix64: a well-mixed stream from any seed; draws below n by remainder (n is tiny here).
class DayRandom {
 public:
  explicit DayRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<std::uint64_t>(n)) : 0; }

 private:
  std::uint64_t state_;
};

// Negative amounts count as 0, so amounts of 5 and -3 make a size of 5.
int WaveSize(const TQ_Waves::Wave& wave) {
  int size = 0;
  for (const TQ_WaveUnit& unit : wave.waveUnit) size += std::max(unit.amount, 0);
  return size;
}

std::optional<CalendarDate>& DateOverride() {
  static std::optional<CalendarDate> date;
  return date;
}
std::optional<DailyWave::Plan>& ActivePlan() {
  static std::optional<DailyWave::Plan> plan;
  return plan;
}
std::optional<DailyWave::Payout>& Last() {
  static std::optional<DailyWave::Payout> payout;
  return payout;
}

// A stored date of the daily keys; a value that is not one is reported once and reads as none.
std::optional<CalendarDate> StoredDate(const char* key) {
  if (!Prefs::HasKey(key)) return std::nullopt;
  const std::string text = Prefs::GetString(key, "");
  if (std::optional<CalendarDate> date = CalendarDate::Parse(text)) return date;
  static std::set<std::string> reported;
  // The key is stored with its text, so a different bad value under the same key is reported too.
  if (reported.insert(std::string(key) + "=" + text).second) {
    Log::Error(std::string("Stored \"") + key + "\" is '" + text +
               "', not a date like 2026-12-24 (or not a string); the daily wave reads it as unset and "
               "writes a good one at its next win or run.");
  }
  return std::nullopt;
}

}  // namespace

// This text is both the stored form that Parse reads back and the seed of Make. Another format
// would change the wave of a given date and could make stored dates unreadable.
std::string CalendarDate::Text() const {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

std::string CalendarDate::Short() const {
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const char* name = month >= 1 && month <= 12 ? kMonths[month - 1] : "???";
  return std::string(name) + " " + std::to_string(day);
}

// Digits are checked by position, then the calendar rejects impossible days: 2026-02-30 has the
// right shape but fails ok().
std::optional<CalendarDate> CalendarDate::Parse(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&](size_t from, size_t count, int& out) {
    out = 0;
    for (size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  CalendarDate d;
  if (!number(0, 4, d.year) || !number(5, 2, d.month) || !number(8, 2, d.day)) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year(d.year), std::chrono::month(static_cast<unsigned>(d.month)),
                                        std::chrono::day(static_cast<unsigned>(d.day))};
  if (!ymd.ok()) return std::nullopt;
  return d;
}

CalendarDate CalendarDate::TodayUtc() {
  // system_clock counts UTC (Unix time), so the day flips at 00:00 UTC for every player.
  const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

int DailyWave::Plan::Size() const {
  int size = 0;
  for (const TQ_WaveUnit& unit : roster) size += std::max(unit.amount, 0);
  return size;
}

float DailyWave::Plan::MoveSpeedFactor() const { return modifier == Modifier::DoubleSpeed ? 2.0f : 1.0f; }

const char* DailyWave::ModifierName(Modifier modifier) {
  switch (modifier) {
    case Modifier::Night: return "Night";
    case Modifier::Fog: return "Fog";
    case Modifier::OnlyBrutes: return "Only brutes";
    case Modifier::DoubleSpeed: return "Double speed";
  }
  return "";
}

const char* DailyWave::ModifierHint(Modifier modifier) {
  switch (modifier) {
    case Modifier::Night: return "NIGHT: dark roads, headlights on.";
    case Modifier::Fog: return "FOG: you see them late. Listen for the groans.";
    case Modifier::OnlyBrutes: return "ONLY BRUTES: fewer, but every one is a brute. Ram at speed.";
    case Modifier::DoubleSpeed: return "DOUBLE SPEED: the zombies walk twice as fast. Keep moving.";
  }
  return "";
}

// The order of the draws is part of the result: level, base wave, modifier, shuffle, number of
// kinds, share, weights. An added, dropped or moved draw shifts the later ones and so changes the
// plan for a given date. Yields nothing when no wave has both a scene and enemies.
std::optional<DailyWave::Plan> DailyWave::Make(const CalendarDate& date, const std::vector<TQ_Waves::Wave>& waves) {
  // What the content offers: the levels (each with its campaign waves) and the zombie kinds.
  struct Level {
    std::string sceneName;
    std::vector<int> waves;
  };
  std::vector<Level> levels;
  std::vector<TQ_WaveUnit> kinds;
  for (size_t i = 0; i < waves.size(); ++i) {
    const TQ_Waves::Wave& wave = waves[i];
    if (wave.sceneName.empty() || WaveSize(wave) == 0) continue;
    // Scenes A, B, A become level A with waves 0 and 2 and level B with wave 1. A level is created
    // together with its first wave, so the draws below never face an empty list.
    auto level = std::find_if(levels.begin(), levels.end(), [&](const Level& l) { return l.sceneName == wave.sceneName; });
    if (level == levels.end()) level = levels.insert(levels.end(), Level{wave.sceneName, {}});
    level->waves.push_back(static_cast<int>(i));
    for (const TQ_WaveUnit& unit : wave.waveUnit)
      if (unit.amount > 0 && std::none_of(kinds.begin(), kinds.end(), [&](const TQ_WaveUnit& k) { return k.name == unit.name; }))
        kinds.push_back(unit);
  }
  if (levels.empty()) return std::nullopt;

  DayRandom random(HashText(date.Text()));
  Plan plan;
  plan.date = date;
  // Drawing the level first keeps a scene with many waves from being favoured over a scene with
  // one.
  const Level& level = levels[static_cast<size_t>(random.Below(static_cast<int>(levels.size())))];
  plan.sceneName = level.sceneName;
  plan.baseWave = level.waves[static_cast<size_t>(random.Below(static_cast<int>(level.waves.size())))];
  plan.bonus = waves[static_cast<size_t>(plan.baseWave)].waveCompletedPoints;

  std::optional<TQ_WaveUnit> brute;
  for (const TQ_WaveUnit& kind : kinds)
    if (kind.name == "Brute") brute = kind;
  std::vector<Modifier> modifiers = {Modifier::Night, Modifier::Fog, Modifier::DoubleSpeed};
  // Without a brute kind this modifier is not offered, which is what lets the roster loop
  // dereference brute.
  if (brute) modifiers.insert(modifiers.begin() + 2, Modifier::OnlyBrutes);
  plan.modifier = modifiers[static_cast<size_t>(random.Below(static_cast<int>(modifiers.size())))];

  // Two to four kinds, in a shuffled order, sharing a total of 60 to 100 % of the base wave's size.
  for (size_t i = 0; i + 1 < kinds.size(); ++i)
    std::swap(kinds[i], kinds[i + static_cast<size_t>(random.Below(static_cast<int>(kinds.size() - i)))]);
  // Below(3) gives 0 to 2, hence two to four kinds, capped by how many exist.
  const int count = std::min(static_cast<int>(kinds.size()), 2 + random.Below(3));
  // For a base wave of 25 and a share of 70, 25 * 70 / 100 gives 17; max then leaves at least one
  // zombie for each kind.
  const int total = std::max(count, WaveSize(waves[static_cast<size_t>(plan.baseWave)]) * (60 + random.Below(41)) / 100);
  std::vector<int> weights;
  int weightSum = 0;
  for (int k = 0; k < count; ++k) weightSum += weights.emplace_back(1 + random.Below(4));
  for (int k = 0; k < count; ++k) {
    TQ_WaveUnit unit = kinds[static_cast<size_t>(k)];
    // With a total of 17 and weights 1 and 3, the amounts are 17 / 4 = 4 and 51 / 4 = 12. Rounding
    // down can leave the sum below the total, and the minimum of 1 can lift it above.
    unit.amount = std::max(1, total * weights[static_cast<size_t>(k)] / weightSum);
    if (plan.modifier == Modifier::OnlyBrutes) {
      // A brute is worth about four walkers: the wave keeps its length, not its head count.
      const int amount = std::max(1, (unit.amount + 3) / 4);
      // The entry becomes a whole brute unit, so the roster can hold several units of one name. An
      // amount of 12 shrinks to 15 / 4 = 3.
      unit = *brute;
      unit.amount = amount;
    }
    plan.roster.push_back(unit);
  }
  return plan;
}

CalendarDate DailyWave::Date() { return DateOverride() ? *DateOverride() : CalendarDate::TodayUtc(); }

void DailyWave::SetDate(std::optional<CalendarDate> date) { DateOverride() = date; }

std::optional<DailyWave::Plan> DailyWave::Today() {
  const TQ_Waves* waves = TQ_Waves::Instance();
  if (!waves) return std::nullopt;
  return Make(Date(), waves->wave);
}

// A missing or unreadable stored date counts as not won.
bool DailyWave::PayoutOpen(const CalendarDate& date) {
  const std::optional<CalendarDate> won = StoredDate(kWonDateKey);
  return !won || !(*won == date);
}

void DailyWave::Begin(const Plan& plan) {
  // A second run on the same date keeps the bests; a different or absent stored date clears them.
  const std::optional<CalendarDate> bestDate = StoredDate(kBestDateKey);
  if (!bestDate || !(*bestDate == plan.date)) {
    // Yesterday's wave was another wave: its bests say nothing about today's.
    Prefs::DeleteKey(std::string(kStem) + "BestTime");
    Prefs::DeleteKey(std::string(kStem) + "BestPoints");
    Prefs::SetString(kBestDateKey, plan.date.Text());
  }
  ActivePlan() = plan;
  Last().reset();
  Log::Info("Daily wave " + plan.date.Text() + ": " + plan.sceneName + ", " + ModifierName(plan.modifier) + ", " +
            std::to_string(plan.Size()) + " zombies");
}

void DailyWave::End() {
  ActivePlan().reset();
  Last().reset();
}

// Points into the static plan, so the pointer must not be kept across End or the next Begin.
const DailyWave::Plan* DailyWave::Active() { return ActivePlan() ? &*ActivePlan() : nullptr; }

DailyWave::Payout DailyWave::Settle(bool success, int points) {
  Payout payout;
  const Plan* plan = Active();
  // A win with no active plan is settled as Lost too.
  if (!success || !plan) {
    payout.reason = Payout::Reason::Lost;
  } else if (!PayoutOpen(plan->date)) {
    payout.reason = Payout::Reason::AlreadyWon;
  } else {
    payout.reason = Payout::Reason::FirstWin;
    payout.points = points;
    payout.bonus = plan->bonus;
    // Writing the date closes the payout: a second successful Settle for this plan returns
    // AlreadyWon. The plan itself stays active until End.
    Prefs::SetString(kWonDateKey, plan->date.Text());
  }
  Last() = payout;
  return payout;
}

const std::optional<DailyWave::Payout>& DailyWave::LastPayout() { return Last(); }

std::string DailyWave::PayoutText(const Payout& payout) {
  switch (payout.reason) {
    case Payout::Reason::FirstWin: return "First daily win today: coins paid.";
    case Payout::Reason::AlreadyWon: return "Already won today: no coins this time.";
    case Payout::Reason::Lost: return "A lost daily wave pays no coins.";
  }
  return "";
}

}  // namespace rr
