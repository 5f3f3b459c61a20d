#pragma once
// The pause of a level without waves (the free-drive levels): the pause key stops game time, frees
// and shows the cursor and shows the pause menu; further presses change nothing until the menu's
// resume button runs ResumeGame. Losing the window's focus (a phone going to the background)
// pauses the same way. It raises no game event and leaves the audio alone: the pause of a wave
// belongs to the gameplay manager.
//
// When the level goes, the cursor is shown again for the menus that follow.
//
// IsPaused reports the pause: true from the pause step until ResumeGame, false otherwise, and
// false again once the paused level is left.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// Pause menu of a level.
class GamePauseMenu : public Component {
  RR_TYPE(GamePauseMenu)
 public:
  /// True while a level is paused by its pause menu.
  static inline bool IsPaused = false;

  Handle<Node> pauseMenuUi;  ///< the pause menu panel

  /// The pause step (the pause key, an on-screen pause button, focus loss); nothing if paused.
  void Pause();
  /// Time scale 1, cursor hidden, menu hidden; the cursor lock is not touched.
  void ResumeGame();

  void Created() override;
  void Enabled() override;
  void EveryFrame() override;
  void Disabled() override;

 private:
  ScopedConnection<> focusLost;
};

}  // namespace rr
