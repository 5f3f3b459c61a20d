#pragma once
// What the physics configuration files (layers.json, settings.json) share: a format-1 JSON object,
// and errors of the form "source: pointer: expected …".
#include "platform/engine/Json.h"

#include <optional>
#include <string>
#include <string_view>

namespace rr {

/// "source: pointer: expected what" ("/" for the whole document).
std::string PhysicsConfigError(const std::string& source, const std::string& pointer, const std::string& expected);

/// Parses text as a format-1 object; nullopt with error set when it is not one. `objectExpected`
/// says what the top-level object should hold.
std::optional<nlohmann::json> ParsePhysicsConfig(std::string_view text, const std::string& source,
                                                 const std::string& objectExpected, std::string& error);

}  // namespace rr
