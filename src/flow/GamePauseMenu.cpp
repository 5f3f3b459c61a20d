/*
 * Pause and ResumeGame switch the time scale, the cursor, the menu panel and the static IsPaused
 * together. EveryFrame and the focus-loss connection both lead to Pause, whose early return makes
 * repeated calls harmless. IsPaused outlives the component, so Created and Disabled both clear it.
 */
#include "flow/GamePauseMenu.h"

#include "flow/PauseKey.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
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
  // The callback captures this, so the connection must not outlive the component's enabled time;
  // Disabled resets it.
  focusLost = ScopedConnection<>(Scenes::OnFocusLost(), [this] { Pause(); });
}

void GamePauseMenu::Disabled() {
  focusLost.Reset();
  IsPaused = false;  // the level that was paused is gone
  // The cursor ResumeGame hid would stay hidden over the menus of the next scene.
  Input::Main().SetCursorVisible(true);
}

void GamePauseMenu::EveryFrame() {
  if (PauseKey::WentDown()) Pause();
}

void GamePauseMenu::Pause() {
  if (IsPaused) return;
  IsPaused = true;
  Time::SetScale(0.0f);
  Input::Main().SetCursorLocked(false);
  Input::Main().SetCursorVisible(true);
  // The panel is optional: without one the game still pauses.
  if (Node* menu = pauseMenuUi.Get()) menu->SetActive(true);
  Log::Info("Paused Level");
}

void GamePauseMenu::ResumeGame() {
  Time::SetScale(1.0f);
  Input::Main().SetCursorVisible(false);
  IsPaused = false;
  if (Node* menu = pauseMenuUi.Get()) menu->SetActive(false);
  Log::Info("Resumed Level");
}

}  // namespace rr
