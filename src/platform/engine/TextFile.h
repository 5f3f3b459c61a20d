#pragma once
// Reads a whole text file (content and configuration files, play scripts). Reads stop at a cap,
// so a device such as /dev/zero or a runaway file cannot eat the memory.
#include <cstddef>
#include <optional>
#include <string>

namespace rr {

/// The largest text file read whole: far above any authored file.
inline constexpr std::size_t kMaxTextFileBytes = 16u << 20;

/// The file's bytes, or empty when it cannot be opened, is a directory or is larger than
/// kMaxTextFileBytes; error (when given) then says which, naming the path.
std::optional<std::string> ReadTextFile(const std::string& path, std::string* error = nullptr);

}  // namespace rr
