/*
 * Collects SDL events, or direct calls such as PressKey and TouchDown, into state that the queries
 * read. Held keys and stick values persist, while down and up bits, mouse movement and wheel last
 * until BeginFrame; a frame therefore runs BeginFrame, then its events, then Update, which ramps
 * the key-driven axes. Bindings live in config_, rebuilt from the authored configuration and the
 * player's keys whenever either changes. While KeysHidden() is true, key, button and axis queries
 * answer as if nothing were pressed, though events are still recorded.
 */
#include "platform/input/Input.h"

#include "platform/engine/Log.h"
#include "platform/input/SdlKeyMap.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace rr {
namespace {

// Lands exactly on the target when it is within one step: 0.9 toward 1 with a step of 0.25 gives
// 1, not 1.15.
float MoveToward(float value, float target, float maxStep) {
  if (std::abs(target - value) <= maxStep) return target;
  return value + (target > value ? maxStep : -maxStep);
}

// Picks the stronger source by magnitude instead of adding them, so -0.8 and 0.5 give -0.8. A tie
// keeps a.
float Larger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

// The bitset index is unchecked, so codes must lie within 0 to kMaxKeyCode.
bool AnyHeld(const std::bitset<kMaxKeyCode + 1>& bits, const std::vector<int>& codes) {
  for (int code : codes)
    if (bits[code]) return true;
  return false;
}

}  // namespace

Input& Input::Main() {
  static Input input;
  return input;
}

namespace {
bool liveApart = false;
}

Input& Input::Live() {
  static Input live;
  return liveApart ? live : Main();
}

// Separating starts the live input as a copy of Main, so keys held at that moment stay held.
// Repeating true does not copy again, and false drops back to Main without copying anything back.
void Input::SetLiveApart(bool apart) {
  if (apart && !liveApart) {
    // Must be set before the assignment, or Live() would still return Main and copy it onto
    // itself.
    liveApart = true;
    Live() = Main();
  } else if (!apart) {
    liveApart = false;
  }
}

bool Input::LiveApart() { return liveApart; }

void Input::BeginFrame() {
  down_.reset();
  up_.reset();
  mouseDelta_ = glm::vec2(0.0f);
  mouseWheel_ = 0.0f;
  // An ended touch stays in the list for the rest of the frame in which it ended, so that queries
  // can see it.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.delta = glm::vec2(0.0f);
    t.beganThisFrame = false;
  }
  // Taps made since the last BeginFrame end here, after the loop that would otherwise reset their
  // phase to Stationary. A tap is thus Began in one frame, Ended in the next and erased in the one
  // after.
  std::vector<int> taps;
  taps.swap(tapsToEnd_);
  for (int id : taps) TouchUp(id);
}

void Input::Update(float frameTime) {
  for (const NamedInputConfig& input : config_.inputs) {
    // Inputs without keys have no ramp; RawValue reads their stick or mouse directly.
    if (input.positive.empty() && input.negative.empty()) continue;
    float& value = axes_[input.name].value;
    const float target = KeyTarget(input);
    // With snap, reversing from 0.7 toward -1 restarts at 0 instead of first unwinding the 0.7.
    if (input.snap && target != 0.0f && value * target < 0.0f) value = 0.0f;
    // Sensitivity is the rise per second: at 3, a frame of 0.1 s moves 0 to 0.3. Gravity is the
    // fall back to 0, which also applies when opposite keys cancel out. Zero or less in either
    // makes the change immediate.
    if (target != 0.0f)
      value = input.sensitivity > 0.0f ? MoveToward(value, target, input.sensitivity * frameTime) : target;
    else
      value = input.gravity > 0.0f ? MoveToward(value, 0.0f, input.gravity * frameTime) : 0.0f;
  }
}

// Held keys are dropped without an up bit, so no release is reported. Bindings, pointer position,
// screen size and controller slots are kept.
void Input::Reset() {
  held_.reset();
  down_.reset();
  up_.reset();
  touches_.clear();
  tapsToEnd_.clear();
  mouseDelta_ = glm::vec2(0.0f);
  mouseWheel_ = 0.0f;
  for (auto& pad : gamepadAxes_) pad.fill(0.0f);
  axes_.clear();
}

// A file that fails to load leaves the current configuration in force.
bool Input::LoadConfig(const std::string& path) {
  std::optional<InputConfig> config = InputConfig::LoadFile(path);
  if (!config) return false;
  SetConfig(std::move(*config));
  return true;
}

// The player's keys survive a new configuration and are applied to it. Ramps restart from 0, and
// unknown names may be reported once more.
void Input::SetConfig(InputConfig config) {
  authored_ = std::move(config);
  ApplyPlayerKeys();
  axes_.clear();
  reportedUnknown_.clear();
}

// Keys for an unknown name are stored too, and take effect if a later configuration has that
// input; the result tells whether the current one does.
bool Input::SetPlayerKeys(std::string_view name, std::vector<int> positive, std::vector<int> negative) {
  playerKeys_[std::string(name)] = PlayerKeys{std::move(positive), std::move(negative)};
  ApplyPlayerKeys();
  return HasInput(name);
}

void Input::ClearPlayerKeys() {
  playerKeys_.clear();
  ApplyPlayerKeys();
}

// Starts from a fresh copy of the authored bindings, so cleared player keys bring the authored
// ones back. This replaces config_.inputs, so pointers obtained from Find do not outlive it.
void Input::ApplyPlayerKeys() {
  config_ = authored_;
  // The player's keys come first: a play script's `press NAME` presses an input's first key.
  auto replaceKeyboard = [](std::vector<int>& keys, const std::vector<int>& player) {
    std::vector<int> merged;
    // Codes out of range are dropped here, as AnyHeld would index the bitset with them, and
    // duplicates are skipped.
    for (int code : player)
      if (code > 0 && code <= kMaxKeyCode && std::find(merged.begin(), merged.end(), code) == merged.end())
        merged.push_back(code);
    // Of the authored codes, those from Mouse0 up are kept and the lower ones give way to the
    // player's. An empty player list therefore leaves no code below Mouse0.
    for (int code : keys)
      if (code >= ToInt(KeyCode::Mouse0) && std::find(merged.begin(), merged.end(), code) == merged.end())
        merged.push_back(code);
    keys = std::move(merged);
  };
  for (NamedInputConfig& input : config_.inputs) {
    auto keys = playerKeys_.find(input.name);
    if (keys == playerKeys_.end()) continue;
    replaceKeyboard(input.positive, keys->second.positive);
    replaceKeyboard(input.negative, keys->second.negative);
  }
}

bool Input::GetKey(int code) const { return !KeysHidden() && RawKey(code); }
bool Input::GetKeyDown(int code) const { return !KeysHidden() && RawKeyDown(code); }
bool Input::GetKeyUp(int code) const { return !KeysHidden() && RawKeyUp(code); }

const NamedInputConfig* Input::Find(std::string_view name) const {
  for (const NamedInputConfig& input : config_.inputs)
    if (input.name == name) return &input;
  // insert() reports success for the first miss of a name, so a query repeated each frame logs one
  // error.
  if (reportedUnknown_.insert(std::string(name)).second)
    Log::Error("Input \"" + std::string(name) +
               "\" is not set up: add it to the \"inputs\" of content/input/axes.json");
  return nullptr;
}

bool Input::HasInput(std::string_view name) const {
  return std::any_of(config_.inputs.begin(), config_.inputs.end(),
                     [&](const NamedInputConfig& i) { return i.name == name; });
}

bool Input::GetButton(std::string_view name) const {
  const NamedInputConfig* input = KeysHidden() ? nullptr : Find(name);
  return input && (AnyHeld(held_, input->positive) || AnyHeld(held_, input->negative));
}

// Works per key, not per input: pressing a second bound key while the first is held counts as down
// again. GetButtonUp likewise reports one key's release while another is still held.
bool Input::GetButtonDown(std::string_view name) const {
  const NamedInputConfig* input = KeysHidden() ? nullptr : Find(name);
  return input && (AnyHeld(down_, input->positive) || AnyHeld(down_, input->negative));
}

bool Input::GetButtonUp(std::string_view name) const {
  const NamedInputConfig* input = KeysHidden() ? nullptr : Find(name);
  return input && (AnyHeld(up_, input->positive) || AnyHeld(up_, input->negative));
}

float Input::KeyTarget(const NamedInputConfig& input) const {
  return (AnyHeld(held_, input.positive) ? 1.0f : 0.0f) - (AnyHeld(held_, input.negative) ? 1.0f : 0.0f);
}

float Input::RawValue(const NamedInputConfig& input) const {
  // With keys the sensitivity is their ramp; without, it scales what the mouse or stick reads.
  const float scale = input.positive.empty() && input.negative.empty() ? input.sensitivity : 1.0f;
  float value = 0.0f;
  if (input.gamepadAxis) {
    const float pad = GamepadAxisValue(*input.gamepadAxis);
    // The dead zone is a threshold without rescaling: with 0.2, a stick at 0.19 reads 0 and one at
    // 0.25 reads 0.25.
    if (std::abs(pad) >= input.deadZone) value = Larger(value, pad * scale);
  }
  switch (input.mouseAxis) {
    case MouseAxis::X: value = Larger(value, mouseDelta_.x * scale); break;
    // Mouse y grows downward, so it is negated to make upward movement positive, as with the
    // sticks.
    case MouseAxis::Y: value = Larger(value, -mouseDelta_.y * scale); break;
    case MouseAxis::Wheel: value = Larger(value, mouseWheel_ * scale); break;
    case MouseAxis::None: break;
  }
  return value;
}

float Input::GetAxisRaw(std::string_view name) const {
  const NamedInputConfig* input = KeysHidden() ? nullptr : Find(name);
  if (!input) return 0.0f;
  const float value = Larger(KeyTarget(*input), RawValue(*input));
  // Inverted last, so it affects keys, stick and mouse alike.
  return input->invert ? -value : value;
}

float Input::GetAxis(std::string_view name) const {
  const NamedInputConfig* input = KeysHidden() ? nullptr : Find(name);
  if (!input) return 0.0f;
  // The ramp is advanced by Update; before the first one the keys count as 0 here, while
  // GetAxisRaw sees them at once.
  auto smoothed = axes_.find(name);
  const float keys = smoothed == axes_.end() ? 0.0f : smoothed->second.value;
  const float value = Larger(keys, RawValue(*input));
  return input->invert ? -value : value;
}

// A joystick number outside 1 to kJoysticks reads the strongest value among the pads.
float Input::GamepadAxisValue(GamepadAxis axis, int joystick) const {
  if (KeysHidden()) return 0.0f;
  const int a = static_cast<int>(axis);
  if (joystick >= 1 && joystick <= kJoysticks) return gamepadAxes_[joystick - 1][a];
  float value = 0.0f;
  for (const auto& pad : gamepadAxes_) value = Larger(value, pad[a]);
  return value;
}

// A key already held is ignored, so it gets no second down bit. A press and release within one
// frame leave both bits set, so a quick tap is still seen.
void Input::PressKey(int code) {
  if (code <= 0 || code > kMaxKeyCode || held_[code]) return;
  held_[code] = true;
  down_[code] = true;
}

void Input::ReleaseKey(int code) {
  if (code <= 0 || code > kMaxKeyCode || !held_[code]) return;
  held_[code] = false;
  up_[code] = true;
}

void Input::SetGamepadAxis(GamepadAxis axis, float value, int joystick) {
  if (joystick < 1 || joystick > kJoysticks || axis == GamepadAxis::Count) return;
  gamepadAxes_[joystick - 1][static_cast<int>(axis)] = std::clamp(value, -1.0f, 1.0f);
}

void Input::MovePointer(glm::vec2 position) {
  // Adds up, so several moves in one frame give their total.
  mouseDelta_ += position - mousePosition_;
  mousePosition_ = position;
  mousePresent_ = true;
}

void Input::TouchDown(int id, glm::vec2 position) {
  // A repeated down for a live id counts as a move, which avoids two entries for one finger. An
  // ended touch with the same id does not match, so the id can start anew in the same frame.
  for (Touch& t : touches_)
    if (t.id == id && t.phase != TouchPhase::Ended) return TouchMove(id, position);
  touches_.push_back(Touch{id, position, glm::vec2(0.0f), TouchPhase::Began, true});
}

void Input::TouchMove(int id, glm::vec2 position) {
  for (Touch& t : touches_) {
    if (t.id != id || t.phase == TouchPhase::Ended) continue;
    t.delta += position - t.position;
    t.position = position;
    // Began is kept for the whole frame even if the finger moves, so the start is not missed; the
    // delta still grows.
    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    return;
  }
}

void Input::TouchUp(int id) {
  for (Touch& t : touches_)
    if (t.id == id && t.phase != TouchPhase::Ended) t.phase = TouchPhase::Ended;
}

void Input::Tap(glm::vec2 position) {
  const int id = nextTapId_++;
  TouchDown(id, position);
  tapsToEnd_.push_back(id);
}

// Slots count from 1, and 0 means the controller has none.
int Input::JoystickSlot(int instanceId) {
  for (int i = 0; i < kJoysticks; ++i)
    if (joystickIds_[i] == instanceId) return i + 1;
  return 0;
}

void Input::ProcessSdlEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.key.repeat) return;
      const int code = KeyCodeFromSdlKey(event.key.keysym.sym, event.key.keysym.scancode);
      event.type == SDL_KEYDOWN ? PressKey(code) : ReleaseKey(code);
      return;
    }
    case SDL_MOUSEMOTION:
      // Touches come as touches; SDL's copies of them as mouse events would count twice.
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      // Uses SDL's relative motion, since in relative mode the cursor position need not change.
      mouseDelta_ += glm::vec2(event.motion.xrel, event.motion.yrel);
      mousePosition_ = glm::vec2(event.motion.x, event.motion.y);
      mousePresent_ = true;
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return;
      mousePosition_ = glm::vec2(event.button.x, event.button.y);
      mousePresent_ = true;
      const int code = KeyCodeFromSdlMouseButton(event.button.button);
      event.type == SDL_MOUSEBUTTONDOWN ? PressKey(code) : ReleaseKey(code);
      return;
    }
    case SDL_MOUSEWHEEL:
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
      mouseWheel_ += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const int id = static_cast<int>(event.tfinger.fingerId);
      // SDL gives finger positions as fractions of the window: 0.5 on a width of 1920 becomes 960.
      const glm::vec2 position(event.tfinger.x * screenSize_.x, event.tfinger.y * screenSize_.y);
      if (event.type == SDL_FINGERDOWN) TouchDown(id, position);
      else if (event.type == SDL_FINGERMOTION) TouchMove(id, position);
      else TouchUp(id);
      return;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // For this event, which is a device index; the later controller events carry the instance
      // id, so that is what the slot stores.
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (!controller) return;
      const int instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      for (int i = 0; i < kJoysticks; ++i) {
        if (joystickIds_[i] != -1) continue;
        joystickIds_[i] = instance;
        controllers_[i] = controller;
        return;
      }
      SDL_GameControllerClose(controller);  // more controllers than the numbering has joysticks
      return;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      const int slot = JoystickSlot(event.cdevice.which);
      if (slot == 0) return;
      // Buttons held when the pad is unplugged are released here. Joystick 0 stands for the pads
      // together, so its code is let go once no other pad holds that button; the pad's own code
      // must be released first or the scan would find it.
      for (int b = 0; b < kJoystickButtons; ++b) {
        ReleaseKey(JoystickButtonCode(slot, b));
        bool other = false;
        for (int j = 1; j <= kJoysticks; ++j) other = other || held_[JoystickButtonCode(j, b)];
        if (!other) ReleaseKey(JoystickButtonCode(0, b));
      }
      gamepadAxes_[slot - 1].fill(0.0f);
      SDL_GameControllerClose(static_cast<SDL_GameController*>(controllers_[slot - 1]));
      controllers_[slot - 1] = nullptr;
      joystickIds_[slot - 1] = -1;
      return;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const int slot = JoystickSlot(event.cbutton.which);
      const int b = JoystickButtonFromSdl(event.cbutton.button);
      if (slot == 0 || b < 0) return;
      if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        PressKey(JoystickButtonCode(slot, b));
        // Ignored if another pad already holds this button, so the shared code goes down once.
        PressKey(JoystickButtonCode(0, b));
      } else {
        ReleaseKey(JoystickButtonCode(slot, b));
        bool other = false;
        for (int j = 1; j <= kJoysticks; ++j) other = other || held_[JoystickButtonCode(j, b)];
        if (!other) ReleaseKey(JoystickButtonCode(0, b));
      }
      return;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const int slot = JoystickSlot(event.caxis.which);
      if (slot == 0 || event.caxis.axis >= static_cast<int>(GamepadAxis::Count)) return;
      // The lowest raw value, -32768, divides to slightly below -1, hence the clamp.
      float value = std::clamp(event.caxis.value / 32767.0f, -1.0f, 1.0f);
      // SDL's stick y grows downward; the game reads up as positive.
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY || event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY)
        value = -value;
      // SDL's axis number is the index, so GamepadAxis must keep SDL's order.
      gamepadAxes_[slot - 1][event.caxis.axis] = value;
      return;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys released while another window has focus never arrive: let go of all of them.
        for (int code = 1; code <= kMaxKeyCode; ++code) ReleaseKey(code);
      } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        screenSize_ = glm::ivec2(event.window.data1, event.window.data2);
      }
      return;
    default:
      return;
  }
}

}  // namespace rr
