/*
 * Gives the configuration loaders one gate and one error format: the text must parse, be an object
 * and carry format 1 before a caller sees it.
 */
#include "platform/physics/PhysicsConfigFile.h"

namespace rr {

std::string PhysicsConfigError(const std::string& source, const std::string& pointer, const std::string& expected) {
  return source + ": " + (pointer.empty() ? "/" : pointer) + ": expected " + expected;
}

std::optional<nlohmann::json> ParsePhysicsConfig(std::string_view text, const std::string& source,
                                                 const std::string& objectExpected, std::string& error) {
  using nlohmann::json;
  // The last argument turns exceptions off; a syntax error yields a discarded value instead.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = PhysicsConfigError(source, "", "valid JSON (syntax error)");
  } else if (!doc.is_object()) {
    error = PhysicsConfigError(source, "", objectExpected);
  } else if (!doc.contains("format") || !doc["format"].is_number_integer() || doc["format"].get<int>() != 1) {
    // Also reached for 1.0 or "1", which are not JSON integers.
    error = PhysicsConfigError(source, "/format", "format version 1");
  } else {
    return doc;
  }
  return std::nullopt;
}

}  // namespace rr
