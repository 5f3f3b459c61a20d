#include "platform/physics/PhysicsLayers.h"

#include "platform/engine/Json.h"

#include "platform/engine/TextFile.h"
#include "platform/physics/PhysicsConfigFile.h"


namespace rr {

namespace {
const std::string kEmpty;
}

PhysicsLayers::PhysicsLayers() {
  names_[0] = "Default";
  rows_.fill(0xffffffffu);
}

bool PhysicsLayers::LoadFile(const std::string& path, std::string& error) {
  std::optional<std::string> text = ReadTextFile(path);
  if (!text) {
    error = path + ": cannot open the layers file (expected content/physics/layers.json)";
    return false;
  }
  return LoadText(*text, path, error);
}

bool PhysicsLayers::LoadText(std::string_view text, const std::string& source, std::string& error) {
  using nlohmann::json;
  auto fail = [&](const std::string& pointer, const std::string& expected) {
    error = PhysicsConfigError(source, pointer, expected);
    return false;
  };
  std::optional<json> parsed = ParsePhysicsConfig(text, source, "an object with \"format\", \"layers\" and \"ignoredPairs\"", error);
  if (!parsed) return false;
  json& doc = *parsed;
  if (!doc.contains("layers") || !doc["layers"].is_array() || doc["layers"].size() > kCount)
    return fail("/layers", "an array of at most 32 layer names");

  PhysicsLayers loaded;
  loaded.names_[0].clear();
  const json& layers = doc["layers"];
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const std::string pointer = "/layers/" + std::to_string(i);
    if (!layers[i].is_string()) return fail(pointer, "a layer name (a string, empty for an unused layer)");
    std::string name = layers[i].get<std::string>();
    if (!name.empty() && loaded.IndexOf(name) >= 0) return fail(pointer, "a name not used by another layer");
    loaded.names_[i] = std::move(name);
  }
  if (doc.contains("ignoredPairs")) {
    const json& pairs = doc["ignoredPairs"];
    if (!pairs.is_array()) return fail("/ignoredPairs", "an array of [layer, layer] name pairs");
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const std::string pointer = "/ignoredPairs/" + std::to_string(i);
      const json& pair = pairs[i];
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
        return fail(pointer, "a pair of layer names such as [\"Enemy\", \"WheelCollider\"]");
      int a = loaded.IndexOf(pair[0].get<std::string>());
      int b = loaded.IndexOf(pair[1].get<std::string>());
      if (a < 0) return fail(pointer + "/0", "the name of a layer listed in /layers");
      if (b < 0) return fail(pointer + "/1", "the name of a layer listed in /layers");
      loaded.SetCollides(a, b, false);
    }
  }
  *this = std::move(loaded);
  return true;
}

int PhysicsLayers::IndexOf(std::string_view name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names_[i] == name) return i;
  return -1;
}

const std::string& PhysicsLayers::NameOf(int layer) const {
  return layer >= 0 && layer < kCount ? names_[layer] : kEmpty;
}

void PhysicsLayers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) names_[layer] = std::move(name);
}

bool PhysicsLayers::Collides(int a, int b) const {
  if (a < 0 || a >= kCount || b < 0 || b >= kCount) return false;
  return (rows_[a] >> b) & 1u;
}

void PhysicsLayers::SetCollides(int a, int b, bool collides) {
  if (a < 0 || a >= kCount || b < 0 || b >= kCount) return;
  if (collides) {
    rows_[a] |= 1u << b;
    rows_[b] |= 1u << a;
  } else {
    rows_[a] &= ~(1u << b);
    rows_[b] &= ~(1u << a);
  }
}

LayerMask PhysicsLayers::CollisionMask(int layer) const {
  if (layer < 0 || layer >= kCount) return LayerMask::Nothing();
  return LayerMask{rows_[layer]};
}

LayerMask PhysicsLayers::MaskOf(std::initializer_list<std::string_view> names) const {
  LayerMask mask = LayerMask::Nothing();
  for (std::string_view name : names) mask = mask.With(IndexOf(name));
  return mask;
}

}  // namespace rr
