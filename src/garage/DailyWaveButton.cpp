/*
 * Writes the four labels from DailyWave's plan for today and the stored bests. Enabled only marks
 * the labels stale; the next EveryFrame calls Refresh, which clears the mark, so the store is not
 * read on every frame.
 */
#include "garage/DailyWaveButton.h"

#include "core/DailyWave.h"
#include "core/WaveBests.h"
#include "garage/TQ_MainMenuManager.h"
#include "platform/engine/FieldTraits.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiFieldTraits.h"

namespace rr {

void DailyWaveButton::Describe(TypeBuilder<DailyWaveButton>& t) {
  t.Field("titleText", &DailyWaveButton::titleText)
      .Field("detailsText", &DailyWaveButton::detailsText)
      .Field("bestText", &DailyWaveButton::bestText)
      .Field("payoutText", &DailyWaveButton::payoutText)
      .Operation("Refresh", &DailyWaveButton::Refresh);
}
RR_REGISTER(DailyWaveButton)

namespace {
// A label that is not assigned is skipped, so each of the four is optional.
void Set(const Handle<TextLabel>& label, const std::string& text) {
  if (TextLabel* l = label.Get()) l->SetText(text);
}

// Title case for a scene name: "Fairground" stays, "FreeDriveFarm" reads "Free Drive Farm".
std::string LevelName(const std::string& sceneName) {
  // DisplayName returns capitals with spaces between the words, "FREE DRIVE FARM"; the loop then
  // lowers each letter that is neither first nor after a space.
  std::string upper = TQ_MainMenuManager::DisplayName(sceneName), out;
  for (size_t i = 0; i < upper.size(); ++i)
    out += i == 0 || upper[i - 1] == ' ' ? upper[i] : static_cast<char>(std::tolower(static_cast<unsigned char>(upper[i])));
  return out;
}
}  // namespace

void DailyWaveButton::Enabled() { stale_ = true; }

// Filled on the first frame it is shown (its labels are made with it) and after each opening.
void DailyWaveButton::EveryFrame() {
  if (stale_) Refresh();
}

void DailyWaveButton::Refresh() {
  stale_ = false;
  const std::optional<DailyWave::Plan> plan = DailyWave::Today();
  // Without a plan the best and payout labels are emptied too, so no text from an earlier fill
  // remains.
  if (!plan) {
    Set(titleText, "DAILY WAVE");
    Set(detailsText, "No level to play today");
    Set(bestText, "");
    Set(payoutText, "");
    return;
  }
  Set(titleText, "DAILY WAVE · " + plan->date.Short());
  Set(detailsText, LevelName(plan->sceneName) + " · " + DailyWave::ModifierName(plan->modifier) + " · " +
                       std::to_string(plan->Size()) + " zombies");
  // The bests stored belong to the day of "DailyWaveBestDate"; another day's read as none.
  const bool today = CalendarDate::Parse(Prefs::GetString(DailyWave::kBestDateKey, "")) == plan->date;
  const int points = today ? WaveBests::BestPoints(DailyWave::kStem) : -1;
  const float time = today ? WaveBests::BestTime(DailyWave::kStem) : -1.0f;
  std::string best = "Today's best: ";
  // Only a negative value means not played: 0 points still reads "0 points". The time is added
  // only when it is above zero.
  if (points < 0) best += "not played yet";
  else best += std::to_string(points) + " points" + (time > 0.0f ? " in " + WaveBests::Clock(time) : std::string());
  Set(bestText, best);
  Set(payoutText, DailyWave::PayoutOpen(plan->date) ? "First win today pays +" + std::to_string(plan->bonus) + " coins"
                                                     : "Won today: no more coins until 00:00 UTC");
}

}  // namespace rr
