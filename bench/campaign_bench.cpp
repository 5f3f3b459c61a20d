// The balance run: the whole campaign played headless from a fresh store, through the real garage,
// by the autopilot as a middling player. Before every game the player, in the garage:
//   1. repairs each owned weapon of the vehicle it drives whose condition is under a third (when
//      the garage offers the repair), if the coins allow;
//   2. buys the next vehicle of the list as soon as the coins allow (and the one after, while they
//      do), and drives it;
//   3. buys the driven vehicle's missing weapons, cheapest first, while the coins allow.
// A lost wave is followed by a replay of the wave before it (for its coins) and a new try, at most
// kMaxReplays times. One line per game: wave, level, roster, game time from the start to the
// result, result, coins before and after, what was bought. Then the goals, each ok or MISSED.
//   campaign_bench                 the whole campaign
//   campaign_bench FIRST LAST      waves FIRST..LAST (1-based), from a store where FIRST is open
//   RR_CONTENT=DIR                 another content directory than the source tree's
//   RR_CAMPAIGN_SEED=N             the random seed (default 1)
//   RR_CAMPAIGN_COINS=N            coins in hand at the start (to try a late wave with its gear)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "combat/TQ_Enemy.h"
#include "combat/TQ_WaveManager.h"
#include "core/DamageHooks.h"
#include "core/TQ_API.h"
#include "core/TQ_GamePlayManager.h"
#include "core/TQ_PlayerVehicles.h"
#include "core/TQ_Waves.h"
#include "demo/Autopilot.h"
#include "garage/TQ_MainMenuManager.h"
#include "platform/content/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneSystem.h"
#include "vehicle/TQ_PlayerManager.h"
#include "vehicle/TQ_WeaponData.h"
#include "vehicle/TQ_Weapons.h"

namespace rr {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxReplays = 2;           // replays of earlier waves a wave may need
constexpr float kGiveUpSeconds = 480.0f;  // a game still running then counts as lost
constexpr float kShortestSeconds = 90.0f, kLongestSeconds = 240.0f;

struct Game {
  bool won = false;
  bool timedOut = false;
  float seconds = 0.0f;
  int killedPercent = 0;
};

// Records the end of a game.
struct FinishWatch {
  bool finished = false;
  bool success = false;
  FinishWatch() { TQ_GamePlayManager::OnGameFinished.Add(this, &FinishWatch::OnFinished); }
  ~FinishWatch() { TQ_GamePlayManager::OnGameFinished.Remove(this, &FinishWatch::OnFinished); }
  FinishWatch(const FinishWatch&) = delete;
  FinishWatch& operator=(const FinishWatch&) = delete;
  void OnFinished(bool ok, int, int) {
    finished = true;
    success = ok;
  }
};

// Sums what hurt the vehicle in a game, by source, to tell what a wreck came from.
struct HurtWatch {
  std::map<std::string, float> bySource;
  HurtWatch() { DamageHooks::OnVehicleHurt.Add(this, &HurtWatch::OnHurt); }
  ~HurtWatch() { DamageHooks::OnVehicleHurt.Remove(this, &HurtWatch::OnHurt); }
  HurtWatch(const HurtWatch&) = delete;
  HurtWatch& operator=(const HurtWatch&) = delete;
  void OnHurt(const std::string& source, float health, float armor) { bySource[source] += health + armor; }
  std::string Text() const {
    std::string out;
    for (const auto& [source, amount] : bySource)
      out += (out.empty() ? "" : ", ") + source + " " + std::to_string(static_cast<int>(amount));
    return out;
  }
};

class Campaign {
 public:
  Campaign() {
    PhysicsSystem::Install(engine);
    Autopilot::Install(engine);
  }

  // The garage, standing, with the driven vehicle on show.
  TQ_MainMenuManager* Garage() {
    Scenes::System().LoadNow("MainMenu");
    for (int i = 0; i < 3; ++i) engine.RunFrame(kFrame);
    TQ_MainMenuManager* garage = TQ_MainMenuManager::Instance();
    if (!garage) {
      std::fprintf(stderr, "the garage scene has no TQ_MainMenuManager\n");
      std::exit(1);
    }
    Show(*garage, Prefs::GetInt(TQ_API::kSelectedVehicleKey));
    return garage;
  }

  // The player's rule before playing wave `upcoming` (0-based); returns what was bought, as text.
  std::string Shop(int upcoming) {
    TQ_MainMenuManager* garage = Garage();
    std::string bought;
    auto note = [&bought](const std::string& what) { bought += (bought.empty() ? "" : ", ") + what; };
    // 1. Repairs the garage offers (its operations refresh the showroom: names first).
    for (const Offer& w : Offers(*garage)) {
      if (w.owned && w.worn && w.repairCost <= TQ_API::GetCurrency()) {
        garage->RepairWeapon(w.name);
        note("repair " + w.name + " " + std::to_string(w.repairCost));
        ++repairs;
      }
    }
    // 2. The next vehicle.
    const TQ_PlayerVehicles* list = TQ_PlayerVehicles::Instance();
    int driven = Prefs::GetInt(TQ_API::kSelectedVehicleKey);
    while (list && driven + 1 < static_cast<int>(list->playerVehicles.size()) &&
           list->playerVehicles[driven + 1].price <= TQ_API::GetCurrency()) {
      const auto& next = list->playerVehicles[++driven];
      Show(*garage, driven);
      garage->BuyVehicle();
      garage->SelectVehicle();
      note("+" + next.vehicle->GetNode().Name() + " " + std::to_string(next.price));
      lastVehicleBoughtBefore = upcoming;
    }
    // 3. Weapons, cheapest first.
    std::vector<Offer> offers = Offers(*garage);
    std::sort(offers.begin(), offers.end(), [](const Offer& a, const Offer& b) { return a.price < b.price; });
    for (const Offer& w : offers)
      if (!w.owned && w.price <= TQ_API::GetCurrency()) {
        note("+" + w.name + " " + std::to_string(w.price));
        garage->BuyWeapon(w.name);
      }
    return bought.empty() ? "-" : bought;
  }

  // Plays wave `wave` (0-based) from the garage.
  Game Play(int wave) {
    FinishWatch watch;
    HurtWatch hurt;
    TQ_MainMenuManager* garage = TQ_MainMenuManager::Instance();
    garage->SelectWave(wave);
    Game game;
    int frames = 0, started = -1;
    Log::StartCapture();
    while (!watch.finished && (started < 0 || (frames - started) * kFrame < kGiveUpSeconds) && frames < 60 * 60 * 20) {
      engine.RunFrame(kFrame);
      ++frames;
      if (started < 0 && Log::Contains("Started Game")) started = frames;
    }
    for (const LogLine& line : Log::Captured())
      if (line.level == LogLevel::Error) std::fprintf(stderr, "wave %d: %s\n", wave + 1, line.text.c_str());
    Log::StopCapture();
    game.won = watch.finished && watch.success;
    game.timedOut = !watch.finished;
    game.seconds = started < 0 ? 0.0f : (frames - started) * kFrame;
    if (TQ_WaveManager* manager = TQ_WaveManager::Instance())
      game.killedPercent = manager->totalEnemies ? 100 * manager->killedEnemies / manager->totalEnemies : 0;
    if (watch.finished && !watch.success)
      std::fprintf(stderr, "wave %d wrecked after %.0fs by: %s\n", wave + 1, game.seconds, hurt.Text().c_str());
    if (game.timedOut)  // where the ones left stand, to find what keeps them
      for (TQ_Enemy* e : engine.FindAll<TQ_Enemy>())
        if (!e->died) {
          glm::vec3 at = e->GetNode().Position();
          std::fprintf(stderr, "wave %d timed out: %s left at %.1f %.1f %.1f\n", wave + 1, e->enemyName->c_str(), at.x, at.y, at.z);
        }
    return game;
  }

  int repairs = 0;
  int lastVehicleBoughtBefore = -1;  // the wave played right after the last purchase of a vehicle

 private:
  void Show(TQ_MainMenuManager& garage, int index) {
    garage.selectedPlayerVehicleIndex = index;
    garage.SpawnPlayer();
    engine.RunFrame(kFrame);  // the shown copy's weapon set loads its wear when enabled
  }
  static TQ_Weapons* ShownWeapons(TQ_MainMenuManager& garage) {
    TQ_PlayerManager* shown = garage.PlayerVehicle();
    return shown ? shown->GetNode().Get<TQ_Weapons>() : nullptr;
  }
  // A weapon row of the shown vehicle as the player reads it.
  struct Offer {
    std::string name;
    int price = 0;
    int repairCost = 0;
    bool owned = false;
    bool worn = false;  // under a third of its condition left: the garage offers the repair
  };
  static std::vector<Offer> Offers(TQ_MainMenuManager& garage) {
    std::vector<Offer> out;
    TQ_Weapons* set = ShownWeapons(garage);
    if (!set) return out;
    for (const TQ_WeaponData& w : set->weapons)
      out.push_back({w.weaponName, w.weaponPrice, w.RepairCost(), Prefs::HasKey(set->OwnershipKey(w.weaponName)),
                     w.weaponMaxHP - w.weaponDamaged < w.weaponMaxHP / 3.0f});
    return out;
  }

  Engine engine;
};

std::string Roster(const TQ_Waves::Wave& w) {
  std::string out;
  for (const auto& unit : w.waveUnit) out += (out.empty() ? "" : " ") + unit.name.substr(0, 1) + std::to_string(unit.amount);
  return out;
}

std::string Result(const Game& g) {
  if (g.won) return "cleared";
  return g.timedOut ? "timeout " + std::to_string(g.killedPercent) + "%" : "wrecked " + std::to_string(g.killedPercent) + "%";
}

int Run(int first, int last) {
  Prefs::OpenInMemory();
  Random::Seed(std::getenv("RR_CAMPAIGN_SEED") ? std::atoi(std::getenv("RR_CAMPAIGN_SEED")) : 1);
  Campaign campaign;
  std::vector<TQ_Waves::Wave> waves;
  if (TQ_Waves* list = TQ_Waves::Instance()) waves = list->wave;
  if (waves.empty()) {
    std::fprintf(stderr, "no wave list\n");
    return 1;
  }
  last = std::min(last, static_cast<int>(waves.size()));
  Prefs::SetInt("NextWaveIndex", first - 1);
  if (const char* coins = std::getenv("RR_CAMPAIGN_COINS")) TQ_API::AddCurrency(std::atoi(coins));
  std::printf("the campaign played by the autopilot, buying and repairing by the middling player's rule\n");
  std::printf("%-4s %-10s %-26s %7s %-12s %7s %7s  %s\n", "wave", "level", "roster", "time", "result", "before", "after",
              "bought before the game");
  int cleared = 0, tooShort = 0, tooLong = 0, worstReplays = 0, wallWaves = 0;
  float totalSeconds = 0.0f;
  for (int w = first - 1; w < last; ++w) {
    int replays = 0;
    bool won = false;
    while (true) {
      std::string bought = campaign.Shop(w);
      int before = TQ_API::GetCurrency();
      Game game = campaign.Play(w);
      int after = TQ_API::GetCurrency();
      std::printf("%-4d %-10s %-26s %6.0fs %-12s %7d %7d  %s\n", w + 1, waves[w].sceneName.c_str(), Roster(waves[w]).c_str(),
                  game.seconds, Result(game).c_str(), before, after, bought.c_str());
      std::fflush(stdout);
      if (game.won) {
        won = true;
        totalSeconds += game.seconds;
        tooShort += game.seconds < kShortestSeconds;
        tooLong += game.seconds > kLongestSeconds;
        break;
      }
      if (replays == kMaxReplays + 1 || w == 0) break;
      // Back a wave for its coins, then try again.
      ++replays;
      std::string replayBought = campaign.Shop(w - 1);
      int replayBefore = TQ_API::GetCurrency();
      Game replay = campaign.Play(w - 1);
      std::printf("%-4s %-10s %-26s %6.0fs %-12s %7d %7d  %s\n", ("(" + std::to_string(w) + ")").c_str(),
                  waves[w - 1].sceneName.c_str(), "replay for coins", replay.seconds, Result(replay).c_str(), replayBefore,
                  TQ_API::GetCurrency(), replayBought.c_str());
      std::fflush(stdout);
    }
    cleared += won;
    worstReplays = std::max(worstReplays, replays);
    wallWaves += replays > kMaxReplays;
    if (!won) break;
  }
  const int played = last - first + 1;
  const TQ_PlayerVehicles* vehicles = TQ_PlayerVehicles::Instance();
  const int lastVehicle = vehicles ? static_cast<int>(vehicles->playerVehicles.size()) - 1 : 0;
  const bool lastOwned = vehicles && Prefs::GetInt(TQ_API::kSelectedVehicleKey) == lastVehicle;
  auto goal = [](const char* what, bool ok, const std::string& value) {
    std::printf("  %-60s %-24s %s\n", what, value.c_str(), ok ? "ok" : "MISSED");
  };
  std::printf("\ngoals\n");
  goal("every wave cleared", cleared == played, std::to_string(cleared) + " of " + std::to_string(played));
  goal("each win takes 1.5 to 4 minutes of game time", tooShort + tooLong == 0,
       std::to_string(tooShort) + " short, " + std::to_string(tooLong) + " long");
  goal("no wave needs more than two replays of an earlier wave", wallWaves == 0,
       "worst " + std::to_string(worstReplays) + " replays");
  goal("the last vehicle bought before the last wave", lastOwned && campaign.lastVehicleBoughtBefore < last - 1,
       lastOwned ? "bought before wave " + std::to_string(campaign.lastVehicleBoughtBefore + 1) : "not bought");
  std::printf("  %-60s %-24s\n", "campaign game time", (std::to_string(static_cast<int>(totalSeconds / 60.0f)) + " min").c_str());
  std::printf("  %-60s %-24s\n", "repairs", std::to_string(campaign.repairs).c_str());
  Prefs::Close();
  return 0;
}

}  // namespace
}  // namespace rr

int main(int argc, char** argv) {
  const char* content = std::getenv("RR_CONTENT");
  rr::Resources::SetContentDirectory(content ? content : std::string(RR_SOURCE_DIR) + "/content");
  int first = argc > 1 ? std::atoi(argv[1]) : 1;
  int last = argc > 2 ? std::atoi(argv[2]) : 1000;
  return rr::Run(std::max(first, 1), last);
}
