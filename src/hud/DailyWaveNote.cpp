#include "hud/DailyWaveNote.h"

#include "core/DailyWave.h"
#include "core/TQ_API.h"
#include "core/TQ_GamePlayManager.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Node.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiFieldTraits.h"

namespace rr {

void DailyWaveNote::Describe(TypeBuilder<DailyWaveNote>& t) {
  t.Field("tipTexts", &DailyWaveNote::tipTexts)
      .Field("noteTexts", &DailyWaveNote::noteTexts)
      .Field("campaignOnly", &DailyWaveNote::campaignOnly)
      .Field("dailyOnly", &DailyWaveNote::dailyOnly);
}
RR_REGISTER(DailyWaveNote)

void DailyWaveNote::Enabled() {
  TQ_GamePlayManager::OnGameFinished.Add(this, &DailyWaveNote::TQ_GamePlayManager_OnGameFinished);
}

void DailyWaveNote::Disabled() {
  TQ_GamePlayManager::OnGameFinished.Remove(this, &DailyWaveNote::TQ_GamePlayManager_OnGameFinished);
}

void DailyWaveNote::FirstFrame() {
  const DailyWave::Plan* plan = DailyWave::Active();
  for (const Handle<TextLabel>& label : noteTexts)
    if (TextLabel* l = label.Get()) l->GetNode().SetActive(plan != nullptr);
  // The campaign's last two waves have no next either, so their win panels take the same RESTART
  // and QUIT: a win of the one before the last makes the last current, and the next-game step loads
  // only a wave before the last (the last is opened from the garage's wave list).
  const bool noNext = TQ_API::GetLatestWave() >= TQ_API::WaveCount() - 2;
  if (plan || noNext) {
    for (const Handle<Node>& node : campaignOnly)
      if (Node* n = node.Get()) n->SetActive(false);
    for (const Handle<Node>& node : dailyOnly)
      if (Node* n = node.Get()) n->SetActive(true);
  }
  if (!plan) return;
  SetTexts(tipTexts, std::string("DAILY WAVE ") + plan->date.Short() + " · " + DailyWave::ModifierHint(plan->modifier) + "\n" +
                       (DailyWave::PayoutOpen(plan->date) ? "Today's first win pays its points and " +
                                                                std::to_string(plan->bonus) + " bonus coins."
                                                          : std::string("Already won today: this run pays no coins.")));
}

void DailyWaveNote::TQ_GamePlayManager_OnGameFinished(bool, int, int) {
  if (!DailyWave::Active()) return;
  if (const std::optional<DailyWave::Payout>& payout = DailyWave::LastPayout()) SetTexts(noteTexts, DailyWave::PayoutText(*payout));
}

}  // namespace rr
