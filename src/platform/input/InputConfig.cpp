/*
 * Reads the named inputs and the touch driving layout from JSON text and checks them strictly.
 * Parse walks the document from the top, and each Read function checks one value and is handed the
 * JSON pointer that leads to it. The first bad value throws a ConfigError through Fail, which
 * Parse catches and turns into one line of text, so a caller gets a complete configuration or
 * none. LoadFile adds the reading of the file and the reporting of the error.
 */
#include "platform/input/InputConfig.h"

#include "platform/content/ContentErrors.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextFile.h"
#include "platform/input/KeyCode.h"

#include "platform/engine/Json.h"


namespace rr {
namespace {

using nlohmann::json;

constexpr int kFormatVersion = 1;

// Thrown inside the parser only; Parse turns it into the one error line.
struct ConfigError {
  // Path to the bad value, such as /inputs/2/name.
  std::string pointer;
  // Worded to follow "expected" in the error line, as in "a number".
  std::string expected;
};

// Never returns, so the readers can end with it and need no value to return. An empty pointer is
// the document itself and is shown as "/".
[[noreturn]] void Fail(const std::string& pointer, const std::string& expected) {
  throw ConfigError{pointer.empty() ? "/" : pointer, expected};
}

// Makes sure the value is an object before a reader looks up its fields, and refuses unknown
// names, so that a misspelt "gravty" is an error at /inputs/0/gravty and not a silent default. A
// field added to a reader must be added to its list here too.
void CheckFields(const json& object, const std::string& pointer,
                 std::initializer_list<const char*> known) {
  if (!object.is_object()) Fail(pointer, "an object");
  for (const auto& [key, value] : object.items()) {
    bool found = false;
    for (const char* k : known) found = found || key == k;
    if (!found) {
      std::string list;
      for (const char* k : known) list += std::string(list.empty() ? "" : ", ") + "\"" + k + "\"";
      Fail(pointer + "/" + key, "no field \"" + key + "\" here; known fields are " + list);
    }
  }
}

// The type is checked before get, here and in the readers below, because get throws the JSON
// library's own exception on a wrong type and the part of Parse that runs the readers catches only
// ConfigError. Whole numbers pass as well as fractions.
float ReadNumber(const json& value, const std::string& pointer) {
  if (!value.is_number()) Fail(pointer, "a number");
  return value.get<float>();
}

bool ReadBool(const json& value, const std::string& pointer) {
  if (!value.is_boolean()) Fail(pointer, "true or false");
  return value.get<bool>();
}

std::string ReadString(const json& value, const std::string& pointer) {
  if (!value.is_string()) Fail(pointer, "a string");
  return value.get<std::string>();
}

glm::vec2 ReadVec2(const json& value, const std::string& pointer) {
  if (!value.is_array() || value.size() != 2) Fail(pointer, "an array of 2 numbers");
  return {ReadNumber(value[0], pointer + "/0"), ReadNumber(value[1], pointer + "/1")};
}

// All four numbers must be given; alpha has no default once a colour is written.
glm::vec4 ReadColor(const json& value, const std::string& pointer) {
  if (!value.is_array() || value.size() != 4) Fail(pointer, "an array of 4 numbers (RGBA 0..1)");
  glm::vec4 c;
  for (int i = 0; i < 4; ++i) c[i] = ReadNumber(value[i], pointer + "/" + std::to_string(i));
  return c;
}

// Takes labels and plain codes mixed in one array, so ["Space", 32] gives 32 twice; order and
// duplicates are kept. An empty array is valid and means no keys. One bad entry fails the whole
// file, with its index in the pointer.
std::vector<int> ReadKeys(const json& value, const std::string& pointer) {
  if (!value.is_array()) Fail(pointer, "an array of key labels");
  std::vector<int> codes;
  for (size_t i = 0; i < value.size(); ++i) {
    const std::string p = pointer + "/" + std::to_string(i);
    std::optional<int> code;
    if (value[i].is_string()) code = KeyCodeFromLabel(value[i].get<std::string>());
    else if (value[i].is_number_integer() && value[i].get<int>() >= 0 &&
             value[i].get<int>() <= kMaxKeyCode)
      code = value[i].get<int>();
    if (!code) Fail(p, "a key label such as \"Space\", \"A\" or \"JoystickButton0\", or a code 0 to 509");
    codes.push_back(*code);
  }
  return codes;
}

GamepadAxis ReadGamepadAxis(const json& value, const std::string& pointer) {
  // The index of a name is cast to GamepadAxis, so the names must stand in the order of the enum.
  // The loop runs to Count: an axis added there needs a name here, or the loop reads past the end.
  static const char* const kNames[] = {"LeftX",  "LeftY",       "RightX",
                                       "RightY", "LeftTrigger", "RightTrigger"};
  if (value.is_string())
    for (int i = 0; i < static_cast<int>(GamepadAxis::Count); ++i)
      if (value.get<std::string>() == kNames[i]) return static_cast<GamepadAxis>(i);
  Fail(pointer, "one of \"LeftX\", \"LeftY\", \"RightX\", \"RightY\", \"LeftTrigger\", \"RightTrigger\"");
}

// A value that is not a string equals none of these and ends in Fail. "None" is not accepted;
// leaving the field out gives that.
MouseAxis ReadMouseAxis(const json& value, const std::string& pointer) {
  if (value == "X") return MouseAxis::X;
  if (value == "Y") return MouseAxis::Y;
  if (value == "Wheel") return MouseAxis::Wheel;
  Fail(pointer, "one of \"X\", \"Y\", \"Wheel\"");
}

// Only the name is required; a field left out keeps the default of NamedInputConfig, except
// sensitivity and gravity, which are worked out here. The value is const, so a field must be known
// to exist before it is indexed.
NamedInputConfig ReadInput(const json& value, const std::string& pointer) {
  CheckFields(value, pointer, {"name", "positive", "negative", "gamepadAxis", "mouseAxis",
                               "sensitivity", "gravity", "deadZone", "snap", "invert"});
  NamedInputConfig input;
  if (!value.contains("name")) Fail(pointer + "/name", "a name for the input");
  input.name = ReadString(value["name"], pointer + "/name");
  if (input.name.empty()) Fail(pointer + "/name", "a name that is not empty");
  if (value.contains("positive")) input.positive = ReadKeys(value["positive"], pointer + "/positive");
  if (value.contains("negative")) input.negative = ReadKeys(value["negative"], pointer + "/negative");
  if (value.contains("gamepadAxis"))
    input.gamepadAxis = ReadGamepadAxis(value["gamepadAxis"], pointer + "/gamepadAxis");
  if (value.contains("mouseAxis")) input.mouseAxis = ReadMouseAxis(value["mouseAxis"], pointer + "/mouseAxis");
  // Mouse and controller values are scaled by the sensitivity; a missing one leaves them as read.
  input.sensitivity = input.positive.empty() && input.negative.empty() ? 1.0f : 0.0f;
  if (value.contains("sensitivity")) input.sensitivity = ReadNumber(value["sensitivity"], pointer + "/sensitivity");
  // Has to follow the sensitivity, which it falls back on: keys with sensitivity 3 and no gravity
  // move toward the target and back to 0 at 3 units per second. With neither field, an input with
  // keys gets 0 for both and one without keys gets 1.
  input.gravity = value.contains("gravity") ? ReadNumber(value["gravity"], pointer + "/gravity")
                                            : input.sensitivity;
  if (value.contains("deadZone")) input.deadZone = ReadNumber(value["deadZone"], pointer + "/deadZone");
  if (value.contains("snap")) input.snap = ReadBool(value["snap"], pointer + "/snap");
  if (value.contains("invert")) input.invert = ReadBool(value["invert"], pointer + "/invert");
  // Checked once the defaults are in, so the final values are what counts. The pointer names the
  // whole input, since any of the three may be at fault.
  if (input.sensitivity < 0 || input.gravity < 0 || input.deadZone < 0 || input.deadZone >= 1)
    Fail(pointer, "sensitivity and gravity of 0 or more, and a dead zone from 0 to below 1");
  return input;
}

// Every field is optional: a button with only a label is 120 by 120 reference pixels at the
// top-left corner.
TouchButtonLayout ReadTouchButton(const json& value, const std::string& pointer) {
  CheckFields(value, pointer, {"anchor", "offset", "size", "label"});
  TouchButtonLayout b;
  if (value.contains("anchor")) b.anchor = ReadVec2(value["anchor"], pointer + "/anchor");
  if (value.contains("offset")) b.offset = ReadVec2(value["offset"], pointer + "/offset");
  if (value.contains("size")) b.size = ReadVec2(value["size"], pointer + "/size");
  if (value.contains("label")) b.label = ReadString(value["label"], pointer + "/label");
  return b;
}

TouchDrivingConfig ReadTouchDriving(const json& value, const std::string& pointer) {
  CheckFields(value, pointer, {"referenceHeight", "steerLeft", "steerRight", "brake", "throttle",
                               "color", "pressedColor"});
  TouchDrivingConfig t;
  if (value.contains("referenceHeight")) t.referenceHeight = ReadNumber(value["referenceHeight"], pointer + "/referenceHeight");
  // The layout is scaled by screen height / reference height, so 0 would divide by zero. At 720, a
  // screen 1440 high doubles a 120 pixel button to 240.
  if (t.referenceHeight <= 0) Fail(pointer + "/referenceHeight", "a height above 0");
  if (value.contains("steerLeft")) t.steerLeft = ReadTouchButton(value["steerLeft"], pointer + "/steerLeft");
  if (value.contains("steerRight")) t.steerRight = ReadTouchButton(value["steerRight"], pointer + "/steerRight");
  if (value.contains("brake")) t.brake = ReadTouchButton(value["brake"], pointer + "/brake");
  if (value.contains("throttle")) t.throttle = ReadTouchButton(value["throttle"], pointer + "/throttle");
  if (value.contains("color")) t.color = ReadColor(value["color"], pointer + "/color");
  if (value.contains("pressedColor")) t.pressedColor = ReadColor(value["pressedColor"], pointer + "/pressedColor");
  return t;
}

}  // namespace

// Works in two stages with separate catches: syntax errors carry a byte position, errors of
// content a JSON pointer. The error text may be null if the caller wants only the result.
std::optional<InputConfig> InputConfig::Parse(const std::string& text, const std::string& fileName,
                                              std::string* error) {
  json root;
  try {
    root = json::parse(text);
  } catch (const json::parse_error& e) {
    if (error) *error = fileName + ": JSON syntax error at byte " + std::to_string(e.byte) + ": expected valid JSON";
    return std::nullopt;
  } catch (const json::exception&) {
    // A number too large for a double is out_of_range, not a syntax error.
    if (error) *error = fileName + ": a number is out of range; expected valid JSON with finite numbers";
    return std::nullopt;
  }
  try {
    CheckFields(root, "", {"format", "inputs", "touchDriving"});
    // The version is checked before any input is read. Asking contains first matters, because
    // indexing this non-const root with a missing name would add a null field.
    if (!root.contains("format") || root["format"] != kFormatVersion)
      Fail("/format", "the format version " + std::to_string(kFormatVersion));
    InputConfig config;
    if (!root.contains("inputs") || !root["inputs"].is_array()) Fail("/inputs", "an array of named inputs");
    for (size_t i = 0; i < root["inputs"].size(); ++i) {
      const std::string pointer = "/inputs/" + std::to_string(i);
      NamedInputConfig input = ReadInput(root["inputs"][i], pointer);
      // Inputs are looked up by name, so a second one of the same name is refused, with the
      // pointer at the later one. Case counts: "Jump" and "jump" are two names.
      for (const NamedInputConfig& earlier : config.inputs)
        if (earlier.name == input.name) Fail(pointer + "/name", "a name not used before (\"" + input.name + "\" is)");
      config.inputs.push_back(std::move(input));
    }
    if (root.contains("touchDriving")) config.touchDriving = ReadTouchDriving(root["touchDriving"], "/touchDriving");
    return config;
  } catch (const ConfigError& e) {
    if (error) *error = fileName + ": " + e.pointer + ": expected " + e.expected;
    return std::nullopt;
  }
}

// Reports either failure itself, so a caller that gets nothing back need not log it again.
std::optional<InputConfig> InputConfig::LoadFile(const std::string& path) {
  std::string error;
  std::optional<std::string> text = ReadTextFile(path, &error);
  if (!text) {
    ContentErrors::Report(error + " (the input configuration; expected a readable file)");
    return std::nullopt;
  }
  std::optional<InputConfig> config = Parse(*text, path, &error);
  if (!config) ContentErrors::Report(error);
  return config;
}

}  // namespace rr
