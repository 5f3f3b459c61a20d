#pragma once
// The player's input: keys, mouse, touches and game controllers by the game's key codes, and the
// named inputs of content/input/axes.json.
//
// Each frame, in this order: BeginFrame() (last frame's went-down and went-up flags, mouse
// movement and ended touches are cleared), then every window event through ProcessSdlEvent (or
// injected input in headless runs and tests), then Update(frameTime) (smooths the named axes).
// Queries between Update and the next BeginFrame describe this frame.
#include "platform/input/InputConfig.h"
#include "platform/input/KeyCode.h"

#include <glm/glm.hpp>

#include <array>
#include <bitset>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace rr {

/// Where a touch is in its life; an ended touch is listed for the frame it ended in.
enum class TouchPhase { Began, Moved, Stationary, Ended };

/// One finger on the screen.
struct Touch {
  int id = 0;                  ///< stays the same while the finger is down
  glm::vec2 position{0.0f};    ///< screen pixels from the top-left
  glm::vec2 delta{0.0f};       ///< movement this frame, pixels
  TouchPhase phase = TouchPhase::Began;  ///< this frame's phase
  bool beganThisFrame = false; ///< true in its first frame, also when it ended in that frame
};

/// Keys, mouse, touches and game controllers.
class Input {
 public:
  /// The input the game reads: the window's (and headless runs'), or a recording's during a replay.
  static Input& Main();
  /// The player's own hands: Main() itself, except while a replay plays a recording into Main();
  /// then the window's events and play scripts go here, for the replay's own controls.
  static Input& Live();
  /// Whether Live() is apart from Main() (a replay sets it, copying Main() into Live() first).
  static void SetLiveApart(bool apart);
  /// True while Live() is apart from Main().
  static bool LiveApart();

  // --- the frame -------------------------------------------------------------------------------
  /// Starts a frame: clears last frame's went-down/went-up flags, mouse movement and ended touches.
  void BeginFrame();
  /// Takes one SDL event (keys, mouse, touch, game controllers); others are ignored.
  void ProcessSdlEvent(const SDL_Event& event);
  /// After the frame's events: advances the smoothed named axes by the frame time in seconds.
  void Update(float frameTime);
  /// Forgets every held key, touch and axis (focus lost, tests).
  void Reset();

  // --- configuration ---------------------------------------------------------------------------
  /// Loads content/input/axes.json (or another file); on failure one error line is written and
  /// the previous configuration stays.
  bool LoadConfig(const std::string& path);
  /// Replaces the configuration.
  void SetConfig(InputConfig config);
  /// The configuration in use.
  const InputConfig& Config() const { return config_; }
  /// Window size in pixels; touches arrive as fractions of it.
  void SetScreenSize(glm::ivec2 size) { screenSize_ = size; }
  /// Window size in pixels.
  glm::ivec2 ScreenSize() const { return screenSize_; }
  /// Gives a named input the player's own keys (the key bindings): its authored keyboard keys
  /// (codes below Mouse0) give way to these codes; its mouse and joystick buttons and its axes
  /// stay. Kept when the configuration is replaced (and given to an input of that name that a
  /// later configuration brings). False if the configuration in use has no input of the name.
  bool SetPlayerKeys(std::string_view name, std::vector<int> positive, std::vector<int> negative);
  /// Gives every named input back its authored keys.
  void ClearPlayerKeys();

  // --- keys, mouse buttons and joystick buttons by code -----------------------------------------
  /// True while the key is held.
  bool GetKey(int code) const;
  /// True in the frame the key went down.
  bool GetKeyDown(int code) const;
  /// True in the frame the key went up.
  bool GetKeyUp(int code) const;
  /// True while the key is held.
  bool GetKey(KeyCode code) const { return GetKey(ToInt(code)); }
  /// True in the frame the key went down.
  bool GetKeyDown(KeyCode code) const { return GetKeyDown(ToInt(code)); }
  /// True in the frame the key went up.
  bool GetKeyUp(KeyCode code) const { return GetKeyUp(ToInt(code)); }
  /// True if any key went down this frame.
  bool AnyKeyDown() const { return !KeysHidden() && down_.any(); }
  /// The key as pressed, whatever holds or captures the input (recording, a key-binding wait).
  bool RawKey(int code) const { return code > 0 && code <= kMaxKeyCode && held_[code]; }
  /// True in the frame the key went down, whatever holds or captures the input.
  bool RawKeyDown(int code) const { return code > 0 && code <= kMaxKeyCode && down_[code]; }
  /// True in the frame the key went up, whatever holds or captures the input.
  bool RawKeyUp(int code) const { return code > 0 && code <= kMaxKeyCode && up_[code]; }

  // --- named inputs ----------------------------------------------------------------------------
  /// True while a key of the named input is held (an unknown name logs once how to add it).
  bool GetButton(std::string_view name) const;
  /// True in the frame a key of the named input went down.
  bool GetButtonDown(std::string_view name) const;
  /// True in the frame a key of the named input went up.
  bool GetButtonUp(std::string_view name) const;
  /// The named axis, -1 to 1 for keys and sticks, smoothed by its sensitivity and gravity.
  float GetAxis(std::string_view name) const;
  /// The named axis without smoothing.
  float GetAxisRaw(std::string_view name) const;
  /// True if the configuration has an input of this name.
  bool HasInput(std::string_view name) const;

  // --- pointer, touches, controllers -----------------------------------------------------------
  /// Mouse position, pixels from the window's top-left.
  glm::vec2 MousePosition() const { return mousePosition_; }
  /// Mouse movement this frame, pixels (y down, as on screen).
  glm::vec2 MouseDelta() const { return Held() ? glm::vec2(0.0f) : mouseDelta_; }
  /// Wheel steps this frame (up positive).
  float MouseWheel() const { return Held() ? 0.0f : mouseWheel_; }
  /// Locks the mouse to the window with relative movement (free-look controls) or frees it; the
  /// window follows at its next event poll.
  void SetCursorLocked(bool locked) { cursorLocked_ = locked; }
  /// True while the mouse is asked to be locked.
  bool CursorLocked() const { return cursorLocked_; }
  /// Shows or hides the mouse cursor; the window follows at its next event poll.
  void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
  /// True while the cursor is asked to be shown.
  bool CursorVisible() const { return cursorVisible_; }
  /// True once a real mouse (not a touch) has moved or pressed.
  bool MousePresent() const { return mousePresent_; }
  /// This frame's touches.
  const std::vector<Touch>& Touches() const { return Held() ? noTouches_ : touches_; }
  /// A controller axis: joystick 1 to 8, or 0 for the one pushed furthest.
  float GamepadAxisValue(GamepadAxis axis, int joystick = 0) const;

  // --- a hold by a full-screen overlay (an advert) --------------------------------------------
  /// While held, every read above sees nothing pressed, moved or touched, so the game beneath
  /// the overlay stands still; the overlay and the UI read through an InputHoldBypass. Injection
  /// and held keys go on as usual, so keys still down at release read as held again.
  void SetHeld(bool held) { heldByOverlay_ = held; }
  /// True while an overlay holds the input and no bypass is open.
  bool Held() const { return heldByOverlay_ && bypassDepth_ == 0; }

  // --- a capture by a key-binding wait --------------------------------------------------------
  /// While captured, the keys, mouse and joystick buttons, named inputs and controller axes read
  /// as untouched for everyone, the UI included, so the key a player binds does nothing else;
  /// the wait reads them with RawKeyDown. Touches and the pointer's position stay.
  void SetKeysCaptured(bool captured) { keysCaptured_ = captured; }
  /// True while a key-binding wait captures the keys.
  bool KeysCaptured() const { return keysCaptured_; }

  // --- injection (headless runs, play scripts, tests) ------------------------------------------
  /// Presses a key, mouse button or joystick button by code.
  void PressKey(int code);
  /// Releases it.
  void ReleaseKey(int code);
  /// Presses a named key.
  void PressKey(KeyCode code) { PressKey(ToInt(code)); }
  /// Releases a named key.
  void ReleaseKey(KeyCode code) { ReleaseKey(ToInt(code)); }
  /// Sets a controller axis of joystick 1 to 8 (sticks: right and up positive).
  void SetGamepadAxis(GamepadAxis axis, float value, int joystick = 1);
  /// Moves the mouse to a window position; the movement adds to this frame's mouse delta.
  void MovePointer(glm::vec2 position);
  /// Adds wheel steps.
  void ScrollWheel(float steps) { mouseWheel_ += steps; }
  /// A finger touches the screen.
  void TouchDown(int id, glm::vec2 position);
  /// A finger moves.
  void TouchMove(int id, glm::vec2 position);
  /// A finger lifts.
  void TouchUp(int id);
  /// A touch that begins now and ends at the next BeginFrame (a quick tap for the UI).
  void Tap(glm::vec2 position);

 private:
  struct AxisState {
    float value = 0.0f;
  };
  const NamedInputConfig* Find(std::string_view name) const;
  float RawValue(const NamedInputConfig& input) const;
  float KeyTarget(const NamedInputConfig& input) const;
  int JoystickSlot(int instanceId);

  struct PlayerKeys {
    std::vector<int> positive, negative;
  };
  void ApplyPlayerKeys();

  InputConfig authored_;  // as loaded; config_ is it with the player's keys applied
  InputConfig config_;
  std::map<std::string, PlayerKeys, std::less<>> playerKeys_;
  bool cursorLocked_ = false;
  bool keysCaptured_ = false;
  bool KeysHidden() const { return Held() || keysCaptured_; }
  bool cursorVisible_ = true;
  std::bitset<kMaxKeyCode + 1> held_, down_, up_;
  glm::vec2 mousePosition_{0.0f}, mouseDelta_{0.0f};
  float mouseWheel_ = 0.0f;
  bool mousePresent_ = false;
  std::vector<Touch> touches_;
  std::vector<int> tapsToEnd_;
  int nextTapId_ = 1 << 20;
  std::array<std::array<float, static_cast<int>(GamepadAxis::Count)>, kJoysticks> gamepadAxes_{};
  std::array<int, kJoysticks> joystickIds_{-1, -1, -1, -1, -1, -1, -1, -1};
  std::array<void*, kJoysticks> controllers_{};  // opened SDL game controllers, by slot
  std::map<std::string, AxisState, std::less<>> axes_;
  mutable std::set<std::string, std::less<>> reportedUnknown_;
  glm::ivec2 screenSize_{1280, 720};
  bool heldByOverlay_ = false;
  mutable int bypassDepth_ = 0;
  std::vector<Touch> noTouches_;
  friend class InputHoldBypass;
};

/// Reads the input as it is while an overlay holds it (the overlay's own controls, the UI).
class InputHoldBypass {
 public:
  explicit InputHoldBypass(const Input& input) : input_(input) { ++input_.bypassDepth_; }
  ~InputHoldBypass() { --input_.bypassDepth_; }
  InputHoldBypass(const InputHoldBypass&) = delete;
  InputHoldBypass& operator=(const InputHoldBypass&) = delete;

 private:
  const Input& input_;
};

}  // namespace rr
