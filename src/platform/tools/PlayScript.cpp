/*
 * Turns the text of a play script into a flat list of steps, line by line. Tokenize splits a line
 * into words and LineParser checks them and appends steps, each a copy of a base step that carries
 * the line's number and text. The parser's methods return an error text, empty on success;
 * PlayScript::Parse stops at the first one and adds the script's name and line number.
 * GamepadAxisName and ExactFloat serve the opposite direction, writing values as script text.
 */
#include "platform/tools/PlayScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/engine/TextFile.h"
#include "platform/input/KeyCode.h"

namespace rr {
namespace {

// Indexed by the value of GamepadAxis, so the order must match the enum; used for reading and for
// writing.
constexpr const char* kAxisNames[] = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

struct Token {
  std::string text;
  // Set if some part of the word was in quotes, so a quoted "until" can be told from the keyword.
  bool quoted = false;
};

// Splits a line into words; a quoted part ("two words", label:"Play again") belongs to its word
// whatever it holds; in it \" is a quote, \\ a backslash and \n a line break (label:"Play\nWave 1").
// A # outside quotes ends the line.
bool Tokenize(const std::string& line, std::vector<Token>& out, std::string& error) {
  size_t i = 0;
  auto blank = [&](size_t k) { return line[k] == ' ' || line[k] == '\t' || line[k] == '\r'; };
  while (i < line.size()) {
    if (blank(i)) {
      ++i;
      continue;
    }
    // Tested only where a word would start; a # inside a word, as in a#1, is an ordinary
    // character.
    if (line[i] == '#') break;
    Token t;
    while (i < line.size() && !blank(i)) {
      if (line[i] != '"') {
        t.text += line[i++];
        continue;
      }
      // Set even for an empty pair of quotes, which still makes a word with empty text and so
      // counts as an argument.
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        // A backslash before another character stays in the text as it is.
        if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) d = line[i++];
        else if (d == '\\' && i < line.size() && line[i] == 'n') d = '\n', ++i;  // a label's line break
        t.text += d;
      }
      if (!closed) {
        error = "a quoted text is not closed; end it with \"";
        return false;
      }
    }
    out.push_back(std::move(t));
  }
  return true;
}

// The whole word must be a finite number: "2.5x", "inf" and "nan" fail. from_chars ignores the
// locale, so the decimal sign is a point everywhere, and it accepts no leading plus.
bool ParseFloat(const std::string& s, float& out) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc() && r.ptr == end && std::isfinite(out);
}

// A number too large for long fails through the error code instead of wrapping.
bool ParseLong(const std::string& s, long& out) {
  const char* end = s.data() + s.size();
  auto r = std::from_chars(s.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Parses one line's words into steps; returns an error text or "".
class LineParser {
 public:
  // The words, the inputs and the step list are kept by reference and must outlive the parser.
  LineParser(const std::vector<Token>& words, const InputConfig& inputs, PlayStep base, std::vector<PlayStep>& out)
      : w(words), inputs(inputs), base(std::move(base)), out(out) {}

  std::string Parse() {
    // Needs at least one word; PlayScript::Parse skips lines without words. A line that fails may
    // already have appended steps, which does not matter because the caller then drops the whole
    // script.
    const std::string& verb = w[0].text;
    if (w[0].quoted) return "a line starts with a step name, not a quoted text";
    if (verb == "press" || verb == "release") {
      int code = 0;
      if (auto e = Args(1, 1, "KEY"); !e.empty()) return e;
      if (auto e = Key(w[1], code); !e.empty()) return e;
      Add(verb == "press" ? PlayStep::Kind::Press : PlayStep::Kind::Release).code = code;
      return "";
    }
    if (verb == "hold") {
      int code = 0;
      long frames = 0;
      if (auto e = Args(2, 2, "KEY FRAMES"); !e.empty()) return e;
      if (auto e = Key(w[1], code); !e.empty()) return e;
      if (!ParseLong(w[2].text, frames) || frames < 1) return "expected a whole number of frames >= 1, not '" + w[2].text + "'";
      // One line becomes three steps: "hold Space 10" is a press, a wait of 10 frames and a
      // release, all with the same source line.
      Add(PlayStep::Kind::Press).code = code;
      Add(PlayStep::Kind::WaitFrames).frames = frames;
      Add(PlayStep::Kind::Release).code = code;
      return "";
    }
    if (verb == "drive") {
      float throttle = 0, brake = 0, steer = 0;
      if (auto e = Args(3, 3, "THROTTLE BRAKE STEER"); !e.empty()) return e;
      if (auto e = Number(w[1], 0.0f, 1.0f, "throttle", throttle); !e.empty()) return e;
      if (auto e = Number(w[2], 0.0f, 1.0f, "brake", brake); !e.empty()) return e;
      if (auto e = Number(w[3], -1.0f, 1.0f, "steer", steer); !e.empty()) return e;
      // The three values were checked above, and they go to the first joystick: throttle on the
      // right trigger, brake on the left one, steering on the left stick.
      AddAxis(GamepadAxis::RightTrigger, throttle, 1);
      AddAxis(GamepadAxis::LeftTrigger, brake, 1);
      AddAxis(GamepadAxis::LeftX, steer, 1);
      return "";
    }
    if (verb == "axis") {
      if (auto e = Args(2, 3, "AXIS VALUE [JOYSTICK]"); !e.empty()) return e;
      int axis = -1;
      for (int i = 0; i < static_cast<int>(GamepadAxis::Count); ++i)
        if (w[1].text == kAxisNames[i]) axis = i;
      if (axis < 0) return "unknown axis '" + w[1].text + "'; expected LeftX, LeftY, RightX, RightY, LeftTrigger or RightTrigger";
      float value = 0;
      if (auto e = Number(w[2], -1.0f, 1.0f, "axis value", value); !e.empty()) return e;
      long joystick = 1;
      // Without a fourth word the first joystick is used, since the size test stops the rest from
      // running.
      if (w.size() > 3 && (!ParseLong(w[3].text, joystick) || joystick < 1 || joystick > kJoysticks))
        return "expected a joystick number 1..8, not '" + w[3].text + "'";
      AddAxis(static_cast<GamepadAxis>(axis), value, static_cast<int>(joystick));
      return "";
    }
    if (verb == "pointer") {
      if (auto e = Args(2, 2, "X Y"); !e.empty()) return e;
      PlayStep& s = Add(PlayStep::Kind::Pointer);
      return Position(1, s);
    }
    if (verb == "scroll") {
      if (auto e = Args(1, 1, "STEPS"); !e.empty()) return e;
      PlayStep& s = Add(PlayStep::Kind::Scroll);
      return Number(w[1], -1e6f, 1e6f, "wheel steps", s.x);
    }
    if (verb == "touch") return Touch();
    if (verb == "click" || verb == "tap") {
      if (auto e = Args(1, 1, "TARGET"); !e.empty()) return e;
      return Target(w[1], Add(verb == "click" ? PlayStep::Kind::Click : PlayStep::Kind::Tap));
    }
    if (verb == "slider") {
      if (auto e = Args(2, 2, "TARGET VALUE"); !e.empty()) return e;
      PlayStep& s = Add(PlayStep::Kind::Slider);
      if (auto e = Target(w[1], s); !e.empty()) return e;
      // Any finite number passes here, because the control's range is not known while parsing.
      if (!ParseFloat(w[2].text, s.x)) return "expected a number for the slider value, not '" + w[2].text + "'";
      return "";
    }
    if (verb == "wait") return Wait();
    if (verb == "expect") {
      if (auto e = Args(1, 1, "TEXT"); !e.empty()) return e;
      Add(PlayStep::Kind::Expect).text = w[1].text;
      return "";
    }
    if (verb == "dump" || verb == "screenshot") {
      if (auto e = Args(1, 1, "FILE"); !e.empty()) return e;
      Add(verb == "dump" ? PlayStep::Kind::Dump : PlayStep::Kind::Screenshot).text = w[1].text;
      return "";
    }
    if (verb == "quit" || verb == "background") {
      if (auto e = Args(0, 0, ""); !e.empty()) return e;
      Add(verb == "quit" ? PlayStep::Kind::Quit : PlayStep::Kind::Background);
      return "";
    }
    return "unknown step '" + verb +
           "'; expected press, release, hold, drive, axis, pointer, scroll, touch, click, tap, slider, wait, "
           "expect, dump, screenshot, background or quit";
  }

 private:
  // The reference returned is valid only until the next Add, which may move the list's storage.
  PlayStep& Add(PlayStep::Kind kind) {
    out.push_back(base);
    out.back().kind = kind;
    return out.back();
  }

  void AddAxis(GamepadAxis axis, float value, int joystick) {
    PlayStep& s = Add(PlayStep::Kind::Axis);
    s.axis = axis;
    s.x = value;
    s.joystick = joystick;
  }

  // Counts the words after the step name. "expect hello world" has 2 where 1 is allowed, so it
  // gets the hint about quotes, the likely cause for steps that take a text.
  std::string Args(size_t min, size_t max, const std::string& form) const {
    size_t n = w.size() - 1;
    if (n >= min && n <= max) return "";
    std::string expected = "expected: " + w[0].text + (form.empty() ? "" : " " + form);
    if (n > max && (w[0].text == "expect" || w[0].text == "wait"))
      return "too many words; put a text with spaces in double quotes (" + expected + ")";
    return (n < min ? "too few words; " : "too many words; ") + expected;
  }

  std::string Number(const Token& t, float lo, float hi, const char* what, float& v) const {
    if (!ParseFloat(t.text, v)) return std::string("expected a number for the ") + what + ", not '" + t.text + "'";
    // Two comparisons are enough because ParseFloat already refused NaN, which would pass both.
    if (v < lo || v > hi) {
      std::ostringstream s;
      s << "the " << what << " " << t.text << " is out of range; expected " << lo << " to " << hi;
      return s.str();
    }
    return "";
  }

  std::string Position(size_t first, PlayStep& s) const {
    if (!ParseFloat(w[first].text, s.x) || !ParseFloat(w[first + 1].text, s.y))
      return "expected a position X Y in window pixels, not '" + w[first].text + " " + w[first + 1].text + "'";
    return "";
  }

  // Key labels are tried before named inputs, so a named input called like a key cannot be
  // reached. The first input with a matching name decides: its first positive key, else its first
  // negative one, else an error.
  std::string Key(const Token& t, int& code) const {
    if (auto c = KeyCodeFromLabel(t.text)) {
      code = *c;
      if (code == 0) return "key code 0 (None) cannot be pressed; expected a key";
      return "";
    }
    for (const NamedInputConfig& input : inputs.inputs) {
      if (input.name != t.text) continue;
      if (!input.positive.empty()) code = input.positive.front();
      else if (!input.negative.empty()) code = input.negative.front();
      else return "named input '" + t.text + "' has no key to press; use drive or axis for controller axes";
      return "";
    }
    return "unknown key or named input '" + t.text +
           "'; expected a key code label (Space, A, UpArrow, Mouse0, Joystick1Button0), a code 0..509 or a "
           "named input of input/axes.json";
  }

  // label:"Play again" sets byLabel and the text "Play again"; without the prefix the text is a
  // node path. Only the text counts, so quotes around the whole word, prefix included, mean the
  // same.
  static std::string Target(const Token& t, PlayStep& s) {
    if (t.text.rfind("label:", 0) == 0) {
      s.byLabel = true;
      s.text = t.text.substr(6);
    } else {
      s.text = t.text;
    }
    if (s.text.empty()) return "expected a node path or label:\"Text\" naming a UI control";
    return "";
  }

  // "5", "2.5s": frames or seconds; false if neither.
  static bool Duration(const std::string& text, long& frames, double& seconds, bool& inSeconds) {
    // The trailing s decides the unit: "2.5s" sets seconds to 2.5 and leaves frames alone, "5"
    // sets frames to 5. A lone "s" fails because no number is left, and zero is accepted in both
    // units.
    inSeconds = !text.empty() && text.back() == 's';
    if (inSeconds) {
      float s = 0;
      if (!ParseFloat(text.substr(0, text.size() - 1), s) || s < 0) return false;
      seconds = s;
      return true;
    }
    return ParseLong(text, frames) && frames >= 0;
  }

  std::string Wait() {
    // Only an unquoted until starts a wait for a log line.
    if (w.size() >= 2 && w[1].text == "until" && !w[1].quoted) {
      if (auto e = Args(2, 3, "until TEXT [FRAMES | SECONDSs]"); !e.empty()) return e;
      PlayStep& s = Add(PlayStep::Kind::WaitLog);
      s.text = w[2].text;
      if (s.text.empty()) return "expected a text to wait for";
      s.frames = PlayScript::kDefaultWaitFrames;
      if (w.size() > 3) {
        bool inSeconds = false;
        // A limit must be above zero, stricter than a plain wait, which may be 0.
        if (!Duration(w[3].text, s.frames, s.seconds, inSeconds) || (inSeconds ? s.seconds <= 0 : s.frames < 1))
          return "expected a time limit in frames (300) or seconds (5s), not '" + w[3].text + "'";
        // Clears the default so that only one limit is set: "5s" leaves 5 seconds and 0 frames.
        if (inSeconds) s.frames = 0;
      }
      return "";
    }
    if (auto e = Args(1, 1, "FRAMES | SECONDSs | until TEXT [LIMIT]"); !e.empty()) return e;
    long frames = 0;
    double seconds = 0;
    bool inSeconds = false;
    if (!Duration(w[1].text, frames, seconds, inSeconds))
      return "expected a number of frames (30), seconds (1.5s) or until \"TEXT\", not '" + w[1].text + "'";
    PlayStep& s = Add(inSeconds ? PlayStep::Kind::WaitSeconds : PlayStep::Kind::WaitFrames);
    s.frames = frames;
    s.seconds = seconds;
    return "";
  }

  std::string Touch() {
    if (w.size() < 2) return "too few words; expected: touch down ID X Y | touch move ID X Y | touch up ID";
    const std::string& what = w[1].text;
    PlayStep::Kind kind;
    size_t words;
    // The counts include "touch" and the action: "touch down 0 10 20" has 5 words, "touch up 0"
    // has 3.
    if (what == "down") kind = PlayStep::Kind::TouchDown, words = 5;
    else if (what == "move") kind = PlayStep::Kind::TouchMove, words = 5;
    else if (what == "up") kind = PlayStep::Kind::TouchUp, words = 3;
    else return "unknown touch '" + what + "'; expected touch down, touch move or touch up";
    if (w.size() != words)
      return std::string("expected: touch ") + what + (words == 5 ? " ID X Y" : " ID");
    long id = 0;
    // The upper bound is the largest 32-bit int, because long can be wider and the cast below
    // would change a larger id.
    if (!ParseLong(w[2].text, id) || id < 0 || id > 2147483647L) return "expected a finger id (a whole number >= 0), not '" + w[2].text + "'";
    PlayStep& s = Add(kind);
    s.id = static_cast<int>(id);
    return words == 5 ? Position(3, s) : "";
  }

  const std::vector<Token>& w;
  const InputConfig& inputs;
  PlayStep base;
  std::vector<PlayStep>& out;
};

}  // namespace

// A value outside the enum's range gives "?" instead of reading past the table.
const char* GamepadAxisName(GamepadAxis axis) {
  int i = static_cast<int>(axis);
  return i >= 0 && i < static_cast<int>(GamepadAxis::Count) ? kAxisNames[i] : "?";
}

// Without a precision, to_chars writes the shortest text that reads back as the same float, so
// 0.1f becomes "0.1" and a recorded value survives ParseFloat unchanged. The buffer has room for
// the longest such text.
std::string ExactFloat(float value) {
  char text[32];
  auto r = std::to_chars(text, text + sizeof text, value);
  return std::string(text, r.ptr);
}

std::optional<PlayScript> PlayScript::Parse(const std::string& text, const std::string& name,
                                            const InputConfig& inputs, std::string& error) {
  PlayScript script;
  script.name_ = name;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so the number matches the line in the file.
    ++number;
    std::vector<Token> words;
    std::string e;
    // If splitting fails, e already holds the error and the parser is not run; a line without
    // words leaves e empty and adds no step.
    if (Tokenize(line, words, e) && !words.empty()) {
      PlayStep base;
      base.line = number;
      base.source = Trim(line);
      e = LineParser(words, inputs, base, script.steps_).Parse();
    }
    if (!e.empty()) {
      error = name + ":" + std::to_string(number) + ": " + e;
      return std::nullopt;
    }
  }
  return script;
}

std::optional<PlayScript> PlayScript::Load(const std::string& path, const InputConfig& inputs, std::string& error) {
  std::string why;
  std::optional<std::string> text = ReadTextFile(path, &why);
  if (!text) {
    // why is "PATH: reason"; a file that is simply missing needs no reason.
    std::string reason = why.substr(std::min(why.size(), path.size() + 2));
    error = "cannot read the play script '" + path + "'" + (reason == "cannot open the file" ? "" : ": " + reason);
    return std::nullopt;
  }
  // The path serves as the script's name, so parse errors begin with it.
  return Parse(*text, path, inputs, error);
}

}  // namespace rr
