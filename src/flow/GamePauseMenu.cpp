#include "flow/GamePauseMenu.h"

#include "flow/PauseKey.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/Cursor.h"
#include "platform/scene/SceneSystem.h"

namespace rr {

void GamePauseMenu::Describe(TypeBuilder<GamePauseMenu>& t) {
  t.Field("pauseMenuUi", &GamePauseMenu::pauseMenuUi)
      .Operation("Pause", &GamePauseMenu::Pause)
      .Operation("ResumeGame", &GamePauseMenu::ResumeGame);
}
RR_REGISTER(GamePauseMenu)

void GamePauseMenu::Created() { IsPaused = false; }

void GamePauseMenu::Enabled() {
  focusLost = ScopedConnection<>(Scenes::OnFocusLost(), [this] { Pause(); });
}

void GamePauseMenu::Disabled() { focusLost.Reset(); }

void GamePauseMenu::EveryFrame() {
  if (PauseKey::WentDown()) Pause();
}

void GamePauseMenu::Pause() {
  if (IsPaused) return;
  IsPaused = true;
  Time::SetScale(0.0f);
  Cursor::SetLocked(false);
  Cursor::SetVisible(true);
  if (Node* menu = pauseMenuUi.Get()) menu->SetActive(true);
  Log::Info("Paused Level");
}

void GamePauseMenu::ResumeGame() {
  Time::SetScale(1.0f);
  Cursor::SetVisible(false);
  IsPaused = false;
  if (Node* menu = pauseMenuUi.Get()) menu->SetActive(false);
  Log::Info("Resumed Level");
}

}  // namespace rr
