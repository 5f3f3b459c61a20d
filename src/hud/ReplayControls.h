#pragma once
// The instant replay's own screen, over the replayed wave: a top bar (REPLAY, the level, the time
// and a progress bar, the speed and state), a bottom bar of buttons (0.25x, 0.5x, 1x, 2x, 4x,
// PAUSE, EXIT REPLAY) and a free camera that orbits the player's vehicle. It lives in the scene
// kept across loads and works only on the player's live input, once per shown frame, so nothing
// of it reaches the replayed game; the wave's own HUD is not drawn meanwhile.
//
// Camera: drag with the mouse or a finger, the arrow keys or WASD, or the right stick to turn
// about the vehicle; the wheel, a two-finger pinch, Q/E or the triggers to zoom. Keys: Space or
// a controller's A pause, - and + (or 1 to 5, or the shoulder buttons) change the speed, Escape
// or B ends the replay (the named inputs "Replay..." of content/input/axes.json).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

#include <glm/glm.hpp>

namespace rr {

class Button;
class ImageWidget;
class ReplaySystem;
class TextLabel;

/// The replay's controls and free camera.
class ReplayControls : public Component {
  RR_TYPE(ReplayControls)
 public:
  /// Opens the controls for a replay that has started; they close themselves when it hands back.
  static ReplayControls& Open(ReplaySystem& replay);

  float yaw = 0.0f;        ///< camera heading about the vehicle, degrees (0 looks along +z)
  float pitch = 24.0f;     ///< camera height angle, degrees
  float distance = 16.0f;  ///< metres from the vehicle

  void Destroyed() override;

 private:
  void Build();
  void ShownFrame();
  void Keys();
  void Pointers();
  void Camera();
  void Labels();
  void Ended();

  Connection shown_, ended_;
  Handle<TextLabel> title_, state_, pauseCaption_;
  Handle<ImageWidget> progress_;
  std::vector<Handle<Button>> speeds_;
  Handle<Button> pause_;
  Handle<Node> eye_;
  bool aimed_ = false;
  bool dragging_ = false;
  float pinch_ = 0.0f;
};

}  // namespace rr
