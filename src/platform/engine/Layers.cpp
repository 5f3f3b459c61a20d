/*
 * Keeps one process-wide table of 32 layer names, built on first use, in which only layer 0 starts
 * with a name.
 */
#include "platform/engine/Layers.h"

#include <array>

namespace rr {
namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(const std::string& name) {
  // Unnamed slots hold empty text, so an empty name must not match; of duplicates the lowest index
  // wins.
  for (int i = 0; i < 32; ++i)
    if (!name.empty() && Names()[i] == name) return i;
  return -1;
}

const std::string& Layers::LayerName(int index) {
  static const std::string none;
  return index >= 0 && index < 32 ? Names()[index] : none;
}

void Layers::SetName(int index, const std::string& name) {
  if (index >= 0 && index < 32) Names()[index] = name;
}

}  // namespace rr
