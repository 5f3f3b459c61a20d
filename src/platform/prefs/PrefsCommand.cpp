/*
 * Runs the prefs support command and renders a store as JSON. The command checks all its words,
 * including the type and number of a set, before it opens the database, then lists, reads or
 * changes it and turns the outcome into an exit status. While it runs, a log listener collects the
 * store's error lines, which end up on err either alone or joined into the failure message. The
 * command opens a store of its own from dataDir, whereas the JSON dump without an argument uses
 * the one held by Prefs.
 */
#include "platform/prefs/PrefsCommand.h"

#include <charconv>
#include <cmath>
#include <memory>
#include "platform/engine/Json.h"
#include <optional>

#include "platform/engine/Log.h"
#include "platform/prefs/Prefs.h"

namespace rr {
namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kBadArguments = 2;
constexpr const char* kUsage =
    "usage: rotten-road prefs list | get KEY | set KEY int|float|string VALUE | delete KEY | clear";

// Keeps `list` at one line of three words per key whatever the keys and strings hold: a word that
// is empty or holds a space, a quote, a backslash or a control byte is quoted, with C escapes inside.
std::string Quoted(const std::string& text) {
  bool plain = !text.empty();
  // Unsigned, because a signed char would make UTF-8 bytes of 0x80 and up negative and so count
  // them as control bytes.
  for (unsigned char c : text)
    if (c <= ' ' || c == '"' || c == '\\' || c == 0x7f) plain = false;
  if (plain) return text;
  static const char* kHex = "0123456789abcdef";
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // Byte 0x1b becomes \x1b: the high four bits give '1', the low four give 'b'. Bytes from
        // 0x80 up pass through unchanged, which keeps UTF-8 text readable.
        if (c < ' ' || c == 0x7f) out += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
        else out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The store's own error lines, for the command's one line.
std::string Reasons(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += (text.empty() ? "" : "; ") + l;
  // Brings its own leading ": ", so a caller can append the result blindly: two lines a and b give
  // ": a; b", no lines give nothing.
  return text.empty() ? "" : ": " + text;
}

// The whole word must be the number: "12abc", " 12" and out-of-range values are refused.
std::optional<PrefValue> ParseValue(PrefType type, const std::string& text) {
  if (type == PrefType::String) return PrefValue(text);
  const char* begin = text.data();
  const char* end = begin + text.size();
  // std::from_chars takes a minus but no plus, so one leading plus is skipped: "+5" gives 5. In
  // "+-5" the plus stays and the parse fails, otherwise it would pass as -5.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') ++begin;
  if (begin == end) return std::nullopt;
  if (type == PrefType::Int) {
    std::int32_t v = 0;
    auto [ptr, ec] = std::from_chars(begin, end, v);
    // 2147483648 sets ec to out of range; "12abc" parses as 12 but leaves ptr at the 'a', short of
    // end.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return PrefValue(v);
  }
  {
    float v = 0;
    auto [ptr, ec] = std::from_chars(begin, end, v);
    // from_chars also accepts the words "inf" and "nan", which only the isfinite test turns away.
    if (ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
    return PrefValue(v);
  }
}

// Hands the status back so that a caller can print and return in one statement.
int Fail(std::ostream& err, int status, const std::string& line) {
  err << line << '\n';
  return status;
}

// Changing a store that fell back to memory would report success and keep nothing.
bool CanChange(const PreferenceStore& store, const std::string& command, const std::vector<std::string>& problems,
               std::ostream& err) {
  if (store.IsPersistent()) return true;
  Fail(err, kFailed, "prefs " + command + ": nothing was changed, the preference store cannot be written" +
                         Reasons(problems));
  return false;
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out,
                    std::ostream& err) {
  size_t first = !args.empty() && args[0] == "prefs" ? 1 : 0;
  std::vector<std::string> words(args.begin() + static_cast<std::ptrdiff_t>(first), args.end());
  if (words.empty()) return Fail(err, kBadArguments, std::string("prefs: no command; ") + kUsage);
  const std::string& command = words[0];
  struct Shape {
    const char* name;
    size_t words;
    const char* form;
  };
  // The counts include the command itself, so "set KEY int 5" is 4. The exact match below is what
  // makes reading words[1] to words[3] valid later on.
  static constexpr Shape kShapes[] = {{"list", 1, "prefs list"},
                                      {"get", 2, "prefs get KEY"},
                                      {"set", 4, "prefs set KEY int|float|string VALUE"},
                                      {"delete", 2, "prefs delete KEY"},
                                      {"clear", 1, "prefs clear"}};
  const Shape* shape = nullptr;
  for (const Shape& s : kShapes) {
    if (command == s.name) shape = &s;
  }
  if (!shape) return Fail(err, kBadArguments, "prefs: unknown command \"" + command + "\"; " + kUsage);
  if (words.size() != shape->words) {
    return Fail(err, kBadArguments, "prefs " + command + ": expected \"" + shape->form + "\"");
  }

  // Parsed before the store is opened, so a mistyped command never creates, replaces or touches a
  // database file.
  std::optional<PrefValue> newValue;
  if (command == "set") {
    std::optional<PrefType> type = PrefTypeFromName(words[2]);
    if (!type) {
      return Fail(err, kBadArguments,
                  "prefs set: unknown type \"" + words[2] + "\"; use int, float or string");
    }
    newValue = ParseValue(*type, words[3]);
    if (!newValue) {
      return Fail(err, kBadArguments,
                  "prefs set: \"" + words[3] + "\" is not " +
                      (*type == PrefType::Int ? "a 32-bit integer" : "a finite number"));
    }
  }

  // The store reports through the log, which this command does not show: its lines are printed here.
  std::vector<std::string> problems;
  // Removes the listener on every return path. It must be declared after problems, which the
  // listener writes to, and before store: destruction runs in reverse, so the store closes while
  // the listener is still active, and the listener goes before the vector does.
  struct Listening {
    int id;
    ~Listening() { Log::RemoveListener(id); }
  } listening{Log::AddListener([&problems](const LogLine& l) {
    if (l.level == LogLevel::Error) problems.push_back(l.text);
  })};
  std::unique_ptr<PreferenceStore> store = PreferenceStore::Open(dataDir);
  auto reportOpen = [&] {
    for (const std::string& p : problems) err << p << '\n';
  };
  if (command == "list") {
    for (const PrefEntry& e : store->Entries()) {
      out << Quoted(e.key) << ' ' << PrefTypeName(TypeOf(e.value)) << ' ' << Quoted(PrefValueText(e.value)) << '\n';
    }
    // Called after the entries are read, so an error logged during the read is printed as well as
    // one from opening.
    reportOpen();
    return kOk;
  }
  if (command == "get") {
    std::optional<PrefValue> value = store->Find(words[1]);
    reportOpen();
    // The optional tells an absent key from one that holds an empty string: the first exits with
    // 1, the second succeeds.
    if (!value) return Fail(err, kFailed, "prefs get: no key \"" + words[1] + "\"");
    out << PrefValueText(*value) << '\n';
    return kOk;
  }
  if (!CanChange(*store, command, problems, err)) return kFailed;
  // The last arm can only be clear: the shape table admits five commands, and list and get have
  // already returned. newValue is always filled for set, since a failed parse returned earlier.
  bool kept = command == "set"      ? store->Set(words[1], *newValue)
              : command == "delete" ? store->DeleteKey(words[1])
                                    : store->DeleteAll();
  if (!kept) return Fail(err, kFailed, "prefs " + command + ": the change was not saved" + Reasons(problems));
  // The change was kept, yet opening may have logged an error, such as a broken database being
  // replaced by an empty one; that still has to be shown.
  reportOpen();
  return kOk;
}

std::string DumpPrefsJson(const PreferenceStore& store) {
  // Starts as an explicit object because a default json value is null, and an empty store would
  // then dump as null instead of {}.
  nlohmann::json object = nlohmann::json::object();
  for (const PrefEntry& e : store.Entries()) {
    switch (TypeOf(e.value)) {
      case PrefType::Int: object[e.key] = std::get<std::int32_t>(e.value); break;
      // Through the shortest text, so 0.1f dumps as 0.1 and not as the double nearest to it.
      case PrefType::Float: {
        std::string text = PrefValueText(e.value);
        double shortest = 0;
        std::from_chars(text.data(), text.data() + text.size(), shortest);
        // JSON has no NaN or infinity, so those become null. A whole number such as 2.0f stays a
        // double and prints as 2.0, distinct from the integer 2.
        object[e.key] = std::isfinite(std::get<float>(e.value)) ? nlohmann::json(shortest) : nlohmann::json();
        break;
      }
      case PrefType::String: object[e.key] = std::get<std::string>(e.value); break;
    }
  }
  // Keys and strings are whatever bytes were stored; invalid UTF-8 must not stop the dump.
  return object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string DumpPrefsJson() {
  PreferenceStore* store = Prefs::Store();
  return store ? DumpPrefsJson(*store) : "{}";
}

}  // namespace rr
