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
  static void Read(const LayerMask& m, JsonOut out) { out.Unsigned(m.value); }
  static std::string Write(LayerMask& m, JsonIn j, LoadContext&, const std::string&);
  static void Copy(const LayerMask& s, LayerMask& d, const CloneMap&) { d = s; }
};

}  // namespace rr
