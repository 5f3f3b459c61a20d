#pragma once
// Reads a whole text file (content and configuration files).
#include <optional>
#include <string>

namespace rr {

/// The file's bytes, or empty when it cannot be opened.
std::optional<std::string> ReadTextFile(const std::string& path);

}  // namespace rr
