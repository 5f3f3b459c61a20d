#include "platform/prefs/BrokenFile.h"

#include <array>
#include <string>
#include <system_error>

namespace rr {
namespace {

// A database's write-ahead log may hold its latest commits: it travels with the file it belongs to,
// and a stale one must never be replayed into the fresh database that takes the old name.
constexpr std::array<const char*, 3> kCompanions = {"", "-wal", "-shm"};

std::filesystem::path WithSuffix(const std::filesystem::path& p, const char* suffix) {
  return std::filesystem::path(p.string() + suffix);
}

bool AnyExists(const std::filesystem::path& base) {
  std::error_code ec;
  for (const char* c : kCompanions) {
    if (std::filesystem::symlink_status(WithSuffix(base, c), ec).type() !=
        std::filesystem::file_type::not_found) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::filesystem::path BrokenFileName(const std::filesystem::path& file, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = file.string() + ".broken-" + stamp;
  std::filesystem::path candidate = base;
  for (int n = 2; AnyExists(candidate); ++n) candidate = base + "-" + std::to_string(n);
  return candidate;
}

std::optional<std::filesystem::path> MoveAsideBrokenFile(const std::filesystem::path& file) {
  std::filesystem::path target = BrokenFileName(file, std::time(nullptr));
  std::error_code ec;
  std::filesystem::rename(file, target, ec);
  if (ec) return std::nullopt;
  for (const char* c : kCompanions) {
    if (*c == '\0') continue;
    std::filesystem::path from = WithSuffix(file, c);
    if (std::filesystem::symlink_status(from, ec).type() == std::filesystem::file_type::not_found) {
      continue;
    }
    std::filesystem::rename(from, WithSuffix(target, c), ec);
  }
  return target;
}

}  // namespace rr
