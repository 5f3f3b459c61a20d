// The garage's wave list and next-wave button.
#include "GarageFixture.h"

#include "core/TQ_API.h"
#include "platform/engine/Log.h"
#include "platform/prefs/Prefs.h"

namespace rr::test {
namespace {

// Copies are addressed by line and by position in it, in wave order. With ten to a line, the wave
// with index 10 is Copy(1, 0).
struct WaveList : GarageFixture {
  Node& Line(int i) { return N("Ui/WaveMenu/L" + std::to_string(i)); }
  Node& Copy(int line, int i) { return Line(line).Child(i); }
  // Reads the part's own flag, so the list can be checked while the wave menu around it is closed.
  bool CopyShown(int line, int i, const char* part) { return Copy(line, i).Find(part)->ActiveSelf(); }
};

TEST_F(WaveList, FreshStoreOpensWaveOneOnly) {
  Load();
  EXPECT_EQ(Text("Ui/Next/Caption"), "Play\nWave 1");
  ASSERT_EQ(Line(0).ChildCount(), 3u);
  EXPECT_EQ(Line(1).ChildCount(), 0u);
  EXPECT_FALSE(Shown("Ui/WaveMenu/Template")) << "the template hides once copied";
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Copy(0, i).Find("Name")->Get<TextLabel>()->text, "Wave " + std::to_string(i + 1));
    // Each copy shows either its select button or its lock, never both. On a fresh store only
    // index 0 is open.
    EXPECT_EQ(CopyShown(0, i, "Select"), i == 0);
    EXPECT_EQ(CopyShown(0, i, "Locked"), i > 0);
    // The stars look as authored on every copy.
    EXPECT_TRUE(CopyShown(0, i, "Star1"));
    EXPECT_FALSE(CopyShown(0, i, "Star2"));
    EXPECT_TRUE(CopyShown(0, i, "Star3"));
  }
  // One listener per copy, so that a single press selects and loads the wave once.
  EXPECT_EQ(Copy(0, 0).Find("Select")->Get<Button>()->onClick.ListenerCount(), 1);
  // Later refreshes leave the list as it is.
  garage->SelectNext();
  garage->CheckButtons();
  EXPECT_EQ(Line(0).ChildCount(), 3u);
}

// 25 waves split into 10, 10 and 5. Names count from 1, so index 10 opens the second line as "Wave
// 11" and index 24 ends the third as "Wave 25".
TEST_F(WaveList, TwentyFiveWavesFillThreeLines) {
  WriteWaves(25);
  Load();
  EXPECT_EQ(Line(0).ChildCount(), 10u);
  EXPECT_EQ(Line(1).ChildCount(), 10u);
  EXPECT_EQ(Line(2).ChildCount(), 5u);
  EXPECT_EQ(Copy(1, 0).Find("Name")->Get<TextLabel>()->text, "Wave 11");
  EXPECT_EQ(Copy(2, 4).Find("Name")->Get<TextLabel>()->text, "Wave 25");
}

TEST_F(WaveList, AllClearedOpensEveryWaveAndPlaysTheLast) {
  for (int w = 0; w < 3; ++w) TQ_API::ClearedWave(w);
  Load();
  EXPECT_EQ(Text("Ui/Next/Caption"), "Play\nWave 3");
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(CopyShown(0, i, "Locked"));
  // Moves the stored selection to 0 first, so finding 2 afterwards shows that OpenNextWave wrote
  // it. With all three waves cleared, it stays on the last index instead of running past the end.
  TQ_API::SetWave(0);
  garage->OpenNextWave();
  EXPECT_EQ(Prefs::GetInt("SelectedWaveIndex", -1), 2);
}

// Clearing indices 0 and 1 opens index 2. The button reads "Wave 3", but the log line and the
// stored selection both use the zero-based index.
TEST_F(WaveList, PressingWaveThreeSelectsIndexTwo) {
  TQ_API::ClearedWave(0);
  TQ_API::ClearedWave(1);
  Load();
  Copy(0, 2).Find("Select")->Get<Button>()->Press();
  EXPECT_TRUE(Log::Contains("Selected Wave 2"));
  EXPECT_EQ(Prefs::GetInt("SelectedWaveIndex", -1), 2);
  EXPECT_TRUE(Shown("Ui/Loading"));
  ASSERT_NE(garage->Loading(), nullptr);
  EXPECT_EQ(garage->Loading()->SceneName(), "Level");
}

TEST_F(WaveList, AnUnownedVehicleKeepsTheLabelAndLocksTheWaveButton) {
  Load();
  // Cleared after Load, when the caption already says "Wave 1". The next refresh comes with the
  // van on show and its next-wave button hidden, so the old caption stays although wave 2 is now
  // open.
  TQ_API::ClearedWave(0);
  garage->SelectNext();  // the van is for sale: its next-wave button is hidden
  EXPECT_EQ(Text("Ui/Next/Caption"), "Play\nWave 1") << "a hidden button's label is not found";
  EXPECT_FALSE(B("Ui/SelectWave").interactable);
}

}  // namespace
}  // namespace rr::test
