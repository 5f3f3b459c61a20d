#pragma once
// The 32 named physics layers and which pairs of them collide, loaded from
// content/physics/layers.json. Bodies and colliders carry a layer index; the world turns it into
// Bullet's group bit (1 << layer) and mask (the layer's row of the matrix).
//
// Crowd pairs ("crowdPairs") are colliding pairs whose upright round bodies the world keeps apart
// itself, on the ground plane, instead of through Bullet's contacts (PhysicsWorld.h, "Crowds"): a
// dense crowd then costs the same per body as a sparse one. Such pairs raise no contact events.
// Every layer named in a crowd pair must meet every other such layer (itself included) either as
// a crowd pair or as an ignored pair, so that two crowd bodies never need Bullet between them.
#include "platform/physics/LayerMask.h"

#include <array>
#include <string>
#include <string_view>

namespace rr {

/// Layer names and the symmetric collision matrix.
class PhysicsLayers {
 public:
  static constexpr int kCount = 32;  ///< number of layers

  /// Layer 0 named "Default", the others unnamed, every pair colliding.
  PhysicsLayers();

  /// Reads a layers file (see content/physics/layers.json). On failure returns false, sets `error`
  /// to one line naming the file, the JSON pointer and what was expected, and leaves this unchanged.
  bool LoadFile(const std::string& path, std::string& error);
  /// The same from JSON text; `source` names it in errors.
  bool LoadText(std::string_view text, const std::string& source, std::string& error);

  /// The index of the named layer, or -1 if no layer has that name.
  int IndexOf(std::string_view name) const;
  /// The name of a layer (empty for unnamed or out-of-range layers).
  const std::string& NameOf(int layer) const;
  /// Renames a layer (0..31).
  void SetName(int layer, std::string name);

  /// True if bodies on the two layers collide (and queries see one from the other).
  bool Collides(int a, int b) const;
  /// Sets whether two layers collide (both directions).
  void SetCollides(int a, int b, bool collides);
  /// The layers that collide with `layer`: the Bullet mask of a body on it.
  LayerMask CollisionMask(int layer) const;
  /// True if the two layers are a crowd pair: they collide, kept apart by the world's crowd pass.
  bool IsCrowdPair(int a, int b) const;
  /// Makes two layers a crowd pair (they then collide) or an ordinary colliding pair again.
  void SetCrowdPair(int a, int b, bool crowd);
  /// The layers that are crowd pairs with `layer`.
  LayerMask CrowdMask(int layer) const;
  /// The mask of the named layers; names of no layer add nothing.
  LayerMask MaskOf(std::initializer_list<std::string_view> names) const;

 private:
  std::array<std::string, kCount> names_;
  std::array<std::uint32_t, kCount> rows_{};
  std::array<std::uint32_t, kCount> crowdRows_{};
};

}  // namespace rr
