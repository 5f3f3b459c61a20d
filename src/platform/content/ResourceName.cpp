/*
 * Checks resource names part by part and words the error for a refused one.
 */
#include "platform/content/ResourceName.h"

namespace rr {

bool IsResourceName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name)
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  size_t start = 0;
  // The bound includes size() so that an empty last part is seen: "music/" gives "music", then ""
  // at start 6, and is refused.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string ResourceNameError(std::string_view kind, std::string_view name) {
  std::string shown;
  // Control bytes become '?' so that the message stays on one line.
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) shown += '?';
    else shown += c;
  }
  return std::string(kind) + " name \"" + shown +
         "\" is not a resource name: use a relative name inside the content directory, such as \"Crate\" or "
         "\"music/garage\", without \"..\", \".\", a leading '/' or a backslash";
}

}  // namespace rr
