#pragma once
// Where a touching pair sits in PhysicsWorld's dense pair list, by the pair's key (its two object
// ids), and where a body sits in its body list, by its id. Looked up per manifold and per moved
// body each step, so it is an open-addressed table in one block of memory (linear probing,
// deletion by shifting back) rather than a node per entry.
#include <cstdint>
#include <vector>

namespace rr {

/// Maps a non-zero 64-bit pair key to a place in a list.
class PhysicsPairIndex {
 public:
  static constexpr std::uint32_t kNone = ~std::uint32_t{0};

  /// The place of key, or kNone.
  std::uint32_t Find(std::uint64_t key) const {
    if (slots_.empty()) return kNone;
    for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
      const Slot& s = slots_[i];
      if (s.key == key) return s.place;
      if (s.key == 0) return kNone;
    }
  }
  /// Records key at place, replacing its place if key is there already.
  void Set(std::uint64_t key, std::uint32_t place) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.key == key) {
        s.place = place;
        return;
      }
      if (s.key == 0) {
        s = Slot{key, place};
        ++count_;
        return;
      }
    }
  }
  /// Forgets key (no effect if it is not there).
  void Erase(std::uint64_t key) {
    if (slots_.empty()) return;
    std::size_t i = Home(key);
    while (slots_[i].key != key) {
      if (slots_[i].key == 0) return;
      i = (i + 1) & mask_;
    }
    // Shift back each later entry of the run whose home does not lie between the hole and itself.
    for (std::size_t j = (i + 1) & mask_; slots_[j].key != 0; j = (j + 1) & mask_) {
      const std::size_t home = Home(slots_[j].key);
      const bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
      if (stays) continue;
      slots_[i] = slots_[j];
      i = j;
    }
    slots_[i] = Slot{};
    --count_;
  }
  /// Forgets every key.
  void Clear() {
    slots_.assign(slots_.size(), Slot{});
    count_ = 0;
  }

 private:
  struct Slot {
    std::uint64_t key = 0;  // 0: empty (object ids start at 1)
    std::uint32_t place = 0;
  };

  std::size_t Home(std::uint64_t key) const {
    std::uint64_t h = key * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h ^ (h >> 29)) & mask_;
  }
  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 256 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    count_ = 0;
    for (const Slot& s : old)
      if (s.key != 0) Set(s.key, s.place);
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

}  // namespace rr
