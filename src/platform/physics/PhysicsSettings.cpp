/*
 * Reads physics tuning from JSON in two stages: the file loader fetches the text and passes it on
 * with the path as its error name, and the text loader parses it, checks each key that is present
 * and commits the values together at the end.
 */
#include "platform/physics/PhysicsSettings.h"

#include "platform/engine/Json.h"

#include "platform/engine/TextFile.h"
#include "platform/physics/PhysicsConfigFile.h"


namespace rr {

bool PhysicsSettings::LoadFile(const std::string& path, std::string& error) {
  std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    error = path + ": cannot open the physics settings file (expected content/physics/settings.json)";
    return false;
  }
  return LoadText(*text, path, error);
}

bool PhysicsSettings::LoadText(std::string_view text, const std::string& source, std::string& error) {
  using nlohmann::json;
  // Returns false so that a failed check can set the error and leave in one statement.
  auto fail = [&](const std::string& pointer, const std::string& expected) {
    error = PhysicsConfigError(source, pointer, expected);
    return false;
  };
  std::optional<json> parsed = ParsePhysicsConfig(text, source, "an object with \"format\", \"stepRate\", \"maxStepsPerFrame\", \"gravity\"", error);
  if (!parsed) return false;
  json& doc = *parsed;
  // Starts from the current values, so an absent key keeps what this object already held. A bad
  // gravity after a good stepRate discards both.
  PhysicsSettings loaded = *this;
  if (doc.contains("stepRate")) {
    // The type test comes first because get throws on a non-number such as "60"; 1 and 1000
    // themselves pass.
    if (!doc["stepRate"].is_number() || doc["stepRate"].get<double>() < 1.0 || doc["stepRate"].get<double>() > 1000.0)
      return fail("/stepRate", "a number of steps per second from 1 to 1000");
    loaded.stepRate = doc["stepRate"].get<float>();
  }
  if (doc.contains("maxStepsPerFrame")) {
    // A value written as 5.0 is refused, since JSON stores it as a float.
    if (!doc["maxStepsPerFrame"].is_number_integer() || doc["maxStepsPerFrame"].get<int>() < 1)
      return fail("/maxStepsPerFrame", "a whole number of at least 1");
    loaded.maxStepsPerFrame = doc["maxStepsPerFrame"].get<int>();
  }
  if (doc.contains("gravity")) {
    const json& g = doc["gravity"];
    // The size is checked before indexing, as a const array must not be read past its end.
    if (!g.is_array() || g.size() != 3 || !g[0].is_number() || !g[1].is_number() || !g[2].is_number())
      return fail("/gravity", "an array of three numbers [x, y, z]");
    loaded.gravity = {g[0].get<float>(), g[1].get<float>(), g[2].get<float>()};
  }
  *this = loaded;
  return true;
}

}  // namespace rr
