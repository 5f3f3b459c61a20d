// The per-wave bests, the result panels' run report and the entrance panel's briefing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "combat/TQ_Enemy.h"
#include "core/DamageHooks.h"
#include "core/TQ_API.h"
#include "core/TQ_GamePlayManager.h"
#include "core/TQ_Waves.h"
#include "core/WaveBests.h"
#include "hud/RunReport.h"
#include "hud/WaveBriefing.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/TextLabel.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr::test {
namespace {

// The steps share one wave and run in order, so the best values in each row depend on the rows
// above it. Points count whether the run was won or lost, while time needs a win and a length
// above zero. A best of -1 means none is stored.
TEST(WaveBests, KeepTheShortestWonTimeAndTheMostPointsUnderTheirOwnKeys) {
  Prefs::OpenInMemory();
  struct Step {
    bool success;
    float seconds;
    int points;
    bool newTime, newPoints;
    float bestTime;
    int bestPoints;
  } steps[] = {
      {false, 20.0f, 30, false, true, -1.0f, 30},   // a loss counts for points, never for time
      {true, 65.3f, 120, true, true, 65.3f, 120},
      {true, 70.0f, 90, false, false, 65.3f, 120},  // slower and fewer: nothing changes
      {true, 50.5f, 100, true, false, 50.5f, 120},
      {true, 0.0f, 200, false, true, 50.5f, 200},   // a zero-length run is no time
  };
  for (const Step& s : steps) {
    const WaveBests::Outcome out = WaveBests::Record("Wave2", s.success, s.seconds, s.points);
    EXPECT_EQ(out.newTime, s.newTime) << s.seconds;
    EXPECT_EQ(out.newPoints, s.newPoints) << s.points;
    EXPECT_FLOAT_EQ(WaveBests::BestTime("Wave2"), s.bestTime);
    EXPECT_EQ(WaveBests::BestPoints("Wave2"), s.bestPoints);
  }
  // Each key is the wave's name followed by a fixed suffix, which keeps the waves apart.
  EXPECT_TRUE(Prefs::HasKey("Wave2BestTime"));
  EXPECT_TRUE(Prefs::HasKey("Wave2BestPoints"));
  EXPECT_FALSE(Prefs::HasKey("Wave1BestTime")) << "another wave keeps its own";
  // Recording a best must not touch campaign progress or coins, which have keys of their own.
  EXPECT_FALSE(Prefs::HasKey("NextWaveIndex"));
  EXPECT_FALSE(Prefs::HasKey("Currency"));
  EXPECT_FALSE(Prefs::HasKey("SelectedWaveIndex"));
}

TEST(WaveBests, ADamagedStoredValueReadsAsNoBestAndIsBeatenByTheNextRun) {
  Prefs::OpenInMemory();
  // Each kind of bad value gets past a different simple check: a negative or zero time would count
  // as unbeatable, NaN makes every ordering comparison false, and infinity is greater than zero.
  for (float bad : {-3.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    Prefs::SetFloat("Wave0BestTime", bad);
    EXPECT_LT(WaveBests::BestTime("Wave0"), 0.0f) << bad;
  }
  Prefs::SetInt("Wave0BestPoints", -7);
  EXPECT_EQ(WaveBests::BestPoints("Wave0"), -1);
  // Infinity, the last value of the loop, is still stored here, and the 40 second win replaces it.
  EXPECT_TRUE(WaveBests::Record("Wave0", true, 40.0f, 5).newTime);
  EXPECT_FLOAT_EQ(WaveBests::BestTime("Wave0"), 40.0f);
  EXPECT_EQ(WaveBests::BestPoints("Wave0"), 5);
}

TEST(WaveBests, ClockAndSummary) {
  EXPECT_EQ(WaveBests::Clock(0.0f), "0:00.0");
  EXPECT_EQ(WaveBests::Clock(65.34f), "1:05.3");
  EXPECT_EQ(WaveBests::Clock(59.96f), "1:00.0");
  EXPECT_EQ(WaveBests::Clock(-1.0f), "0:00.0");
  Prefs::OpenInMemory();
  EXPECT_EQ(WaveBests::Summary("Wave0"), "Your best\nnot played yet");
  // A loss stores points but no time, so the summary has a state between never played and won.
  WaveBests::Record("Wave0", false, 10.0f, 40);
  EXPECT_EQ(WaveBests::Summary("Wave0"), "Your best\nnot won yet\n40 points");
  // The win adds its time, 83.4 seconds as 1:23.4, but its 20 points do not replace the 40 from
  // the loss.
  WaveBests::Record("Wave0", true, 83.4f, 20);
  EXPECT_EQ(WaveBests::Summary("Wave0"), "Your best\n1:23.4\n40 points");
}

// The share is the largest source over the sum of all sources: 60 of 20 + 60 + 20 is 60%, and 30
// of 40 is 75%. The largest need not come first in the list. With no damage there is no share to
// work out, and a general tip is given.
TEST(RunReport, TheTipNamesTheBiggestSourceOfDamageWithItsShare) {
  struct Case {
    std::vector<std::pair<std::string, float>> damage;
    const char* tip;
  } cases[] = {
      {{{"Walker", 20.0f}, {"Brute", 60.0f}, {DamageHooks::kCollision, 20.0f}},
       "Brutes dealt 60% of the damage: never stop beside them, ram them at speed or buy weapons."},
      {{{DamageHooks::kThrown, 30.0f}, {"Walker", 10.0f}},
       "Thrown objects dealt 75% of the damage: keep moving and run the throwers down first."},
      {{{DamageHooks::kCollision, 5.0f}},
       "Collisions dealt 100% of the damage: brake before walls and props, and buy a tougher car."},
      {{}, "Keep moving: zombies only land blows on a car that stands still."},
  };
  for (const Case& c : cases) {
    RunReport::Figures f;
    f.damage = c.damage;
    EXPECT_EQ(RunReport::Tip(f), c.tip);
  }
}

// The inputs are listed smallest first on purpose, so the expected texts only match if the report
// sorts them.
TEST(RunReport, TextsListSourcesAndKillsBiggestFirst) {
  RunReport::Figures f;
  f.seconds = 75.0f;
  f.left = 3;
  f.damage = {{"Walker", 10.0f}, {DamageHooks::kThrown, 30.0f}};
  EXPECT_EQ(RunReport::LossText(f),
            "DAMAGE TAKEN\nThrown objects: 75%\nWalker blows: 25%\n\nLasted 1:15.0\n3 zombies were left");
  // A single survivor changes both the noun and the verb of the last line.
  f.left = 1;
  EXPECT_NE(RunReport::LossText(f).find("1 zombie was left"), std::string::npos);
  // A weapon's kill key carries the vehicle's name in front. The report drops that part and spaces
  // out the rest, so this one reads Front Spikes.
  f.kills = {{"StarterCar_FrontSpikes", 2}, {DamageHooks::kRamming, 5}};
  // The second argument is the best time and the third says whether this run set it. A new best is
  // announced without its figure, an older one is printed as a clock time, and a negative one
  // leaves the line empty.
  EXPECT_EQ(RunReport::WinText(f, 80.0f, true), "KILLS\nRamming: 5\nFront Spikes: 2\n\nTime 1:15.0\nNew best time!");
  EXPECT_EQ(RunReport::WinText(f, 70.0f, false), "KILLS\nRamming: 5\nFront Spikes: 2\n\nTime 1:15.0\nBest time 1:10.0");
  EXPECT_EQ(RunReport::WinText(f, -1.0f, false), "KILLS\nRamming: 5\nFront Spikes: 2\n\nTime 1:15.0\n");
}

// A whole level: the briefing fills from the wave list, the report follows the game's events
// (blows by kind, kills by weapon or ramming) and the bests land under their own keys while the
// progress keys follow their usual rules.
TEST(RunReport, ALevelBriefsTheWaveAndReportsAWreck) {
  Resources::SetContentDirectory(std::string(RR_SOURCE_DIR) + "/content");
  Prefs::OpenInMemory();
  Log::StartCapture();
  {
    // The engine lives in an inner scope so that it is torn down while the log capture and the
    // prefs are still open.
    Engine engine;
    PhysicsSystem::Install(engine);
    ASSERT_TRUE(Scenes::System().LoadNow("Highway"));
    engine.RunFrame(1.0f / 60.0f);
    engine.RunFrame(1.0f / 60.0f);
    WaveBriefing* briefing = engine.FindFirst<WaveBriefing>();
    RunReport* report = engine.FindFirst<RunReport>();
    ASSERT_NE(briefing, nullptr);
    ASSERT_NE(report, nullptr);
    // The first wave as the content has it now.
    const TQ_Waves::Wave& wave = TQ_Waves::Instance()->wave[0];
    const std::vector<WaveBriefing::Line> roster = WaveBriefing::Roster(0);
    ASSERT_FALSE(roster.empty());
    int total = 0;
    // The roster's total is compared with the zombies really spawned further down, which ties the
    // briefing to the wave.
    for (const WaveBriefing::Line& line : roster) total += line.amount;
    for (size_t r = 0; r < briefing->rows.size(); ++r) {
      Node* row = briefing->rows[r].Get();
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->ActiveSelf(), r < roster.size()) << "row " << r;
      if (r < roster.size()) {
        EXPECT_EQ(row->Find("Label")->Get<TextLabel>()->text, std::to_string(roster[r].amount) + " x " + roster[r].name);
      }
    }
    EXPECT_EQ(roster[0].name, wave.waveUnit[0].name);
    EXPECT_EQ(briefing->bonusText->text, "Bonus: " + std::to_string(wave.waveCompletedPoints) + " coins");
    EXPECT_EQ(briefing->bestText->text, "Your best\nnot played yet");

    TQ_GamePlayManager::Instance()->StartGame();
    // Waits at most 300 frames, five seconds of game time, for the count-down to end. The 30
    // frames after it are half a second of play, which is where the bounds of 0.4 and 0.6 on the
    // reported time come from.
    for (int i = 0; i < 60 * 5 && !Log::Contains("Started Game"); ++i) engine.RunFrame(1.0f / 60.0f);
    for (int i = 0; i < 30; ++i) engine.RunFrame(1.0f / 60.0f);
    TQ_PlayerManager* car = TQ_GamePlayManager::Instance()->playerVehicle.Get();
    ASSERT_NE(car, nullptr);
    std::vector<TQ_Enemy*> zombies = engine.FindAll<TQ_Enemy>();
    ASSERT_EQ(zombies.size(), static_cast<size_t>(total));
    // Two zombies are killed below, and at least one has to survive, or the game would be won
    // before the car is wrecked.
    ASSERT_GE(total, 3);
    {
      static const std::string spikes = "FrontSpikes";
      // Kills are credited to the source named by the Striking object that is alive at the time,
      // so the damage must be dealt inside its scope.
      DamageHooks::Striking striking(spikes);
      zombies[0]->Damage(10000.0f);
    }
    {
      static const std::string ramming = DamageHooks::kRamming;
      DamageHooks::Striking striking(ramming);
      zombies[1]->Damage(10000.0f);
    }
    EXPECT_EQ(report->Current().kills.size(), 2u);
    EXPECT_TRUE(DamageHooks::Striking::Current().empty()) << "the source ends with its scope";
    // The blow is reported before the health changes, because the report needs the health still
    // left to cap what it counts.
    DamageHooks::HealthBlow("Walker", 30.0f, car->hp, car->died);
    car->ChangeHP(-30.0f);
    const float left = car->hp;
    DamageHooks::HealthBlow(DamageHooks::kThrown, 500.0f, car->hp, car->died);
    car->ChangeHP(-500.0f);
    ASSERT_TRUE(Log::Contains("Finished Game With Fail"));
    const RunReport::Figures& f = report->Current();
    ASSERT_EQ(f.damage.size(), 2u);
    // Sources stand in the order of their first blow, so index 1 is the thrown object. Its 500 is
    // cut down to the health that remained.
    EXPECT_FLOAT_EQ(f.damage[1].second, left) << "only what was left counts";
    EXPECT_EQ(f.left, total - 2);
    EXPECT_GT(f.seconds, 0.4f);
    EXPECT_LT(f.seconds, 0.6f) << "game time since the start, not since the load";
    EXPECT_NE(report->lossTexts[0]->text.find("Thrown objects: "), std::string::npos);
    // rfind with position 0 matches only at the start of the text. Thrown objects lead the tip as
    // long as the health left after the first blow is above 30.
    EXPECT_EQ(report->tipTexts[0]->text.rfind("Thrown objects dealt", 0), 0u) << report->tipTexts[0]->text;
    EXPECT_LT(WaveBests::BestTime("Wave0"), 0.0f);
    // The lost run still sets the points best, while the check above shows it set no time.
    EXPECT_EQ(WaveBests::BestPoints("Wave0"), static_cast<int>(car->currentScore));
    EXPECT_EQ(TQ_API::GetNextWave(), 0) << "a wreck opens nothing";
  }
  Log::StopCapture();
  Prefs::Close();
}

}  // namespace
}  // namespace rr::test
