// The result panel's coin lines: the balance after the payout and the next thing to buy.
#include <gtest/gtest.h>

#include <string>

#include "combat/TQ_Enemy.h"
#include "core/TQ_API.h"
#include "core/TQ_GamePlayManager.h"
#include "hud/ResultCoins.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/TextLabel.h"
#include "support/ShippedLevel.h"

namespace rr::test {
namespace {

// Below the price the caption gives the difference, 1000 - 150 = 850. A balance equal to the price
// already counts as enough, and an empty name stands for nothing left to buy.
TEST(ResultCoins, CaptionSaysHowFarTheNextPurchaseIs) {
  struct Case {
    int balance;
    ResultCoins::Purchase next;
    const char* caption;
  } cases[] = {
      {150, {"Front Spikes", 1000}, "850 more coins buy the Front Spikes"},
      {999, {"Front Spikes", 1000}, "1 more coins buy the Front Spikes"},
      {1000, {"Front Spikes", 1000}, "Front Spikes (1000) is yours to buy in the garage"},
      {5000, {"", 0}, "Everything in the garage is yours"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResultCoins::NextCaption(c.balance, c.next), c.caption) << c.balance;
  // A space parts the words of a joined name, while a run of capitals such as TNT stays whole.
  EXPECT_EQ(ResultCoins::Spaced("ArmoredVan"), "Armored Van");
  EXPECT_EQ(ResultCoins::Spaced("FrontSpikes"), "Front Spikes");
  EXPECT_EQ(ResultCoins::Spaced("TNT"), "TNT");
}

TEST(ResultCoins, AClearedWaveShowsTheBalanceAfterThePayoutAndTheCheapestThingNotOwned) {
  {
    ShippedLevel level;
    ASSERT_TRUE(level.Loaded());
    Engine& engine = level.engine();
    // A known starting balance lets the later check for more than 40 prove that the win paid out.
    Prefs::SetInt("Currency", 40);
    ResultCoins* coins = engine.FindFirst<ResultCoins>();
    ASSERT_NE(coins, nullptr) << "the level HUD carries the coin lines";
    // Taken before the wave is played: winning buys nothing, so the caption on the panel must
    // still name this purchase.
    ResultCoins::Purchase first = ResultCoins::NextPurchase();
    EXPECT_FALSE(first.name.empty());
    ASSERT_TRUE(level.Start());
    engine.RunFrame(1.0f / 60.0f);
    // The damage is far beyond a zombie's health, so the whole wave falls at once and the next
    // frame finds the game won.
    for (TQ_Enemy* zombie : engine.FindAll<TQ_Enemy>()) zombie->Damage(10000.0f);
    engine.RunFrame(1.0f / 60.0f);
    ASSERT_TRUE(Log::Contains("Finished Game With Success"));
    const int balance = TQ_API::GetCurrency();
    EXPECT_GT(balance, 40);
    EXPECT_EQ(coins->balanceTexts[0]->text, "You have " + std::to_string(balance) + " coins");
    EXPECT_EQ(coins->nextTexts[0]->text, ResultCoins::NextCaption(balance, first));
    // Owning the cheapest moves the caption on to the next one.
    EXPECT_EQ(first.name, "Front Spikes");
    // Ownership is stored under the vehicle and weapon names joined by an underscore, so setting
    // this key is enough to take the spikes off the list.
    Prefs::SetInt("StarterCar_FrontSpikes", 1);
    EXPECT_NE(ResultCoins::NextPurchase().name, "Front Spikes");
  }
}

}  // namespace
}  // namespace rr::test
