/*
 * Tests Prefs, the process-wide front to a preference store, in three states: closed, open on a
 * directory, and open in memory. Opening again replaces the current store, so what survives the
 * swap shows whether values reached the disk.
 */
#include <gtest/gtest.h>

#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsTestSupport.h"

namespace rr {
namespace {

class PrefsAccessor : public PrefsDirTest {
 public:
  // The store must close before the base class deletes the directory that holds its database file,
  // and before the next test meets it still open.
  void TearDown() override {
    Prefs::Close();
    PrefsDirTest::TearDown();
  }
};

TEST_F(PrefsAccessor, WithNoStoreReadsGiveDefaultsAndEachWriteSaysHowToFix) {
  Prefs::Close();
  EXPECT_FALSE(Prefs::IsOpen());
  EXPECT_EQ(Prefs::GetInt("Currency", 7), 7);
  EXPECT_EQ(Prefs::GetFloat("MasterVolume", 0.5f), 0.5f);
  EXPECT_EQ(Prefs::GetString("lastLevel"), "");
  EXPECT_FALSE(Prefs::HasKey("Currency"));
  // Reads without a store are silent; the writes below log one error each.
  EXPECT_TRUE(ErrorLines().empty());

  EXPECT_FALSE(Prefs::SetInt("Currency", 1));
  EXPECT_FALSE(Prefs::DeleteAll());
  // Stops the test here if a line is missing, since the checks below index both.
  ASSERT_EQ(ErrorLines().size(), 2u);
  EXPECT_NE(ErrorLines()[0].find("SetInt(\"Currency\")"), std::string::npos) << ErrorLines()[0];
  EXPECT_NE(ErrorLines()[0].find("rr::Prefs::Open(dataDir)"), std::string::npos) << ErrorLines()[0];
  EXPECT_NE(ErrorLines()[1].find("DeleteAll()"), std::string::npos) << ErrorLines()[1];
}

TEST_F(PrefsAccessor, ForwardsToTheOpenStoreAndReopeningKeepsValues) {
  Prefs::Open(dir);
  ASSERT_TRUE(Prefs::IsOpen());
  EXPECT_EQ(Prefs::Store()->FilePath(), DbPath());
  ASSERT_TRUE(Prefs::SetInt("Currency", 250));
  ASSERT_TRUE(Prefs::SetFloat("MasterVolume", 0.75f));
  ASSERT_TRUE(Prefs::SetString("lastLevel", "Wave3"));
  ASSERT_TRUE(Prefs::SetInt("startButton", 1));
  ASSERT_TRUE(Prefs::DeleteKey("startButton"));
  EXPECT_TRUE(Prefs::Save());

  Prefs::Open(dir);  // replaces the store; the old one closes first
  EXPECT_EQ(Prefs::GetInt("Currency"), 250);
  EXPECT_EQ(Prefs::GetFloat("MasterVolume"), 0.75f);
  EXPECT_EQ(Prefs::GetString("lastLevel"), "Wave3");
  EXPECT_FALSE(Prefs::HasKey("startButton"));
  ASSERT_TRUE(Prefs::DeleteAll());
  EXPECT_EQ(Prefs::GetInt("Currency", -1), -1);
  EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(PrefsAccessor, InMemoryStoreServesTestsAndKeepsNothing) {
  Prefs::OpenInMemory().SetInt("Currency", 5);
  EXPECT_EQ(Prefs::GetInt("Currency"), 5);
  // Save reports false because an in-memory store has nowhere to persist to.
  EXPECT_FALSE(Prefs::Save());
  Prefs::OpenInMemory();
  EXPECT_FALSE(Prefs::HasKey("Currency"));
}

}  // namespace
}  // namespace rr
