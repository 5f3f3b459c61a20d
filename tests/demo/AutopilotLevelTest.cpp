// The first wave played end to end by the autopilot, in process: the wave's level as the content
// names it, the autopilot pressing start and driving, and the store afterwards holding exactly the
// points of every zombie of the roster plus the wave's bonus, with the next wave open.
#include <gtest/gtest.h>

#include "combat/TQ_Enemy.h"
#include "core/TQ_API.h"
#include "core/TQ_Waves.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneSystem.h"
#include "demo/Autopilot.h"

namespace rr::test {
namespace {

TEST(AutopilotLevel, ClearsWaveOneAndTheStoreShowsItsPointsAndTheNextWave) {
  Resources::SetContentDirectory(std::string(RR_SOURCE_DIR) + "/content");
  Prefs::OpenInMemory();
  Log::StartCapture();
  Engine engine;
  PhysicsSystem::Install(engine);  // names the layers the templates use
  Autopilot::Install(engine);
  TQ_Waves* waves = TQ_Waves::Instance();
  ASSERT_TRUE(waves && !waves->wave.empty());
  const auto& wave = waves->wave[0];
  int expected = wave.waveCompletedPoints;
  for (auto& unit : wave.waveUnit) {
    ASSERT_TRUE(unit.enemy);
    auto* enemy = unit.enemy->Get<TQ_Enemy>();
    ASSERT_NE(enemy, nullptr);
    expected += unit.amount * enemy->points;
  }
  ASSERT_TRUE(Scenes::System().LoadNow(wave.sceneName));
  // Five minutes of game time at the most.
  for (int frame = 0; frame < 60 * 300 && !Log::Contains("Finished Game With Success") &&
                      !Log::Contains("Finished Game With Fail");
       ++frame)
    engine.RunFrame(1.0f / 60.0f);
  EXPECT_TRUE(Log::Contains("Finished Game With Success"));
  EXPECT_FALSE(Log::Contains("Finished Game With Fail"));
  EXPECT_EQ(TQ_API::GetCurrency(), expected);
  EXPECT_EQ(Prefs::GetInt("NextWaveIndex", -1), 1);
  EXPECT_EQ(Prefs::GetInt("SelectedWaveIndex", -1), 1);
  Log::StopCapture();
  Prefs::Close();
}

}  // namespace
}  // namespace rr::test
