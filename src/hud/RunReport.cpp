/*
 * Gathers one run's figures from game events and turns them into the text of the result panels.
 * The start event clears the figures and sets the running flag; while it is set, frames add time
 * and the hurt and kill events add to two keyed lists. The finish event clears the flag, counts
 * the zombies left, stores the wave's results and fills either the win labels or the loss and tip
 * labels. The text builders are static and work from the figures passed in, so they can be called
 * without a running game.
 */
#include "hud/RunReport.h"

#include <algorithm>
#include <cmath>

#include "combat/TQ_Enemy.h"
#include "combat/TQ_WaveManager.h"
#include "core/DamageHooks.h"
#include "core/TQ_API.h"
#include "core/TQ_GamePlayManager.h"
#include "core/WaveBests.h"
#include "core/WholeNumbers.h"
#include "hud/ResultCoins.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/TextLabel.h"
#include "vehicle/TQ_PlayerManager.h"

namespace rr {

void RunReport::Describe(TypeBuilder<RunReport>& t) {
  t.Field("lossTexts", &RunReport::lossTexts).Field("tipTexts", &RunReport::tipTexts).Field("winTexts", &RunReport::winTexts);
}
RR_REGISTER(RunReport)

namespace {

template <class T>
void AddTo(std::vector<std::pair<std::string, T>>& list, const std::string& key, T amount) {
  // A linear search keeps the entries in the order their keys first appeared, which Biggest relies
  // on for ties.
  for (auto& entry : list)
    if (entry.first == key) {
      entry.second += amount;
      return;
    }
  list.emplace_back(key, amount);
}

template <class T>
std::vector<std::pair<std::string, T>> Biggest(std::vector<std::pair<std::string, T>> list) {
  // The list is taken by value, so sorting leaves the caller's figures in their order. The stable
  // sort keeps equal amounts as they came: A 10, B 30, C 10 becomes B, A, C.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return list;
}

// A source that is neither of these two constants counts as a zombie kind. A new constant for
// another sort of damage has to be added here, or it will be captioned as blows.
bool IsKind(const std::string& source) { return source != DamageHooks::kThrown && source != DamageHooks::kCollision; }

// "Brute" -> "Brute blows"; the other sources are named as they stand.
std::string SourceName(const std::string& source) {
  return IsKind(source) ? ResultCoins::Spaced(source) + " blows" : source;
}

// A weapon's name is its ownership key ("StarterCar_RoofBlades"): the player knows it as "Roof Blades".
std::string KillerName(const std::string& source) {
  // A source with no underscore, such as "Other", is used whole.
  const size_t cut = source.rfind('_');
  return ResultCoins::Spaced(cut == std::string::npos ? source : source.substr(cut + 1));
}

std::string Percent(float part, float total) {
  // A zero total gives 0% instead of a division by zero. Each share is rounded by itself, so the
  // lines need not add up to 100: three equal sources show 33% each.
  return std::to_string(static_cast<int>(std::lround(total > 0.0f ? 100.0f * part / total : 0.0f))) + "%";
}

std::string Left(int left) {
  if (left <= 0) return "No zombie was left";
  return std::to_string(left) + (left == 1 ? " zombie was left" : " zombies were left");
}

}  // namespace

std::string RunReport::LossText(const Figures& f) {
  float total = 0.0f;
  for (const auto& d : f.damage) total += d.second;
  std::string text = "DAMAGE TAKEN\n";
  // Covers an empty list as well as one holding only zero amounts, whose lines the loop below
  // leaves out.
  if (total <= 0.0f) text += "none recorded\n";
  for (const auto& d : Biggest(f.damage))
    if (d.second > 0.0f) text += SourceName(d.first) + ": " + Percent(d.second, total) + "\n";
  text += "\nLasted " + WaveBests::Clock(f.seconds) + "\n" + Left(f.left);
  return text;
}

std::string RunReport::Tip(const Figures& f) {
  float total = 0.0f;
  for (const auto& d : f.damage) total += d.second;
  const auto ranked = Biggest(f.damage);
  // This return has to come before front(), which needs a list that is not empty.
  if (total <= 0.0f || ranked.empty()) return "Keep moving: zombies only land blows on a car that stands still.";
  const std::string& top = ranked.front().first;
  const std::string share = Percent(ranked.front().second, total);
  if (top == DamageHooks::kCollision)
    return "Collisions dealt " + share + " of the damage: brake before walls and props, and buy a tougher car.";
  if (top == DamageHooks::kThrown)
    return "Thrown objects dealt " + share + " of the damage: keep moving and run the throwers down first.";
  // The two constants are handled above, so the top source here is a kind name and takes a plural:
  // "Brute" with 30 of 50 points reads "Brutes dealt 60% of the damage".
  return ResultCoins::Spaced(top) + "s dealt " + share +
         " of the damage: never stop beside them, ram them at speed or buy weapons.";
}

std::string RunReport::WinText(const Figures& f, float bestTime, bool newBest) {
  std::string text = "KILLS\n";
  if (f.kills.empty()) text += "none\n";
  for (const auto& k : Biggest(f.kills)) text += KillerName(k.first) + ": " + std::to_string(k.second) + "\n";
  text += "\nTime " + WaveBests::Clock(f.seconds) + "\n";
  // A new best hides the old time. With no new best and a negative stored time, the report ends
  // after the run's own time.
  if (newBest) text += "New best time!";
  else if (bestTime >= 0.0f) text += "Best time " + WaveBests::Clock(bestTime);
  return text;
}

void RunReport::Enabled() {
  // Each Add here has its Remove in Disabled; keep the two lists matched when adding an event.
  TQ_GamePlayManager::OnGameStarted.Add(this, &RunReport::TQ_GamePlayManager_OnGameStarted);
  TQ_GamePlayManager::OnGameFinished.Add(this, &RunReport::TQ_GamePlayManager_OnGameFinished);
  TQ_WaveManager::OnEnemyKilled.Add(this, &RunReport::TQ_WaveManager_OnEnemyKilled);
  DamageHooks::OnVehicleHurt.Add(this, &RunReport::DamageHooks_OnVehicleHurt);
}

void RunReport::Disabled() {
  TQ_GamePlayManager::OnGameStarted.Remove(this, &RunReport::TQ_GamePlayManager_OnGameStarted);
  TQ_GamePlayManager::OnGameFinished.Remove(this, &RunReport::TQ_GamePlayManager_OnGameFinished);
  TQ_WaveManager::OnEnemyKilled.Remove(this, &RunReport::TQ_WaveManager_OnEnemyKilled);
  DamageHooks::OnVehicleHurt.Remove(this, &RunReport::DamageHooks_OnVehicleHurt);
}

void RunReport::EveryFrame() {
  // Time before the start event and after the finish is left out.
  if (running_) figures_.seconds += Time::Delta();
}

void RunReport::TQ_GamePlayManager_OnGameStarted() {
  // Cleared at the start and not at the finish, so Current() still returns the last game's figures
  // while the result panel is up.
  figures_ = {};
  running_ = true;
}

void RunReport::TQ_WaveManager_OnEnemyKilled(TQ_Enemy*) {
  if (!running_) return;
  // The event passes just the enemy, so the cause is taken from the strike in progress and has to
  // be read inside this handler.
  const std::string source = DamageHooks::Striking::Current();
  AddTo(figures_.kills, source.empty() ? std::string("Other") : source, 1);
}

void RunReport::DamageHooks_OnVehicleHurt(const std::string& source, float health, float armor) {
  // Armor counts like health: a hit costing 10 health and 5 armor adds 15 to its source.
  if (running_) AddTo(figures_.damage, source, health + armor);
}

// Raised inside FinishGame before the wave is marked cleared, so GetLatestWave is still the wave
// just played.
void RunReport::TQ_GamePlayManager_OnGameFinished(bool success, int playerScore, int) {
  if (!running_) return;  // finished twice in one game: the first report stands
  running_ = false;
  // Held at zero in case more kills than enemies were counted. Without a wave manager it keeps the
  // zero set at the start.
  if (TQ_WaveManager* waves = TQ_WaveManager::Instance()) figures_.left = std::max(0, waves->totalEnemies - waves->killedEnemies);
  const std::string stem = waveStemOverride.empty() ? WaveBests::CurrentStem() : waveStemOverride;
  // Read before Record stores this run, so that the win report shows the earlier best and not the
  // time just made.
  const float before = WaveBests::BestTime(stem);
  // The run's points, whatever was paid for them (a daily replay pays nothing but still counts).
  int points = playerScore;
  if (TQ_GamePlayManager* manager = TQ_GamePlayManager::Instance())
    if (TQ_PlayerManager* vehicle = manager->playerVehicle.Get()) points = TruncateToInt(vehicle->currentScore);
  // Called for losses too, with the success flag passed along. The points are the vehicle's own
  // score, or the event's score when no vehicle is found.
  const WaveBests::Outcome outcome = WaveBests::Record(stem, success, figures_.seconds, points);
  if (success) {
    SetTexts(winTexts, WinText(figures_, before, outcome.newTime));
  } else {
    SetTexts(lossTexts, LossText(figures_));
    SetTexts(tipTexts, Tip(figures_));
  }
  Log::Info("Run report: " + stem + (success ? " won in " : " lost after ") + WaveBests::Clock(figures_.seconds) +
            (outcome.newTime ? ", new best time" : "") + (outcome.newPoints ? ", new best points" : ""));
}

}  // namespace rr
