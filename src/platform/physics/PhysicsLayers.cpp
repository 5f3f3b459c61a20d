/*
 * Holds the layer names and two symmetric bit matrices, one for layers that collide and one for
 * pairs kept apart as a crowd. The setters keep every crowd pair a colliding pair as well. Loading
 * builds a second object through those same setters and replaces this one only after every check
 * has passed, so a failed load changes nothing but the error text.
 */
#include "platform/physics/PhysicsLayers.h"

#include "platform/engine/Json.h"

#include "platform/engine/TextFile.h"
#include "platform/physics/PhysicsConfigFile.h"

#include <functional>

namespace rr {

namespace {
// NameOf returns a reference, so its answer for a bad layer needs an object that outlives the
// call.
const std::string kEmpty;
}

PhysicsLayers::PhysicsLayers() {
  names_[0] = "Default";
  // Every layer meets every other until told otherwise, unnamed ones included.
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
  std::optional<json> parsed = ParsePhysicsConfig(text, source, "an object with \"format\", \"layers\", \"ignoredPairs\" and \"crowdPairs\"", error);
  if (!parsed) return false;
  json& doc = *parsed;
  if (!doc.contains("layers") || !doc["layers"].is_array() || doc["layers"].size() > kCount)
    return fail("/layers", "an array of at most 32 layer names");

  PhysicsLayers loaded;
  // Without this, a file that starts with "Default" would find that name taken by its own slot.
  loaded.names_[0].clear();
  const json& layers = doc["layers"];
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const std::string pointer = "/layers/" + std::to_string(i);
    if (!layers[i].is_string()) return fail(pointer, "a layer name (a string, empty for an unused layer)");
    std::string name = layers[i].get<std::string>();
    // Empty names may repeat, since they mark unused layers.
    if (!name.empty() && loaded.IndexOf(name) >= 0) return fail(pointer, "a name not used by another layer");
    loaded.names_[i] = std::move(name);
  }
  // Both lists hold [layer, layer] name pairs; `apply` records one found at `pointer`.
  auto readPairs = [&](const char* key, const std::function<bool(int, int, const std::string&)>& apply) {
    // A missing list is valid and means no pairs.
    if (!doc.contains(key)) return true;
    const std::string list = std::string("/") + key;
    const json& pairs = doc[key];
    if (!pairs.is_array()) return fail(list, "an array of [layer, layer] name pairs");
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      const std::string pointer = list + "/" + std::to_string(i);
      const json& pair = pairs[i];
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
        return fail(pointer, "a pair of layer names such as [\"Enemy\", \"WheelCollider\"]");
      // Both names may be the same layer, which sets how that layer meets itself. An empty name is
      // refused, as IndexOf never finds one.
      int a = loaded.IndexOf(pair[0].get<std::string>());
      int b = loaded.IndexOf(pair[1].get<std::string>());
      if (a < 0) return fail(pointer + "/0", "the name of a layer listed in /layers");
      if (b < 0) return fail(pointer + "/1", "the name of a layer listed in /layers");
      if (!apply(a, b, pointer)) return false;
    }
    return true;
  };
  // Ignored pairs must be read first: the crowd step tells a contradiction by Collides, and
  // SetCrowdPair would otherwise switch the ignored pair back on.
  if (!readPairs("ignoredPairs", [&](int a, int b, const std::string&) {
        loaded.SetCollides(a, b, false);
        return true;
      }))
    return false;
  std::uint32_t crowdLayers = 0;
  if (!readPairs("crowdPairs", [&](int a, int b, const std::string& pointer) {
        if (!loaded.Collides(a, b))
          return fail(pointer, "a pair that /ignoredPairs does not list (an ignored pair never meets; a crowd pair is kept apart)");
        loaded.SetCrowdPair(a, b, true);
        crowdLayers |= (1u << a) | (1u << b);
        return true;
      }))
    return false;
  // Two crowd bodies never meet in Bullet, so crowd layers may only meet each other as crowd pairs.
  for (int a = 0; a < kCount; ++a)
    for (int b = a; b < kCount; ++b) {
      // The inner loop starts at a, so a layer is checked against itself too. If layers 1 and 2
      // form the only crowd pair, crowdLayers is binary 110 and (1, 1) fails here, because it
      // collides by default; (1, 1) and (2, 2) each need an entry in one of the lists.
      if (!((crowdLayers >> a) & 1u) || !((crowdLayers >> b) & 1u)) continue;
      if (!loaded.Collides(a, b) || loaded.IsCrowdPair(a, b)) continue;
      return fail("/crowdPairs", "[\"" + loaded.names_[a] + "\", \"" + loaded.names_[b] +
                                     "\"] in /crowdPairs or /ignoredPairs as well: layers named in a crowd pair meet "
                                     "each other only as crowd pairs or not at all");
    }
  *this = std::move(loaded);
  return true;
}

// Matches the exact spelling, case included; -1 for an unknown or empty name.
int PhysicsLayers::IndexOf(std::string_view name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names_[i] == name) return i;
  return -1;
}

const std::string& PhysicsLayers::NameOf(int layer) const {
  return layer >= 0 && layer < kCount ? names_[layer] : kEmpty;
}

// Does not check for duplicates as loading does; IndexOf then finds the lowest layer of that name.
void PhysicsLayers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) names_[layer] = std::move(name);
}

namespace {

// Guards the array index and the shift, which is undefined for a negative count or one of 32 and
// more.
bool InRange(int a, int b) { return a >= 0 && a < PhysicsLayers::kCount && b >= 0 && b < PhysicsLayers::kCount; }

// Sets or clears the pair's bit in both layers' rows of a symmetric matrix.
void SetPair(std::array<std::uint32_t, PhysicsLayers::kCount>& rows, int a, int b, bool on) {
  if (on) {
    rows[a] |= 1u << b;
    rows[b] |= 1u << a;
  } else {
    rows[a] &= ~(1u << b);
    rows[b] &= ~(1u << a);
  }
}

}  // namespace

bool PhysicsLayers::Collides(int a, int b) const { return InRange(a, b) && ((rows_[a] >> b) & 1u); }

void PhysicsLayers::SetCollides(int a, int b, bool collides) {
  if (!InRange(a, b)) return;
  SetPair(rows_, a, b, collides);
  if (!collides) SetPair(crowdRows_, a, b, false);  // a pair that never meets is no crowd either
}

bool PhysicsLayers::IsCrowdPair(int a, int b) const { return InRange(a, b) && ((crowdRows_[a] >> b) & 1u); }

// Turning a crowd pair on also makes it collide; turning it off leaves the collision bit set, so
// the pair then meets as an ordinary one.
void PhysicsLayers::SetCrowdPair(int a, int b, bool crowd) {
  if (!InRange(a, b)) return;
  if (crowd) SetPair(rows_, a, b, true);
  SetPair(crowdRows_, a, b, crowd);
}

LayerMask PhysicsLayers::CrowdMask(int layer) const {
  if (layer < 0 || layer >= kCount) return LayerMask::Nothing();
  return LayerMask{crowdRows_[layer]};
}

LayerMask PhysicsLayers::CollisionMask(int layer) const {
  if (layer < 0 || layer >= kCount) return LayerMask::Nothing();
  return LayerMask{rows_[layer]};
}

LayerMask PhysicsLayers::MaskOf(std::initializer_list<std::string_view> names) const {
  LayerMask mask = LayerMask::Nothing();
  // An unknown name gives -1, for which With adds no bit, so it is skipped silently.
  for (std::string_view name : names) mask = mask.With(IndexOf(name));
  return mask;
}

}  // namespace rr
