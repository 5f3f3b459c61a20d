#pragma once
// Reads a whole text file (content and configuration files, play scripts) and
// writes whole files (the key-binding file). Reads stop at a cap,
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

/// At most maxBytes of the file's first bytes (truncated tells whether there were more), or empty
/// when it cannot be opened or is a directory; for files a player may have edited into any size.
std::optional<std::string> ReadTextFileStart(const std::string& path, std::size_t maxBytes, bool* truncated);

/// True if anything (a file, a directory, a device) exists at the path.
bool PathExists(const std::string& path);

/// Replaces the file's contents with text: writes PATH.tmp beside it, flushes it to the disk and
/// renames it over the old file, so a failed write (full disk, the process killed) leaves the old
/// file whole. False, with one line in `error` saying what failed, when it cannot be done.
bool WriteTextFileReplacing(const std::string& path, const std::string& text, std::string* error);

}  // namespace rr
