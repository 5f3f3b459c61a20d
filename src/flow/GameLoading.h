#pragma once
// The loading screen of the scene "Loading": loads the level named by LoadLevel.levelName behind
// its loading icon, then holds the finished level back behind an information panel until the
// player presses the release key (Space) or a controller's A button, or taps the panel (Release).
// The hold-back comes one frame after the load starts, so a key pressed before the panel shows
// does not release the level.
//
// A level that is not in the build, or does not load, leaves the player here: the panel's
// message says so and the release goes back to the garage.
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/input/KeyCode.h"

namespace rr {

class AsyncSceneLoad;
class ImageWidget;
class TextLabel;

/// The loading screen.
class GameLoading : public Component {
  RR_TYPE(GameLoading)
 public:
  KeyCode _keyCode = KeyCode::Space;                     ///< key that lets the level take over
  KeyCode _gamepadKeyCode = KeyCode::JoystickButton0;    ///< controller button that does the same (A)
  Handle<Node> loadingInfo;       ///< panel shown while the level waits for the key
  Handle<Node> loadingIcon;       ///< shown in the first frame of the load
  Handle<ImageWidget> progressImage;  ///< filled to the level's load progress; optional
  Handle<TextLabel> title;        ///< shows the level's name; optional
  Handle<TextLabel> message;      ///< the hint, or what went wrong; optional
  std::string readyText = "Press SPACE or tap here to start";  ///< hint once the level is ready
  std::string waitText = "Loading…";                            ///< hint while it loads

  void FirstFrame() override;
  void EveryFrame() override;
  /// A scene name as the title shows it: "FreeDriveFarm" reads "Free Drive Farm".
  static std::string DisplayName(const std::string& sceneName);
  /// Lets the level take over (a tap on the information panel); back to the garage on failure.
  void Release();

 private:
  Routine Begin();
  void Fail(const std::string& why);

  std::shared_ptr<AsyncSceneLoad> async;
  bool failed = false;
  bool released = false;
};

}  // namespace rr
