#include <gtest/gtest.h>

#include "core/TQ_API.h"
#include "core/TQ_Waves.h"
#include "platform/engine/Node.h"
#include "support/ShippedLevel.h"

namespace rr::test {
namespace {

// NEXT WAVE leads nowhere after the campaign's last two waves: a win of the one before the last
// makes the last current, and the next game loads only a wave before the last. RESTART and QUIT
// stand in its row there, as after the daily wave. Every earlier wave keeps it.
TEST(LastWave, TheWinPanelsOfTheLastTwoWavesOfferNoNextWave) {
  ShippedLevel first("Highway");
  ASSERT_TRUE(first.Loaded());
  const int last = TQ_API::WaveCount() - 1;
  ASSERT_GT(last, 2);
  auto shown = [&](const char* path) {
    Node* n = first.engine().ActiveScene()->Find(std::string("LevelHud/WaveOver/Panel/") + path);
    EXPECT_NE(n, nullptr) << path;
    return n && n->ActiveSelf();
  };
  EXPECT_TRUE(shown("Next")) << "wave 1 leads on to wave 2";
  EXPECT_FALSE(shown("DailyRestart"));

  Prefs::SetInt(TQ_API::kNextWaveKey, last);
  const struct {
    int wave;
    bool next;
  } cases[] = {{last - 2, true}, {last - 1, false}, {last, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE("wave index " + std::to_string(c.wave));
    TQ_API::SetWave(c.wave);
    ASSERT_TRUE(Scenes::System().LoadNow(TQ_Waves::Instance()->wave[static_cast<std::size_t>(c.wave)].sceneName));
    first.Frames(1);
    EXPECT_EQ(shown("Next"), c.next);
    EXPECT_EQ(shown("Restart"), c.next);
    EXPECT_EQ(shown("DailyRestart"), !c.next);
    EXPECT_EQ(shown("DailyQuit"), !c.next);
  }
}

}  // namespace
}  // namespace rr::test
