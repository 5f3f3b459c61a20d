// The daily wave: the day's wave as a pure function of the date, its payout (the date's first
// win only), the campaign's progress left alone, the modifiers on a shipped level, and damaged
// stored values.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "combat/TQ_Enemy.h"
#include "core/DailyWave.h"
#include "core/TQ_API.h"
#include "core/TQ_GamePlayManager.h"
#include "core/TQ_Waves.h"
#include "hud/WaveBriefing.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/AnimatorComponent.h"
#include "platform/render/EnvironmentComponent.h"
#include "platform/render/LightComponent.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/TextLabel.h"
#include "support/ShippedLevel.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr::test {
namespace {

// A bad text is reported as a failure and replaced by a default date, so the caller always gets a
// value to work with.
CalendarDate Day(const char* text) {
  std::optional<CalendarDate> date = CalendarDate::Parse(text);
  EXPECT_TRUE(date) << text;
  return date.value_or(CalendarDate{});
}

// Error lines of the captured log that contain `text`.
int ErrorsContaining(const std::string& text) {
  // Each comparison adds 0 or 1. Lines below error level are ignored even when they contain the
  // text.
  int n = 0;
  for (const LogLine& line : Log::Captured()) n += line.level == LogLevel::Error && line.text.find(text) != std::string::npos;
  return n;
}
// Restarting the capture drops the lines gathered so far, and leaves capturing on for the checks
// that follow.
void ClearLog() {
  Log::StopCapture();
  Log::StartCapture();
}

// Leaves the enemy template unset, since plans made from these units are compared by name and
// amount and are not spawned.
TQ_WaveUnit Unit(const char* name, int amount) {
  TQ_WaveUnit unit;
  unit.name = name;
  unit.amount = amount;
  return unit;
}

// A fixed wave list, so the table below holds whatever the shipped content becomes.
std::vector<TQ_Waves::Wave> FixedWaves() {
  // Highway appears twice, so the scene alone does not decide which wave a plan is based on. Brute
  // occurs in waves[1] only and has to stay its last unit, because a test below removes it with
  // pop_back. Changing a row can also change the pinned results in the next test.
  std::vector<TQ_Waves::Wave> waves(5);
  waves[0].sceneName = "Highway";
  waves[0].waveCompletedPoints = 100;
  waves[0].waveUnit = {Unit("Walker", 40)};
  waves[1].sceneName = "Highway";
  waves[1].waveCompletedPoints = 200;
  waves[1].waveUnit = {Unit("Walker", 40), Unit("Brute", 2)};
  waves[2].sceneName = "Farm";
  waves[2].waveCompletedPoints = 300;
  waves[2].waveUnit = {Unit("Walker", 30), Unit("Crawler", 20), Unit("Thrower", 4)};
  waves[3].sceneName = "Town";
  waves[3].waveCompletedPoints = 400;
  waves[3].waveUnit = {Unit("Runner", 10), Unit("Walker", 50)};
  waves[4].sceneName = "Nowhere";  // no zombies: never a daily level
  waves[4].waveUnit = {Unit("Walker", 0)};
  return waves;
}

TEST(DailyWave, TheDaysWaveIsAFunctionOfTheDateAlone) {
  // Pinned results for fixed dates, a leap day among them. A change in how the plan is drawn from
  // the date will tend to show up here, even if the new plans are valid in themselves.
  struct Case {
    const char* date;
    const char* scene;
    DailyWave::Modifier modifier;
    int size;
  } cases[] = {
      {"2026-12-24", "Farm", DailyWave::Modifier::Night, 49},
      {"2026-12-25", "Town", DailyWave::Modifier::Fog, 45},
      {"2027-01-01", "Town", DailyWave::Modifier::DoubleSpeed, 38},
      {"2028-02-29", "Highway", DailyWave::Modifier::DoubleSpeed, 38},
  };
  const std::vector<TQ_Waves::Wave> waves = FixedWaves();
  for (const Case& c : cases) {
    const std::optional<DailyWave::Plan> plan = DailyWave::Make(Day(c.date), waves);
    ASSERT_TRUE(plan) << c.date;
    EXPECT_EQ(plan->sceneName, c.scene) << c.date;
    // Compares names instead of enum values, so a failure prints readable words; the std::string
    // makes it a comparison of text and not of pointers.
    EXPECT_EQ(DailyWave::ModifierName(plan->modifier), std::string(DailyWave::ModifierName(c.modifier))) << c.date;
    EXPECT_EQ(plan->Size(), c.size) << c.date;
    EXPECT_EQ(plan->date.Text(), c.date);
    // The same date makes the same wave, roster and all.
    const std::optional<DailyWave::Plan> again = DailyWave::Make(Day(c.date), waves);
    // Sizes must agree before the loop indexes both rosters.
    ASSERT_EQ(again->roster.size(), plan->roster.size());
    for (size_t i = 0; i < plan->roster.size(); ++i) {
      EXPECT_EQ(again->roster[i].name, plan->roster[i].name);
      EXPECT_EQ(again->roster[i].amount, plan->roster[i].amount);
    }
    EXPECT_EQ(again->bonus, plan->bonus);
  }
}

TEST(DailyWave, DaysDifferAndEveryPlanComesFromTheList) {
  const std::vector<TQ_Waves::Wave> waves = FixedWaves();
  std::set<std::string> scenes, modifiers;
  std::string previous;
  int sameAsDayBefore = 0;
  // February 2027 has exactly 28 days, so each text built here is a real date.
  for (int day = 1; day <= 28; ++day) {
    // The parser insists on two digits, so day 3 has to become 2027-02-03.
    const std::string text = "2027-02-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
    const DailyWave::Plan plan = *DailyWave::Make(Day(text.c_str()), waves);
    std::string roster;
    for (const TQ_WaveUnit& unit : plan.roster) {
      // Builds a signature such as "Walker40,Brute2," that is later compared with the day before.
      roster += unit.name + std::to_string(unit.amount) + ",";
      EXPECT_GT(unit.amount, 0) << text;
      if (plan.modifier == DailyWave::Modifier::OnlyBrutes) {
        EXPECT_EQ(unit.name, "Brute") << text;
      }
    }
    EXPECT_NE(plan.sceneName, "Nowhere") << "a level without zombies is never the daily level";
    EXPECT_GE(plan.roster.size(), 1u);
    EXPECT_LE(plan.roster.size(), 4u);
    // The base wave is an index into the same list, so it is checked for sign here before it is
    // used to look up the scene and the bonus.
    const int base = plan.baseWave;
    ASSERT_GE(base, 0);
    EXPECT_EQ(waves[static_cast<size_t>(base)].sceneName, plan.sceneName) << "music and bonus come from a wave of that level";
    EXPECT_EQ(plan.bonus, waves[static_cast<size_t>(base)].waveCompletedPoints);
    const std::string whole = plan.sceneName + DailyWave::ModifierName(plan.modifier) + roster;
    // On the first day previous is still empty, which cannot equal a signature that starts with a
    // scene name.
    if (whole == previous) ++sameAsDayBefore;
    previous = whole;
    scenes.insert(plan.sceneName);
    modifiers.insert(DailyWave::ModifierName(plan.modifier));
  }
  EXPECT_EQ(sameAsDayBefore, 0) << "two days in a row made the same wave";
  // The three are Highway, Farm and Town; the fourth scene in the list has no zombies.
  EXPECT_EQ(scenes.size(), 3u) << "a month visits every level";
  // Night, Fog, DoubleSpeed and OnlyBrutes.
  EXPECT_EQ(modifiers.size(), 4u) << "a month sees every modifier";

  // Without a Brute kind there is no only-brutes day; without a level there is no daily wave.
  std::vector<TQ_Waves::Wave> noBrutes = waves;
  // Takes the Brute unit out of waves[1], the one place the kind occurs. The month is then
  // searched for a plan that still asks for brutes.
  noBrutes[1].waveUnit.pop_back();
  for (int day = 1; day <= 28; ++day)
    EXPECT_NE(DailyWave::Make(CalendarDate{2027, 3, day}, noBrutes)->modifier, DailyWave::Modifier::OnlyBrutes);
  EXPECT_FALSE(DailyWave::Make(CalendarDate{2027, 3, 1}, {}));
}

// The rejected texts cover an empty string, impossible days and months, 29 February in a common
// year, a missing leading zero, wrong separators, trailing characters and plain words. The same 29
// February is accepted in 2028, a leap year.
TEST(DailyWave, DatesAreReadStrictly) {
  EXPECT_EQ(Day("2026-12-24").Short(), "DEC 24");
  for (const char* bad : {"", "2026-12-32", "2026-02-29", "2026-13-01", "2026-1-01", "2026/12/24", "20261224xx", "yesterday"})
    EXPECT_FALSE(CalendarDate::Parse(bad)) << bad;
  EXPECT_TRUE(CalendarDate::Parse("2028-02-29"));
  // The current date differs from run to run, so it is checked only for reading back its own text.
  const CalendarDate today = CalendarDate::TodayUtc();
  EXPECT_TRUE(CalendarDate::Parse(today.Text())) << today.Text();
}

// A shipped level played in the daily mode: Play enters the mode and (re)loads the level, as
// the garage and RESTART do.
class DailyGame : public ::testing::Test {
 protected:
  // The daily mode and its date are reached through static functions and would outlive the test,
  // so both are put back here for whatever runs next.
  void TearDown() override {
    DailyWave::End();
    DailyWave::SetDate(std::nullopt);
  }
  // Starts from a generated plan, so the date, the base wave and the remaining unit's kind are
  // real. Scene, modifier, amount and bonus are then fixed to keep the game small and the payout
  // predictable: three zombies and 500 coins. The kind of zombie can still vary with the date.
  DailyWave::Plan SmallPlan(const char* date, DailyWave::Modifier modifier) {
    DailyWave::Plan plan = *DailyWave::Make(Day(date), TQ_Waves::Instance()->wave);
    plan.sceneName = "Highway";
    plan.modifier = modifier;
    plan.roster.resize(1);
    plan.roster[0].amount = 3;
    plan.bonus = 500;
    return plan;
  }
  // The log is cleared first so that later log checks see this game alone. The daily mode must
  // begin before the level loads, because the level is to be set up for the daily plan as it
  // loads. Returns false if the level does not load or the game does not start.
  bool Play(const DailyWave::Plan& plan) {
    ClearLog();
    DailyWave::Begin(plan);
    if (!Scenes::System().LoadNow(plan.sceneName)) return false;
    level.Frames(1);
    return level.Start();
  }
  void Win() {
    // A frame before the kills lets the spawned zombies start, and two frames after them let the
    // game finish and pay.
    level.Frames(1);
    for (TQ_Enemy* zombie : level.engine().FindAll<TQ_Enemy>()) zombie->Damage(100000.0f);
    level.Frames(2);
  }
  void Wreck() {
    // The loss is far larger than the vehicle's health, so a single call wrecks it.
    if (TQ_PlayerManager* vehicle = level.Vehicle()) vehicle->ChangeHP(-100000.0f);
    level.Frames(2);
  }
  ShippedLevel level;
};

TEST_F(DailyGame, OnlyTheFirstWinOfADatePaysAndNothingOfTheCampaignMoves) {
  ASSERT_TRUE(level.Loaded());
  // The campaign values are distinct and not zero, so a daily game that wrote to them, or reset
  // them, would be noticed. Selected wave 2 is also the one whose best-points key is checked
  // below.
  Prefs::SetInt("Currency", 1000);
  Prefs::SetInt(TQ_API::kNextWaveKey, 4);
  Prefs::SetInt(TQ_API::kSelectedWaveKey, 2);
  // The rows share stored state and must run in this order. A loss leaves the payout open, the
  // first win takes it, a second win on that date gets nothing, and a new date opens it again.
  struct Game {
    const char* date;
    bool win;
    bool pays;
    DailyWave::Payout::Reason reason;
  } games[] = {
      {"2026-12-24", false, false, DailyWave::Payout::Reason::Lost},
      {"2026-12-24", true, true, DailyWave::Payout::Reason::FirstWin},
      {"2026-12-24", true, false, DailyWave::Payout::Reason::AlreadyWon},
      {"2026-12-24", false, false, DailyWave::Payout::Reason::Lost},
      {"2026-12-25", true, true, DailyWave::Payout::Reason::FirstWin},
  };
  for (const Game& g : games) {
    const DailyWave::Plan plan = SmallPlan(g.date, DailyWave::Modifier::Fog);
    const std::string what = std::string(g.date) + (g.win ? " win" : " loss");
    ASSERT_TRUE(Play(plan)) << what;
    // Read after the level has started, so the difference measured later comes from this game's
    // ending.
    const int before = TQ_API::GetCurrency();
    const WaveBriefing* briefing = level.engine().FindFirst<WaveBriefing>();
    ASSERT_NE(briefing, nullptr);
    // Asked before the game is decided, since a win closes the payout. The briefing must promise
    // the bonus while it is open and 0 coins afterwards.
    const bool open = DailyWave::PayoutOpen(plan.date);
    EXPECT_EQ(briefing->bonusText->text, "Bonus: " + std::to_string(open ? plan.bonus : 0) + " coins") << what;
    g.win ? Win() : Wreck();
    ASSERT_TRUE(DailyWave::LastPayout()) << what << ": the game did not finish";
    EXPECT_EQ(DailyWave::LastPayout()->reason, g.reason) << what;
    // The points depend on the zombie kind the date produced, so they are read from the vehicle
    // instead of being written into the table.
    const int points = static_cast<int>(level.Vehicle()->currentScore);
    if (g.pays) {
      EXPECT_GT(points, 0) << what;
      // From 1000 coins, a score of 30 would give 1000 + 30 + 500 = 1530.
      EXPECT_EQ(TQ_API::GetCurrency(), before + points + plan.bonus) << what << ": points and bonus, as a campaign win";
    } else {
      EXPECT_EQ(TQ_API::GetCurrency(), before) << what << ": pays nothing";
    }
    EXPECT_EQ(Prefs::GetInt(TQ_API::kNextWaveKey, -1), 4) << what;
    EXPECT_EQ(Prefs::GetInt(TQ_API::kSelectedWaveKey, -1), 2) << what;
    EXPECT_FALSE(Prefs::HasKey("Wave2BestPoints")) << what << ": the campaign wave's bests are not the daily's";
    EXPECT_TRUE(Prefs::HasKey("DailyWaveBestPoints")) << what;
  }
  // The later of the two winning dates has replaced the earlier one.
  EXPECT_EQ(Prefs::GetString(DailyWave::kWonDateKey), "2026-12-25");
  EXPECT_EQ(Prefs::GetString(DailyWave::kBestDateKey), "2026-12-25");
  // NEXT WAVE leads nowhere from the daily wave.
  ClearLog();
  TQ_GamePlayManager::Instance()->NextGame();
  EXPECT_FALSE(Log::Contains("Loading Next Game"));
}

TEST_F(DailyGame, EachModifierChangesTheLevel) {
  ASSERT_TRUE(level.Loaded());
  // Returns the first directional light's intensity, or -1 if the level has none, a value no real
  // light should match.
  auto sun = [&] {
    for (LightComponent* light : level.engine().FindAll<LightComponent>())
      if (light->lightType == LightKind::Directional) return light->intensity;
    return -1.0f;
  };
  struct Look {
    glm::vec3 ambient;
    bool fog;
    float fogEnd;
  };
  auto environment = [&] {
    const EnvironmentComponent* e = level.engine().FindFirst<EnvironmentComponent>();
    return Look{e->ambient, e->fog, e->fogEnd};
  };
  // A multiset keeps equal speeds apart and ignores the order in which the zombies are found, so
  // two games can be compared as a whole.
  auto speeds = [&] {
    std::multiset<float> out;
    for (TQ_Enemy* zombie : level.engine().FindAll<TQ_Enemy>()) out.insert(zombie->moveSpeed);
    return out;
  };
  auto names = [&] {
    std::set<std::string> out;
    for (TQ_Enemy* zombie : level.engine().FindAll<TQ_Enemy>()) out.insert(zombie->enemyName);
    return out;
  };
  // The campaign's Highway as authored: a sunny day, light fog.
  const float daySun = sun();
  // Measured before the first daily game, so these are the reference values for the comparisons
  // below.
  const Look dayEnvironment = environment();
  ASSERT_FALSE(TQ_GamePlayManager::Instance()->isNight);

  DailyWave::Plan plan = SmallPlan("2026-12-24", DailyWave::Modifier::Night);
  // Replaces whatever kind the date produced with a known one, so the speeds of this game and the
  // double-speed game are comparable.
  plan.roster[0] = TQ_Waves::Instance()->wave[0].waveUnit[0];  // walkers
  plan.roster[0].amount = 4;
  ASSERT_TRUE(Play(plan));
  EXPECT_TRUE(TQ_GamePlayManager::Instance()->isNight);
  EXPECT_LT(sun(), daySun * 0.5f);
  EXPECT_LT(environment().ambient.r + environment().ambient.g, dayEnvironment.ambient.r + dayEnvironment.ambient.g);
  EXPECT_LT(environment().fogEnd, dayEnvironment.fogEnd);
  // Kept as the normal speeds: the night modifier is taken to leave them alone, and the
  // double-speed game below must show exactly twice these values.
  const std::multiset<float> walking = speeds();
  ASSERT_EQ(walking.size(), 4u);

  plan.modifier = DailyWave::Modifier::Fog;
  // Play loads the level afresh, so modifiers must not add up: the sun is back at its daytime
  // value even though the game before was at night.
  ASSERT_TRUE(Play(plan));
  EXPECT_FALSE(TQ_GamePlayManager::Instance()->isNight);
  EXPECT_TRUE(environment().fog);
  EXPECT_LT(environment().fogEnd, dayEnvironment.fogEnd * 0.3f) << "dense fog";
  EXPECT_FLOAT_EQ(sun(), daySun);

  plan.modifier = DailyWave::Modifier::DoubleSpeed;
  ASSERT_TRUE(Play(plan));
  std::multiset<float> doubled;
  for (float speed : walking) doubled.insert(speed * 2.0f);
  EXPECT_EQ(speeds(), doubled);
  // Double speed touches the zombies and leaves the fog at its authored distance.
  EXPECT_FLOAT_EQ(environment().fogEnd, dayEnvironment.fogEnd);

  // Only brutes: made by the generator from the shipped kinds.
  const std::vector<TQ_Waves::Wave>& shipped = TQ_Waves::Instance()->wave;
  std::optional<DailyWave::Plan> brutes;
  // Stops at the first day whose plan has the modifier. Searching avoids tying the test to one
  // date, which new content could turn into another kind of day.
  for (int day = 1; day <= 28 && !brutes; ++day) {
    std::optional<DailyWave::Plan> p = DailyWave::Make(CalendarDate{2027, 2, day}, shipped);
    if (p->modifier == DailyWave::Modifier::OnlyBrutes) brutes = p;
  }
  ASSERT_TRUE(brutes) << "no only-brutes day in a month of the shipped content";
  // Only the scene is replaced; the roster stays as generated, so its size can be checked against
  // the number of zombies spawned.
  brutes->sceneName = "Highway";
  ASSERT_TRUE(Play(*brutes));
  EXPECT_EQ(names(), std::set<std::string>{"Brute"});
  EXPECT_EQ(static_cast<int>(level.engine().FindAll<TQ_Enemy>().size()), brutes->Size());
}

TEST_F(DailyGame, AtDoubleSpeedTheWalkCycleRunsTwiceAsFast) {
  // walkRates below takes a clip time per zombie, runs 30 frames and divides the time gained by
  // the seconds passed.
  ASSERT_TRUE(level.Loaded());
  // How fast each walking zombie's walk cycle runs, in clip seconds per second, over half a
  // second of the wave (only zombies that walked all along, which the far ones do).
  auto walkRates = [&] {
    std::vector<float> rates;
    std::vector<std::pair<AnimatorComponent*, float>> before;
    const AnimationClip* walk = nullptr;
    // Looks up the Walking state's clip in each animator and keeps one pointer for all. That is
    // enough here because the roster has a single kind.
    for (TQ_Enemy* zombie : level.engine().FindAll<TQ_Enemy>()) {
      AnimatorComponent* a = zombie->GetNode().FindInChildren<AnimatorComponent>();
      const Animator& animator = a->GetAnimator();
      for (const AnimatorState& s : animator.Description()->layers[0].states)
        if (s.name == "Walking") walk = s.clip.get();
      before.emplace_back(a, animator.Layers()[0].time);
    }
    level.Frames(30);
    for (auto [a, time] : before) {
      const Animator& animator = a->GetAnimator();
      const AnimatorLayerPlay& play = animator.Layers()[0];
      const AnimatorState& now = animator.Description()->layers[0].states[static_cast<std::size_t>(play.current)];
      // A zombie that left the walk, or whose clip time went back, has no usable difference and is
      // skipped. Going from 0.2 to 0.7 in half a second would be a rate of 1.
      if (now.clip.get() == walk && play.time > time) rates.push_back((play.time - time) / (30 * ShippedLevel::kFrame));
    }
    return rates;
  };
  DailyWave::Plan plan = SmallPlan("2026-12-24", DailyWave::Modifier::Fog);
  plan.roster[0] = TQ_Waves::Instance()->wave[0].waveUnit[0];  // walkers
  plan.roster[0].amount = 4;
  ASSERT_TRUE(Play(plan));
  // Gives the zombies half a second to settle into walking before anything is measured.
  level.Frames(30);
  const std::vector<float> authored = walkRates();
  ASSERT_FALSE(authored.empty()) << "zombies walk";

  plan.modifier = DailyWave::Modifier::DoubleSpeed;
  ASSERT_TRUE(Play(plan));
  level.Frames(30);
  const std::vector<float> doubled = walkRates();
  ASSERT_FALSE(doubled.empty()) << "zombies walk";
  // The first zombie's normal rate stands for them all, as they share a kind and therefore a
  // speed.
  for (float rate : doubled) EXPECT_NEAR(rate, authored[0] * 2.0f, 0.01f) << "the walk runs at the feet's pace";
}

// Stores one date as unreadable text and the other as a number, next to coins and campaign
// progress that must survive both.
TEST_F(DailyGame, DamagedStoredDatesSayOnceAndLoseNothing) {
  ASSERT_TRUE(level.Loaded());
  Prefs::SetInt("Currency", 77);
  Prefs::SetInt(TQ_API::kNextWaveKey, 3);
  Prefs::SetString(DailyWave::kWonDateKey, "24/12/2026 garbled");
  Prefs::SetInt(DailyWave::kBestDateKey, 20261224);  // a value of the wrong type
  Prefs::SetInt("DailyWaveBestPoints", 999);
  // Cleared before the first read of the damaged values, so the counts below cover just the errors
  // they cause.
  ClearLog();
  const DailyWave::Plan plan = SmallPlan("2026-12-24", DailyWave::Modifier::Fog);
  EXPECT_TRUE(DailyWave::PayoutOpen(plan.date)) << "an unreadable won date leaves today's payout open";
  // Asked a second time on purpose: the answer is the same, and the error count must still be 1.
  EXPECT_TRUE(DailyWave::PayoutOpen(plan.date));
  EXPECT_EQ(ErrorsContaining("\"DailyWaveWonDate\" is '24/12/2026 garbled'"), 1);
  ASSERT_TRUE(Play(plan));
  // Play cleared the log again, so this error was logged while the level was loading and starting.
  // With the day unknown, the stored 999 points cannot be credited to a date and are dropped.
  EXPECT_EQ(ErrorsContaining("\"DailyWaveBestDate\""), 1);
  EXPECT_FALSE(Prefs::HasKey("DailyWaveBestPoints")) << "bests of an unknown day are not today's";
  Win();
  EXPECT_EQ(DailyWave::LastPayout()->reason, DailyWave::Payout::Reason::FirstWin);
  EXPECT_EQ(Prefs::GetString(DailyWave::kWonDateKey), "2026-12-24") << "the next win writes a good date";
  // Compared loosely, since the amount depends on the points scored; the exact sum is checked in
  // the payout test.
  EXPECT_GT(TQ_API::GetCurrency(), 77);
  EXPECT_EQ(Prefs::GetInt(TQ_API::kNextWaveKey, -1), 3);
}

}  // namespace
}  // namespace rr::test
