/*
 * Holds the graphics options in use and the named levels they can be taken from. Load reads a file
 * and LoadJson validates it; a document that passes replaces the levels and applies the default
 * one through SetLevel. Setters then adjust single options, limiting numbers to their ranges, and
 * ToRenderSettings copies the result for the renderer. Changes raise a shared version number, by
 * which a reader can tell that its copy is out of date.
 */
#include "platform/render/QualitySettings.h"

#include "platform/content/ContentErrors.h"
#include "platform/engine/Log.h"
#include "platform/render/Shaders.h"
#include "platform/engine/TextFile.h"

#include "platform/engine/Json.h"

#include <algorithm>

namespace rr {

// The instance is created on the first call and lives until the program ends.
QualitySettings& QualitySettings::Shared() {
  static QualitySettings settings;
  return settings;
}

bool QualitySettings::Load(const std::string& path) {
  std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    ContentErrors::Report(path + ": cannot open the quality levels file; keeping the current graphics settings");
    return false;
  }
  std::string error;
  if (!LoadJson(*text, path, &error)) {
    ContentErrors::Report(error);
    return false;
  }
  return true;
}

// Parses into a local list and touches the members only once the whole document is valid, so a
// failure at any point leaves the current levels and options as they were. Errors carry the file
// name and the path of the offending value, such as /levels/2/pixelLights.
bool QualitySettings::LoadJson(const std::string& text, const std::string& fileName, std::string* error) {
  auto fail = [&](const std::string& pointer, const std::string& what) {
    if (error != nullptr) *error = fileName + ": " + pointer + ": " + what;
    return false;
  };
  // The last argument turns parse exceptions off; bad text yields a discarded value, tested next.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return fail("", "not valid JSON");
  if (!doc.is_object()) return fail("", "expected an object with \"levels\"");
  if (!doc.contains("format") || doc["format"] != 1) return fail("/format", "expected format 1");
  if (!doc.contains("levels") || !doc["levels"].is_array() || doc["levels"].empty())
    return fail("/levels", "expected an array of at least one quality level");
  std::vector<QualityLevel> levels;
  const nlohmann::json& list = doc["levels"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string at = "/levels/" + std::to_string(i);
    const nlohmann::json& l = list[i];
    if (!l.is_object()) return fail(at, "expected a quality level object");
    // Fields absent from the file keep the defaults of QualityLevel; only the name is required.
    QualityLevel q;
    for (const auto& item : l.items()) {
      // Named locals: clang 14 lambdas cannot capture a structured binding.
      const std::string& key = item.key();
      const nlohmann::json& value = item.value();
      std::string where = at + "/" + key;
      // Accepts whole JSON numbers within both bounds, so 2.0 and "2" are refused. It writes to
      // out only on success.
      auto integer = [&](int lo, int hi, int& out) {
        if (!value.is_number_integer() || value.get<int>() < lo || value.get<int>() > hi) return false;
        out = value.get<int>();
        return true;
      };
      if (key == "name") {
        if (!value.is_string()) return fail(where, "expected the level's name");
        q.name = value.get<std::string>();
      } else if (key == "vSyncCount") {
        if (!integer(0, 4, q.vSyncCount)) return fail(where, "expected an integer from 0 to 4");
      } else if (key == "antiAliasing") {
        // A power of two shares no bit with the number below it: 4 & 3 is 0 and passes, while 6 &
        // 5 is 4 and fails. That test lets 1 through, so 1 is ruled out separately.
        if (!integer(0, 8, q.antiAliasing) || (q.antiAliasing & (q.antiAliasing - 1)) != 0 || q.antiAliasing == 1)
          return fail(where, "expected 0, 2, 4 or 8");
      } else if (key == "textureLimit") {
        if (!integer(0, 3, q.textureLimit)) return fail(where, "expected an integer from 0 to 3");
      } else if (key == "shadowQuality") {
        // A value of the wrong type becomes nullopt and so gets the same message as an unknown
        // name.
        auto v = value.is_string() ? ShadowQualityFromName(value.get<std::string>()) : std::nullopt;
        if (!v) return fail(where, "expected \"Disable\", \"HardOnly\" or \"All\"");
        q.shadowQuality = *v;
      } else if (key == "shadowResolution") {
        auto v = value.is_string() ? ShadowResolutionFromName(value.get<std::string>()) : std::nullopt;
        if (!v) return fail(where, "expected \"Low\", \"Medium\", \"High\" or \"VeryHigh\"");
        q.shadowResolution = *v;
      } else if (key == "anisotropic") {
        if (!integer(0, 16, q.anisotropic)) return fail(where, "expected an integer from 0 (off) to 16");
      } else if (key == "shadowDistance") {
        if (!value.is_number() || value.get<float>() < 1.0f) return fail(where, "expected a distance of at least 1");
        q.shadowDistance = value.get<float>();
      } else if (key == "pixelLights") {
        if (!integer(0, shaders::kMaxLights, q.pixelLights))
          return fail(where, "expected an integer from 0 to " + std::to_string(shaders::kMaxLights));
      } else {
        // Unknown keys are errors, so a misspelt field is reported instead of quietly leaving its
        // default. A new field needs its own branch above and a place in this list.
        return fail(where, "unknown field of a quality level (fields: name, vSyncCount, antiAliasing, textureLimit, "
                           "shadowQuality, shadowResolution, anisotropic, shadowDistance, pixelLights)");
      }
    }
    // Catches both a missing name and an empty one.
    if (q.name.empty()) return fail(at + "/name", "expected the level's name");
    levels.push_back(q);
  }
  // Without a "default" entry the last level is chosen: index 2 of three.
  int defaultLevel = static_cast<int>(levels.size()) - 1;
  if (doc.contains("default")) {
    const nlohmann::json& d = doc["default"];
    // If two levels share a name, the first one is found.
    auto it = d.is_string() ? std::find_if(levels.begin(), levels.end(),
                                           [&](const QualityLevel& q) { return q.name == d.get<std::string>(); })
                            : levels.end();
    if (it == levels.end()) return fail("/default", "expected the name of one of the levels");
    defaultLevel = static_cast<int>(it - levels.begin());
  }
  levels_ = std::move(levels);
  // Must follow the move, since SetLevel checks the index against levels_ and reads its values
  // from there.
  SetLevel(defaultLevel);
  return true;
}

std::vector<std::string> QualitySettings::LevelNames() const {
  std::vector<std::string> names;
  for (const QualityLevel& q : levels_) names.push_back(q.name);
  return names;
}

// Copies a level's values over the current ones, including those changed by single setters; the
// render scale belongs to no level and stays. A bad index is logged and changes nothing.
bool QualitySettings::SetLevel(int index, bool applyCostlyChanges) {
  if (index < 0 || index >= static_cast<int>(levels_.size())) {
    Log::Error("Quality level " + std::to_string(index) + " does not exist: use 0 to " +
               std::to_string(static_cast<int>(levels_.size()) - 1) + " (the levels of content/render/quality.json)");
    return false;
  }
  const QualityLevel& q = levels_[static_cast<std::size_t>(index)];
  level_ = index;
  vSyncCount_ = q.vSyncCount;
  // A caller that declines costly changes keeps the present sample count, so the options can then
  // differ from the level that level_ names.
  if (applyCostlyChanges) antiAliasing_ = q.antiAliasing;
  textureLimit_ = q.textureLimit;
  shadowQuality_ = q.shadowQuality;
  shadowResolution_ = q.shadowResolution;
  // A level of 1 or more becomes the forced minimum, with 16 as the maximum; 0 switches the mode
  // off.
  if (q.anisotropic >= 1) SetAnisotropic(AnisotropicMode::ForceOn, q.anisotropic, 16);
  else SetAnisotropic(AnisotropicMode::Off);
  shadowDistance_ = q.shadowDistance;
  pixelLights_ = q.pixelLights;
  // SetAnisotropic has already raised the version, so one level change adds two. Readers should
  // compare for a difference, not count steps.
  ++version_;
  return true;
}

void QualitySettings::SetVSyncCount(int count) {
  vSyncCount_ = std::max(0, count);
  ++version_;
}

void QualitySettings::SetAntiAliasing(int samples) {
  // Rounds down to a supported count: 6 gives 4, 1 gives 0, and 100 gives 8.
  antiAliasing_ = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 0;
  ++version_;
}

void QualitySettings::SetTextureLimit(int level) {
  textureLimit_ = std::clamp(level, 0, 3);
  ++version_;
}

void QualitySettings::SetShadowQuality(ShadowQuality quality) {
  shadowQuality_ = quality;
  ++version_;
}

void QualitySettings::SetShadowResolution(ShadowResolution resolution) {
  shadowResolution_ = resolution;
  ++version_;
}

void QualitySettings::SetAnisotropic(AnisotropicMode mode, int minLevel, int maxLevel) {
  anisotropic_ = mode;
  anisoMin_ = std::clamp(minLevel, 1, 16);
  // The minimum is limited first and then serves as the lower bound here, so the pair can't cross:
  // a request of 8 and 4 becomes 8 and 8.
  anisoMax_ = std::clamp(maxLevel, anisoMin_, 16);
  ++version_;
}

void QualitySettings::SetShadowDistance(float distance) {
  // The same lower bound of 1 that LoadJson demands, but here a smaller value is raised, not
  // refused.
  shadowDistance_ = std::max(1.0f, distance);
  ++version_;
}

void QualitySettings::SetPixelLights(int count) {
  pixelLights_ = std::clamp(count, 0, shaders::kMaxLights);
  ++version_;
}

void QualitySettings::SetRenderScale(float scale) {
  // The scale can only reduce resolution, to half at the lowest.
  renderScale_ = std::clamp(scale, 0.5f, 1.0f);
  ++version_;
}

// Returns an independent copy, so later setter calls don't reach it. The vertical sync count isn't
// part of it.
RenderSettings QualitySettings::ToRenderSettings() const {
  RenderSettings s;
  s.msaaSamples = antiAliasing_;
  s.shadowQuality = shadowQuality_;
  s.shadowResolution = shadowResolution_;
  s.shadowDistance = shadowDistance_;
  s.textureLimit = textureLimit_;
  // A minimum of 0 tells that nothing is forced; the maximum is passed on in every mode.
  s.anisotropyMin = anisotropic_ == AnisotropicMode::ForceOn ? anisoMin_ : 0;
  s.anisotropyMax = anisoMax_;
  s.maxLights = pixelLights_;
  s.renderScale = renderScale_;
  return s;
}

}  // namespace rr
