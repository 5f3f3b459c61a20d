#pragma once
// Named inputs ("Submit", "Horizontal", "Mouse X", ...) as authored in content/input/axes.json.
// Every named input is an axis from -1 to 1 made of positive and negative keys, a game-controller
// axis or mouse movement; its buttons query answers for its keys.
#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

namespace rr {

/// The game-controller axes; sticks read right and up as positive, triggers 0 to 1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
/// Mouse movement axes: pixels of movement this frame (Y up), or wheel steps.
enum class MouseAxis { None, X, Y, Wheel };

/// One named input.
struct NamedInputConfig {
  std::string name;                 ///< name the game asks for, e.g. "Horizontal"
  std::vector<int> positive;        ///< key codes that push toward +1 (and count as the button)
  std::vector<int> negative;        ///< key codes that push toward -1 (and count as the button)
  std::optional<GamepadAxis> gamepadAxis;  ///< controller axis that feeds the value, if any
  MouseAxis mouseAxis = MouseAxis::None;   ///< mouse movement that feeds the value, if any
  /// With keys: units per second toward the target (0: at once). Without keys: multiplies the
  /// mouse or controller value.
  float sensitivity = 0.0f;
  float gravity = 0.0f;             ///< keys: units per second back to 0 when released (0: at once)
  float deadZone = 0.1f;            ///< controller values nearer 0 than this read 0
  bool snap = true;                 ///< keys: pressing the opposite way starts from 0
  bool invert = false;              ///< flips the sign of the value
};

/// Where a touch driving button sits: a point of the screen (0..1 from the top-left) plus an
/// offset and size in reference pixels, scaled by screen height / reference height.
struct TouchButtonLayout {
  glm::vec2 anchor{0.0f};           ///< 0..1 of the screen, from the top-left
  glm::vec2 offset{0.0f};           ///< reference pixels from the anchor to the button's top-left
  glm::vec2 size{120.0f};           ///< reference pixels
  std::string label;                ///< text drawn on the button
};

/// The on-screen driving controls of touch screens.
struct TouchDrivingConfig {
  float referenceHeight = 720.0f;   ///< screen height at which the layout has its authored size
  TouchButtonLayout steerLeft;      ///< held: steer left
  TouchButtonLayout steerRight;     ///< held: steer right
  TouchButtonLayout brake;          ///< held: brake (and reverse)
  TouchButtonLayout throttle;       ///< held: throttle
  glm::vec4 color{1.0f, 1.0f, 1.0f, 0.25f};         ///< idle button colour
  glm::vec4 pressedColor{1.0f, 1.0f, 1.0f, 0.55f};  ///< colour while touched
};

/// Everything content/input/axes.json holds.
struct InputConfig {
  std::vector<NamedInputConfig> inputs;  ///< named inputs, looked up by name
  TouchDrivingConfig touchDriving;       ///< on-screen driving controls

  /// Parses the file's text; on failure sets `error` to one line naming `fileName`, the JSON
  /// pointer and what was expected.
  static std::optional<InputConfig> Parse(const std::string& text, const std::string& fileName,
                                          std::string* error);
  /// Reads and parses a file; on failure writes that one error line to the log.
  static std::optional<InputConfig> LoadFile(const std::string& path);
};

}  // namespace rr
