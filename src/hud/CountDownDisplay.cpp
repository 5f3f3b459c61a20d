/*
 * Enabled looks for a label below the node if none was set, then starts Count, a routine that
 * writes the numbers and the go word through Show.
 */
#include "hud/CountDownDisplay.h"

#include "core/TQ_GamePlayManager.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Node.h"
#include "platform/ui/TextLabel.h"

namespace rr {

void CountDownDisplay::Describe(TypeBuilder<CountDownDisplay>& t) {
  t.Field("label", &CountDownDisplay::label)
      .Field("goText", &CountDownDisplay::goText)
      .Field("goSeconds", &CountDownDisplay::goSeconds);
}
RR_REGISTER(CountDownDisplay)

void CountDownDisplay::Enabled() {
  if (!label) label = GetNode().FindInChildren<TextLabel>(true);
  const TQ_GamePlayManager* manager = TQ_GamePlayManager::Instance();
  // Without a manager the count starts at 3.
  StartRoutine(Count(manager ? manager->countDown : 3));
}

void CountDownDisplay::Show(const std::string& text) {
  if (TextLabel* l = label.Get()) l->SetText(text);
}

// From 3 it shows 3, 2 and 1; zero or less goes straight to goText.
Routine CountDownDisplay::Count(int seconds) {
  for (int left = seconds; left > 0; --left) {
    Show(std::to_string(left));
    co_await WaitSeconds(1.0f);
  }
  Show(goText);
  co_await WaitSeconds(goSeconds);
  GetNode().SetActive(false);
}

}  // namespace rr
