#include "platform/engine/TextFile.h"

#include <filesystem>
#include <fstream>

namespace rr {

std::optional<std::string> ReadTextFile(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = path + ": " + why;
    return std::nullopt;
  };
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return fail("is a directory; expected a file");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot open the file");
  std::string text;
  char buffer[64 * 1024];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxTextFileBytes)
      return fail("larger than " + std::to_string(kMaxTextFileBytes >> 20) + " MB; expected a text file");
  }
  if (in.bad()) return fail("cannot read the file");
  return text;
}

}  // namespace rr
