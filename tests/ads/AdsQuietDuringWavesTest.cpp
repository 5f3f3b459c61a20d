// No interstitial during a running wave: the network is quiet from the count-down to the finish,
// and any scene change ends the quiet (a wave left through the pause menu).
#include <gtest/gtest.h>

#include "ads/AdsQuietDuringWaves.h"
#include "core/TQ_GamePlayManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/engine/Engine.h"
#include "platform/scene/SceneSystem.h"

namespace rr::test {
namespace {

TEST(AdsQuietDuringWaves, QuietFromTheCountDownToTheFinishOrTheNextScene) {
  Engine engine;
  AdNetwork& network = engine.AddSystem<AdNetwork>();
  engine.CreateNode("Ads").Add<AdsQuietDuringWaves>();
  EXPECT_FALSE(network.Quiet());
  TQ_GamePlayManager::OnCountDownStarted.Raise();
  EXPECT_TRUE(network.Quiet());
  EXPECT_EQ(network.HeldBackReason(), "a wave is running");
  TQ_GamePlayManager::OnGameFinished.Raise(true, 10, 100);
  EXPECT_FALSE(network.Quiet());
  TQ_GamePlayManager::OnCountDownStarted.Raise();
  Scenes::OnActiveSceneChanged().Raise(nullptr, nullptr);
  EXPECT_FALSE(network.Quiet()) << "leaving the level ends it";
}

}  // namespace
}  // namespace rr::test
