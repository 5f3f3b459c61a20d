#pragma once
// How a layer-mask field is authored: the raw mask as an integer (1 = layer 0 only) or a list of
// layer names from physics/layers.json (["Default", "Terrain"]). Read back as the integer.
#include <string>

#include "platform/engine/FieldTraits.h"
#include "platform/engine/Layers.h"
#include "platform/physics/LayerMask.h"

namespace rr {

template <>
struct FieldTraits<LayerMask> {
  static const char* Name() { return "layer mask"; }
  static nlohmann::json Read(const LayerMask& m) { return m.value; }
  static std::string Write(LayerMask& m, const nlohmann::json& j, LoadContext&, const std::string&) {
    if (j.is_number_unsigned() || (j.is_number_integer() && j.get<long long>() >= 0)) {
      if (j.get<unsigned long long>() > 0xffffffffull) return "expected a layer mask of 32 bits";
      m.value = static_cast<std::uint32_t>(j.get<unsigned long long>());
      return "";
    }
    if (!j.is_array()) return "expected a layer mask: an integer of layer bits or an array of layer names";
    LayerMask out = LayerMask::Nothing();
    for (auto& name : j) {
      if (!name.is_string()) return "expected an array of layer names (strings)";
      int layer = Layers::NameToLayer(name.get<std::string>());
      if (layer < 0) return "unknown layer '" + name.get<std::string>() + "'; expected a layer name of physics/layers.json";
      out = out.With(layer);
    }
    m = out;
    return "";
  }
  static void Copy(const LayerMask& s, LayerMask& d, const CloneMap&) { d = s; }
};

}  // namespace rr
