#include "platform/prefs/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace rr {
namespace {

std::filesystem::path HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

std::string& LastResolved() {
  static std::string dir;
  return dir;
}

}  // namespace

std::string DataDirectory::Resolve(const std::string& overrideDir) {
  // Desktop only. On Android this is SDL_GetPrefPath's answer (the app's private storage) instead.
  std::filesystem::path dir;
  if (!overrideDir.empty()) {
    dir = overrideDir;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME");
             xdg && std::filesystem::path(xdg).is_absolute()) {
    // The base-directory rules say a relative value is to be ignored.
    dir = std::filesystem::path(xdg) / kAppFolder;
  } else {
    dir = HomeDirectory() / ".local" / "share" / kAppFolder;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  LastResolved() = dir.string();
  return LastResolved();
}

const std::string& DataDirectory::Current() {
  if (LastResolved().empty()) Resolve();
  return LastResolved();
}

}  // namespace rr
