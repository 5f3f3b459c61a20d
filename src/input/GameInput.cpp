/*
 * Keeps a static handle to the newest instance, loads the actions' keys from a text file and
 * answers key queries by turning an action name into a code and asking the Input about it. The
 * codes themselves live in the InputComponents, so loading, saving and restoring defaults are
 * loops over that list, and a new binding counts from the next query on. A load collects its
 * problems in a LoadReport and logs them as one message at the end.
 */
#include "input/GameInput.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>

#include "input/InputComponent.h"
#include "platform/content/ContentErrors.h"
#include "platform/content/ResourceName.h"
#include "platform/engine/FieldTraits.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/TextFile.h"
#include "platform/input/Input.h"
#include "platform/prefs/DataDirectory.h"

namespace rr {
namespace {

Handle<GameInput>& Current() {
  // Held as a handle and not as a raw pointer, so that Key() gives null once the component is
  // gone. The local static is built on first use, which avoids any dependence on the order of
  // static initialisation.
  static Handle<GameInput> current;
  return current;
}

// std::isspace is undefined for negative values other than EOF, which a plain char can hold for
// bytes above 127, hence the cast.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// A decimal integer with white space around it and an optional sign; anything else (letters, an
// empty piece, a number beyond 32 bits) is no number.
std::optional<int> ParseDecimal(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  bool negative = false;
  // std::from_chars takes a minus sign but no plus, so the sign is removed by hand and a digit is
  // required next: "+65" gives 65, while "--5" and "+-5" are refused.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // An end short of the text means trailing characters, as in "65x"; an error here means a number
  // too large for 64 bits.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (negative) value = -value;
  // Checked after the sign is applied and still in 64 bits, so -2147483648 passes and 2147483648
  // does not.
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int>(value);
}

// What a load skipped or read as no key, for its one report line.
struct LoadReport {
  int skippedLines = 0;
  // Line numbers start at 1; this one means something only while skippedLines is above 0.
  int firstSkippedLine = 0;
  int unreadableValues = 0;
  int firstUnreadableLine = 0;
  bool truncated = false;

  std::string Text(const std::string& path) const {
    std::string text;
    auto add = [&](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
    if (skippedLines > 0)
      add("skipped " + std::to_string(skippedLines) + (skippedLines == 1 ? " line" : " lines") +
          " that name no action (first: line " + std::to_string(firstSkippedLine) + ")");
    if (unreadableValues > 0)
      add(std::to_string(unreadableValues) + (unreadableValues == 1 ? " key is" : " keys are") +
          " not a number and bound to None (first: line " + std::to_string(firstUnreadableLine) + ")");
    if (truncated) add("read only its first " + std::to_string(GameInput::kMaxFileBytes) + " bytes");
    // An empty result tells the caller that there is nothing to log.
    if (text.empty()) return text;
    return "Key bindings " + path + ": " + text + ". Rebind the keys in Options > Controls and Save to rewrite it.";
  }
};

}  // namespace

void GameInput::Describe(TypeBuilder<GameInput>& t) {
  t.Field("fileName", &GameInput::fileName)
      .Field("_input", &GameInput::_input)
      .Operation("LoadSettings", &GameInput::LoadSettings)
      .Operation("SaveSettings", &GameInput::SaveSettings)
      .Operation("DefaultSettings", &GameInput::DefaultSettings)
      .Operation("ButtonSave", &GameInput::ButtonSave)
      .Operation("ButtonDefault", &GameInput::ButtonDefault);
}
RR_REGISTER(GameInput)

GameInput* GameInput::Key() { return Current().Get(); }

void GameInput::Created() { Current() = this; }

void GameInput::FirstFrame() {
  if (GameInput* current = Key()) current->LoadSettings();
}

int GameInput::KeyCodeOf(std::string_view name) const {
  for (const Handle<InputComponent>& action : _input)
    if (const InputComponent* a = action.Get(); a && a->defaultKeyName() == name) return a->keyCode();
  return 0;
}

// In these three queries an unknown name and an action without a key both reach the Input as code
// 0.
bool GameInput::GetKey(std::string_view name) const { return Input::Main().GetKey(KeyCodeOf(name)); }
bool GameInput::GetKeyDown(std::string_view name) const { return Input::Main().GetKeyDown(KeyCodeOf(name)); }
bool GameInput::GetKeyUp(std::string_view name) const { return Input::Main().GetKeyUp(KeyCodeOf(name)); }

// Loading and saving both take their path from here, so a refused name sends both to the same
// fallback file.
std::string GameInput::FilePath() const {
  // An authored name must not reach outside the data directory.
  if (!IsResourceName(fileName)) {
    ContentErrors::Report(TextForm() + ": " + ResourceNameError("Key-binding file", fileName) +
                          "; using \"input.settings\"");
    return DataDirectory::Current() + "/input.settings";
  }
  return DataDirectory::Current() + "/" + fileName;
}

bool GameInput::RebindingShown() const {
  return std::any_of(_input.begin(), _input.end(), [](const Handle<InputComponent>& action) {
    const InputComponent* a = action.Get();
    return a && (a->Waiting() || a->GetNode().ActiveInHierarchy());
  });
}

std::string GameInput::TextForm() const { return GetNode().Name() + " (GameInput)"; }

void GameInput::DefaultSettings() {
  for (const Handle<InputComponent>& action : _input) {
    if (InputComponent* a = action.Get()) {
      // Setting the code leaves the label alone, so ShowKey has to follow or the button would keep
      // showing the old key.
      a->keyCode(a->defaultKeyCode());
      a->ShowKey(a->keyCode());
    }
  }
}

void GameInput::LoadSettings() {
  const std::string path = FilePath();
  if (!PathExists(path)) {
    DefaultSettings();
    return;
  }
  LoadReport report;
  std::optional<std::string> text = ReadTextFileStart(path, kMaxFileBytes, &report.truncated);
  if (!text) {
    // Left as it is (it may come back readable); the game plays on the default keys meanwhile.
    Log::Error("Key bindings " + path + " cannot be read; playing with the default keys.");
    DefaultSettings();
    return;
  }
  std::string_view rest(*text);
  if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);  // a byte-order mark some editors write
  int lineNumber = 0;
  while (!rest.empty()) {
    // On a last line without a line break this is npos: the line then takes all that remains, and
    // rest becomes empty, which ends the loop.
    const std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // Counted before empty lines are skipped, so a reported number matches the line as a text
    // editor counts it.
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    const std::size_t firstEquals = line.find('=');
    const std::string_view name = line.substr(0, firstEquals);
    // A line without "=" names an action but gives it no key: skipped, like a line naming none.
    bool matched = false;
    if (firstEquals != std::string_view::npos) {
      std::string_view value = line.substr(firstEquals + 1);
      // For "Forward=119=x" the name is "Forward" and the value "119"; without a second "=" the
      // value stays whole.
      value = value.substr(0, value.find('='));
      const std::optional<int> code = ParseDecimal(value);
      for (const Handle<InputComponent>& action : _input) {
        InputComponent* a = action.Get();
        // The loop goes on after a match, so every action with this name gets the key, whereas
        // KeyCodeOf reads only the first of them.
        if (!a || a->defaultKeyName() != name) continue;
        matched = true;
        a->keyCode(code.value_or(0));
        a->ShowKey(a->keyCode());
      }
      // The count is tested before it is raised, so only the first such line is remembered. A bad
      // value counts here only under a known name; under an unknown one the line counts as
      // skipped, so no line is in both counts.
      if (matched && !code && report.unreadableValues++ == 0) report.firstUnreadableLine = lineNumber;
    }
    if (!matched && report.skippedLines++ == 0) report.firstSkippedLine = lineNumber;
  }
  if (const std::string problems = report.Text(path); !problems.empty()) Log::Error(problems);
}

void GameInput::SaveSettings() {
  // The whole text is put together first and written in a single call; null handles in the list
  // leave no line.
  std::string text;
  for (const Handle<InputComponent>& action : _input)
    if (const InputComponent* a = action.Get())
      text += a->defaultKeyName() + "=" + std::to_string(a->keyCode()) + "\n";
  const std::string path = FilePath();
  std::string error;
  if (!WriteTextFileReplacing(path, text, &error)) {
    Log::Error("Key bindings not saved, the old file is kept: " + error);
    return;
  }
  Log::Info(TextForm() + " Save ...: " + path);
}

}  // namespace rr
