#include <gtest/gtest.h>

#include "GameContentFixture.h"
#include "core/TQ_API.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Prefs.h"

namespace rr::test {
namespace {

using Progress = GameContentFixture;

int Stored(const char* key) { return Prefs::HasKey(key) ? Prefs::GetInt(key) : -99; }

TEST_F(Progress, FreshInstallHasNoCoinsAndOnlyTheFirstWaveOpen) {
  EXPECT_EQ(TQ_API::GetCurrency(), 0);
  EXPECT_EQ(TQ_API::GetNextWave(), 0);
  EXPECT_EQ(TQ_API::GetLatestWave(), 0);
  EXPECT_FALSE(Prefs::HasKey("NextWaveIndex"));
  EXPECT_FALSE(Prefs::HasKey("SelectedWaveIndex"));
}

TEST_F(Progress, CoinsAddAndConsumeWithoutAFloor) {
  TQ_API::AddCurrency(30);
  TQ_API::ConsumeCurrency(12);
  EXPECT_EQ(TQ_API::GetCurrency(), 18);
  TQ_API::ConsumeCurrency(50);
  EXPECT_EQ(TQ_API::GetCurrency(), -32);
  EXPECT_EQ(Prefs::GetInt("Currency"), -32);
}

TEST_F(Progress, CoinSumsStopAtTheIntegerRangeInsteadOfWrapping) {
  TQ_API::AddCurrency(2147483000);
  TQ_API::AddCurrency(1000);
  EXPECT_EQ(TQ_API::GetCurrency(), 2147483647);
  TQ_API::ConsumeCurrency(-5);
  EXPECT_EQ(TQ_API::GetCurrency(), 2147483647);
  Prefs::SetInt("Currency", -2147483000);
  TQ_API::ConsumeCurrency(2147483647);
  EXPECT_EQ(TQ_API::GetCurrency(), -2147483647 - 1);
  TQ_API::ConsumeCurrency(-2147483647 - 1);
  EXPECT_EQ(TQ_API::GetCurrency(), 0) << "consuming the lowest value adds it back without overflow";
}

// The worked example with three waves: each step's action, then the stored frontier and
// selection (-99 = absent) and the current wave.
TEST_F(Progress, ClearedWaveWorkedExample) {
  struct Step {
    const char* what;
    int setWave;   // -1: none
    int cleared;
    int next, selected, current;
  };
  const Step steps[] = {
      {"clear wave 0", -1, 0, 1, 1, 1},
      {"clear wave 1", -1, 1, 2, 2, 2},
      {"clear wave 2", -1, 2, 3, 2, 2},
      {"SetWave 0, then clear wave 0", 0, 0, 3, 1, 1},
  };
  EXPECT_EQ(TQ_API::GetLatestWave(), 0);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.setWave >= 0) TQ_API::SetWave(s.setWave);
    TQ_API::ClearedWave(s.cleared);
    EXPECT_EQ(Stored("NextWaveIndex"), s.next);
    EXPECT_EQ(Stored("SelectedWaveIndex"), s.selected);
    EXPECT_EQ(TQ_API::GetLatestWave(), s.current);
  }
  EXPECT_EQ(TQ_API::GetNextWave(), 2) << "a stored 3 reads as the last index";
}

TEST_F(Progress, ClearingTheLastWaveKeepsItSelected) {
  Prefs::SetInt("NextWaveIndex", 2);
  TQ_API::SetWave(2);
  TQ_API::ClearedWave(2);
  EXPECT_EQ(Stored("NextWaveIndex"), 3);
  EXPECT_EQ(Stored("SelectedWaveIndex"), 2);
  EXPECT_EQ(TQ_API::GetLatestWave(), 2);
}

TEST_F(Progress, ClearingBelowTheFrontierSelectsTheFollowingWaveOnly) {
  Prefs::SetInt("NextWaveIndex", 2);
  TQ_API::ClearedWave(0);
  EXPECT_EQ(Stored("NextWaveIndex"), 2);
  EXPECT_EQ(Stored("SelectedWaveIndex"), 1);
}

// Stored indices read clamped against the wave list in use and are never rewritten.
TEST_F(Progress, ReadsClampAgainstAShorterWaveListWithoutRewriting) {
  struct Case {
    int waves, storedNext, storedSelected;
    int next, latest;
  };
  const Case cases[] = {
      {5, 7, 0, 4, 0},  // frontier beyond the list reads as the last index
      {5, 1, 3, 1, 1},  // selection beyond the frontier reads as the frontier
      {5, 4, 2, 4, 2},
      {2, 4, 3, 1, 1},  // list replaced by a shorter one
      {3, -2, 0, -2, 0},  // no lower clamp on the frontier; the wave played is still the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.waves << " waves, stored " << c.storedNext << "/" << c.storedSelected);
    WriteWaves(c.waves);
    Prefs::SetInt("NextWaveIndex", c.storedNext);
    Prefs::SetInt("SelectedWaveIndex", c.storedSelected);
    EXPECT_EQ(TQ_API::GetNextWave(), c.next);
    EXPECT_EQ(TQ_API::GetLatestWave(), c.latest);
    EXPECT_EQ(Prefs::GetInt("NextWaveIndex"), c.storedNext);
    EXPECT_EQ(Prefs::GetInt("SelectedWaveIndex"), c.storedSelected);
  }
}

TEST_F(Progress, SetWaveCannotSelectBeyondTheFrontier) {
  struct Case {
    int waves, storedNext, wave, stored;
  };
  const Case cases[] = {
      {5, 1, 3, 1},
      {5, 3, 2, 2},
      {2, 7, 5, 1},  // frontier read clamped to the shorter list
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.waves << " waves, frontier " << c.storedNext << ", SetWave " << c.wave);
    WriteWaves(c.waves);
    Prefs::SetInt("NextWaveIndex", c.storedNext);
    TQ_API::SetWave(c.wave);
    EXPECT_EQ(Prefs::GetInt("SelectedWaveIndex"), c.stored);
  }
}

// A frontier below 0 would leave every level without zombies; the game plays wave 1 and says so once.
TEST_F(Progress, ANegativeStoredWavePlaysTheFirstWaveAndKeepsTheStoredValue) {
  WriteWaves(3);
  Prefs::SetInt("NextWaveIndex", -3);
  Log::StartCapture();
  EXPECT_EQ(TQ_API::GetNextWave(), -3);  // no lower clamp on the frontier itself
  EXPECT_EQ(TQ_API::GetLatestWave(), 0);
  EXPECT_EQ(TQ_API::GetLatestWave(), 0);
  int lines = 0;
  for (const LogLine& l : Log::Captured())
    if (l.level == LogLevel::Error) {
      ++lines;
      EXPECT_EQ(l.text, "Stored wave index -3 (\"NextWaveIndex\" -3, \"SelectedWaveIndex\" 0) is below 0; playing wave 1");
    }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(Stored("NextWaveIndex"), -3);
  // Clearing that wave opens the next, as from a fresh start.
  TQ_API::ClearedWave(TQ_API::GetLatestWave());
  EXPECT_EQ(Stored("NextWaveIndex"), 1);
  EXPECT_EQ(TQ_API::GetLatestWave(), 1);
  Log::StopCapture();
}

TEST_F(Progress, AnEmptyWaveListReadsMinusOne) {
  WriteWaves(0);
  EXPECT_EQ(TQ_API::GetNextWave(), -1);
}

}  // namespace
}  // namespace rr::test
