#include <gtest/gtest.h>

#include "core/TQ_API.h"
#include "core/TQ_Waves.h"
#include "platform/engine/Node.h"
#include "support/ShippedLevel.h"

namespace rr::test {
namespace {

// The win panel of the campaign's last wave has no NEXT WAVE, which would lead nowhere: RESTART
// and QUIT stand in its row, as after the daily wave. Every other wave keeps it.
TEST(LastWave, TheWinPanelOffersNoNextWave) {
  ShippedLevel first("Highway");
  ASSERT_TRUE(first.Loaded());
  const int last = TQ_API::WaveCount() - 1;
  ASSERT_GT(last, 0);
  auto shown = [&](const char* path) {
    Node* n = first.engine().ActiveScene()->Find(std::string("LevelHud/WaveOver/Panel/") + path);
    EXPECT_NE(n, nullptr) << path;
    return n && n->ActiveSelf();
  };
  EXPECT_TRUE(shown("Next")) << "wave 1 leads on to wave 2";
  EXPECT_FALSE(shown("DailyRestart"));

  Prefs::SetInt(TQ_API::kNextWaveKey, last);
  TQ_API::SetWave(last);
  ASSERT_TRUE(Scenes::System().LoadNow(TQ_Waves::Instance()->wave[static_cast<std::size_t>(last)].sceneName));
  first.Frames(1);
  EXPECT_FALSE(shown("Next")) << "the last wave";
  EXPECT_FALSE(shown("Restart"));
  EXPECT_TRUE(shown("DailyRestart"));
  EXPECT_TRUE(shown("DailyQuit"));
}

}  // namespace
}  // namespace rr::test
