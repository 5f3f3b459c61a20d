/*
 * Maps exact, lower-case names to surface patterns; an unknown name gives nullopt, which is
 * distinct from the valid None.
 */
#include "platform/render/Material.h"

namespace rr {

std::optional<SurfacePattern> SurfacePatternFromName(std::string_view name) {
  if (name == "none") return SurfacePattern::None;
  if (name == "stripes") return SurfacePattern::Stripes;
  if (name == "noise") return SurfacePattern::Noise;
  if (name == "asphalt") return SurfacePattern::Asphalt;
  return std::nullopt;
}

}  // namespace rr
