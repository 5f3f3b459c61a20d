/*
 * Ties a button's interactable state to a stored preference, which is read once in FirstFrame and
 * written by HiddenButton.
 */
#include "flow/ContinueGame.h"

#include "platform/engine/FieldTraits.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"

namespace rr {

void ContinueGame::Describe(TypeBuilder<ContinueGame>& t) {
  t.Field("startButton", &ContinueGame::startButton).Operation("HiddenButton", &ContinueGame::HiddenButton);
}
RR_REGISTER(ContinueGame)

void ContinueGame::FirstFrame() {
  // A key that was never stored reads as 0, which leaves the button disabled.
  if (Button* button = startButton.Get()) button->SetInteractable(Prefs::GetInt(kStartButtonKey, 0) != 0);
}

void ContinueGame::HiddenButton() {
  Prefs::SetInt(kStartButtonKey, 1);
  Prefs::Save();
}

}  // namespace rr
