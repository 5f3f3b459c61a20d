#pragma once
// Moving an unreadable file out of the way without losing it, so the game can start afresh while the
// player (or support) can still recover what was in it.
#include <ctime>
#include <filesystem>
#include <optional>

namespace rr {

/// The free name "<file>.broken-YYYYMMDD-HHMMSS" (local time `when`), with "-2", "-3", … added when
/// that name or its "-wal"/"-shm" companions are taken.
std::filesystem::path BrokenFileName(const std::filesystem::path& file, std::time_t when);

/// Renames `file` (and its "-wal" and "-shm" companions, if any) to BrokenFileName(file, now).
/// Never overwrites or deletes. Returns the new name of `file`, or empty if it could not be renamed.
std::optional<std::filesystem::path> MoveAsideBrokenFile(const std::filesystem::path& file);

}  // namespace rr
