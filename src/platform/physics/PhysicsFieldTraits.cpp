/*
 * Reads a layer mask from either authored form and reports failure through the returned text,
 * where empty means success.
 */
#include "platform/physics/PhysicsFieldTraits.h"

namespace rr {

std::string FieldTraits<LayerMask>::Write(LayerMask& m, JsonIn j, LoadContext&, const std::string&) {
  if (j.IsUnsigned() || (j.IsInteger() && j.Integer() >= 0)) {
    // Negative numbers never get here; they fall through to the message about the accepted forms.
    if (j.Unsigned() > 0xffffffffull) return "expected a layer mask of 32 bits";
    m.value = static_cast<std::uint32_t>(j.Unsigned());
    return "";
  }
  if (!j.IsArray()) return "expected a layer mask: an integer of layer bits or an array of layer names";
  // Collected aside, so a bad name leaves the field as it was. An empty array gives the empty
  // mask.
  LayerMask out = LayerMask::Nothing();
  for (std::size_t i = 0; i < j.Size(); ++i) {
    if (!j[i].IsString()) return "expected an array of layer names (strings)";
    const std::string name = j[i].String();
    int layer = Layers::NameToLayer(name);
    if (layer < 0) return "unknown layer '" + name + "'; expected a layer name of physics/layers.json";
    out = out.With(layer);
  }
  m = out;
  return "";
}

}  // namespace rr
