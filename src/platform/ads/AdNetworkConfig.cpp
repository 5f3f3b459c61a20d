/*
 * Turns the text of the advert set-up into an AdNetworkConfig, or into one error line naming the
 * file, the JSON pointer and what was expected. LoadFromContent reads the file and hands its text
 * to Parse, which walks the JSON through ReadConfig and the helpers below it. A shared Reader
 * carries the error, and every helper returns false as soon as something is wrong, so the walk
 * unwinds at the first problem. Optional keys that are absent leave the defaults of the structs in
 * place. Creatives are read before units, because units refer to them by name.
 */
#include "platform/ads/AdNetworkConfig.h"

#include "platform/engine/Json.h"

#include "platform/content/ContentErrors.h"
#include "platform/content/Resources.h"
#include "platform/engine/Log.h"
#include "platform/engine/TextFile.h"

namespace rr {
namespace {

using nlohmann::json;

// The first problem found; parsing stops there.
struct Reader {
  std::string file;
  std::string error;

  // Returns false so that a caller can write `return r.Fail(...)`. A later call cannot replace the
  // first error, and an empty pointer, the document's root, is printed as "/".
  bool Fail(const std::string& pointer, const std::string& what) {
    if (error.empty()) error = file + ": " + (pointer.empty() ? "/" : pointer) + ": " + what;
    return false;
  }
  // An absent key counts as success and leaves `out` alone, which is how defaults survive. Both
  // limits are allowed values. With limits 0 and 1, a fill of 1.2 in the first unit reports
  // "/units/0/fill: expected a number from 0 to 1".
  bool Number(const json& o, const std::string& key, const std::string& at, float& out, float min, float max) {
    if (!o.contains(key)) return true;
    const json& v = o[key];
    // The type test must come first, since get<double>() throws on a text. The range is compared
    // as double, before the value is narrowed to float.
    if (!v.is_number() || v.get<double>() < min || v.get<double>() > max)
      return Fail(at + "/" + key, "expected a number from " + Text(min) + " to " + Text(max));
    out = v.get<float>();
    return true;
  }
  // A missing required key is reported at the object that lacks it, a value of the wrong type at
  // the key itself.
  bool String(const json& o, const std::string& key, const std::string& at, std::string& out, bool required) {
    if (!o.contains(key)) return required ? Fail(at, "missing \"" + key + "\" (a text)") : true;
    if (!o[key].is_string()) return Fail(at + "/" + key, "expected a text");
    out = o[key].get<std::string>();
    return true;
  }
  // std::to_string writes six decimals, so 0.01 arrives as "0.010000" and leaves as "0.01". For 60
  // the zeros are cut back to "60." and then the point goes; the point is what protects the zero
  // of 60 itself.
  static std::string Text(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
};

// Takes exactly "#rrggbb" in either case: "#ff8000" gives 1, about 0.502 and 0. `out` is written
// channel by channel, so after a false result it may be partly changed.
bool ParseColour(const std::string& text, glm::vec3& out) {
  if (text.size() != 7 || text[0] != '#') return false;
  for (int i = 0; i < 3; ++i) {
    const std::string part = text.substr(1 + 2 * static_cast<size_t>(i), 2);
    // std::stoi alone would accept a sign or a leading space and throw where it finds no digit, so
    // both characters are checked first.
    if (part.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    out[i] = static_cast<float>(std::stoi(part, nullptr, 16)) / 255.0f;
  }
  return true;
}

// Only the shape of the creative names is checked here; ReadConfig tests whether each one exists.
bool ReadUnit(Reader& r, const json& u, const std::string& at, AdUnit& unit) {
  if (!u.is_object()) return r.Fail(at, "expected an ad unit object {\"id\", \"kind\", …}");
  std::string kind;
  if (!r.String(u, "id", at, unit.id, true) || !r.String(u, "kind", at, kind, true)) return false;
  if (kind == "interstitial") {
    unit.kind = AdKind::Interstitial;
  } else if (kind == "rewarded") {
    unit.kind = AdKind::Rewarded;
  } else {
    return r.Fail(at + "/kind", "expected \"interstitial\" or \"rewarded\"");
  }
  if (!r.Number(u, "fill", at, unit.fill, 0.0f, 1.0f) || !r.Number(u, "latency", at, unit.latency, 0.0f, 60.0f) ||
      !r.String(u, "failure", at, unit.failure, false))
    return false;
  if (u.contains("creatives")) {
    const json& c = u["creatives"];
    if (!c.is_array()) return r.Fail(at + "/creatives", "expected a list of creative names");
    for (size_t i = 0; i < c.size(); ++i) {
      if (!c[i].is_string()) return r.Fail(at + "/creatives/" + std::to_string(i), "expected a creative name");
      unit.creatives.push_back(c[i].get<std::string>());
    }
  }
  return true;
}

bool ReadCreative(Reader& r, const json& c, const std::string& at, AdCreative& creative) {
  if (!c.is_object()) return r.Fail(at, "expected a creative object {\"name\", \"model\", …}");
  std::string accent;
  if (!r.String(c, "name", at, creative.name, true) || !r.String(c, "model", at, creative.model, false) ||
      !r.String(c, "headline", at, creative.headline, false) || !r.String(c, "body", at, creative.body, false) ||
      !r.String(c, "action", at, creative.action, false) || !r.String(c, "accent", at, accent, false) ||
      !r.Number(c, "modelScale", at, creative.modelScale, 0.01f, 100.0f) ||
      !r.Number(c, "modelYaw", at, creative.modelYaw, -360.0f, 360.0f))
    return false;
  // An empty accent, absent or written as "", keeps the default colour.
  if (!accent.empty() && !ParseColour(accent, creative.accent)) return r.Fail(at + "/accent", "expected a colour \"#rrggbb\"");
  if (!c.contains("attachments")) return true;
  const json& list = c["attachments"];
  if (!list.is_array()) return r.Fail(at + "/attachments", "expected a list of {\"model\", \"at\"}");
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string where = at + "/attachments/" + std::to_string(i);
    if (!list[i].is_object()) return r.Fail(where, "expected {\"model\": template, \"at\": node path}");
    AdAttachment a;
    if (!r.String(list[i], "model", where, a.model, true) || !r.String(list[i], "at", where, a.at, true)) return false;
    creative.attachments.push_back(std::move(a));
  }
  return true;
}

// The whole file into `config`; false at the first problem (kept in the reader).
bool ReadConfig(Reader& r, const json& j, AdNetworkConfig& config) {
  if (!j.is_object()) return r.Fail("", "expected an object {\"format\": 1, \"units\", \"creatives\"}");
  if (!j.contains("format") || j["format"] != 1) return r.Fail("/format", "expected format 1");
  if (!r.Number(j, "firstInterstitialAfter", "", config.firstInterstitialAfter, 0.0f, 86400.0f) ||
      !r.Number(j, "interstitialGap", "", config.interstitialGap, 0.0f, 86400.0f) ||
      !r.Number(j, "closeButtonDelay", "", config.closeButtonDelay, 0.0f, 60.0f) ||
      !r.Number(j, "rewardedLength", "", config.rewardedLength, 0.0f, 300.0f))
    return false;
  if (j.contains("reward")) {
    const json& w = j["reward"];
    // Number writes floats while the amount is a double, so the value passes through this float.
    // It starts from the present amount, so that a reward without "amount" keeps it.
    float amount = static_cast<float>(config.reward.amount);
    if (!w.is_object()) return r.Fail("/reward", "expected {\"type\": text, \"amount\": number}");
    if (!r.String(w, "type", "/reward", config.reward.type, false) || !r.Number(w, "amount", "/reward", amount, 0.0f, 1e9f))
      return false;
    config.reward.amount = amount;
  }
  if (j.contains("templates")) {
    const json& t = j["templates"];
    if (!t.is_object()) return r.Fail("/templates", "expected {\"interstitial\": name, \"rewarded\": name}");
    if (!r.String(t, "interstitial", "/templates", config.interstitialTemplate, false) ||
        !r.String(t, "rewarded", "/templates", config.rewardedTemplate, false))
      return false;
  }
  // Both lists must be present, though either may be empty. The loops below index them without
  // further tests.
  for (const char* list : {"units", "creatives"})
    if (!j.contains(list) || !j[list].is_array()) return r.Fail(std::string("/") + list, "expected a list");
  for (size_t i = 0; i < j["creatives"].size(); ++i) {
    AdCreative c;
    if (!ReadCreative(r, j["creatives"][i], "/creatives/" + std::to_string(i), c)) return false;
    config.creatives.push_back(std::move(c));
  }
  for (size_t i = 0; i < j["units"].size(); ++i) {
    AdUnit u;
    const std::string at = "/units/" + std::to_string(i);
    if (!ReadUnit(r, j["units"][i], at, u)) return false;
    // The unit is looked up before it is added, so a match can only be an earlier one.
    if (config.Unit(u.id)) return r.Fail(at + "/id", "the id \"" + u.id + "\" is used by an earlier unit");
    for (size_t k = 0; k < u.creatives.size(); ++k)
      if (!config.Creative(u.creatives[k]))
        return r.Fail(at + "/creatives/" + std::to_string(k), "no creative is named \"" + u.creatives[k] + "\"");
    config.units.push_back(std::move(u));
  }
  return true;
}

}  // namespace

// The pointer leads into `units`, so it holds only while that vector is neither changed nor
// destroyed. The same goes for Creative and `creatives`.
const AdUnit* AdNetworkConfig::Unit(const std::string& id) const {
  for (const AdUnit& u : units)
    if (u.id == id) return &u;
  return nullptr;
}

const AdCreative* AdNetworkConfig::Creative(const std::string& name) const {
  for (const AdCreative& c : creatives)
    if (c.name == name) return &c;
  return nullptr;
}

// Syntax errors arrive as exceptions and are turned into `error` here; problems of content come
// back through the reader. The config is filled locally, so a half-read one is never returned.
std::optional<AdNetworkConfig> AdNetworkConfig::Parse(const std::string& text, const std::string& file, std::string& error) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::exception& e) {
    error = file + ": " + e.what();
    return std::nullopt;
  }
  Reader r{file, ""};
  AdNetworkConfig config;
  if (!ReadConfig(r, j, config)) {
    error = r.error;
    return std::nullopt;
  }
  return config;
}

// Both failures return a default config: its timings are usable, but its lists are empty, so Unit
// finds nothing for any id.
AdNetworkConfig AdNetworkConfig::LoadFromContent() {
  const std::string file = "ads/network.json";
  auto text = ReadTextFile(Resources::ContentDirectory() + "/" + file);
  if (!text) {
    ContentErrors::Report(file + ": cannot be read; adverts are off until the file is there (see its format in src/platform/ads/AdNetworkConfig.h)");
    return {};
  }
  std::string error;
  auto config = Parse(*text, file, error);
  if (!config) {
    // The error from Parse already begins with the file's name, so it is not put in front again.
    ContentErrors::Report(error + "; adverts are off until the file is mended");
    return {};
  }
  return *config;
}

}  // namespace rr
