#pragma once
// GL objects made from shared CPU objects (meshes, images), kept while the CPU object lives and
// remade when it changes. Keyed by identity, so a freed object whose address is reused is not
// mistaken for the old one.
#include <GLES3/gl3.h>

#include <functional>
#include <memory>
#include <unordered_map>

namespace rr {

/// Cache of GPU resources of type Gpu made from shared objects of type Cpu.
template <typename Cpu, typename Gpu>
class GpuCache {
 public:
  /// Releases one GPU resource.
  using Release = std::function<void(Gpu&)>;
  /// Makes (or remakes, into the given slot) the GPU resource of an object.
  using Make = std::function<void(const Cpu&, Gpu&)>;

  /// Sets how resources are made and freed.
  GpuCache(Make make, Release release) : make_(std::move(make)), release_(std::move(release)) {}
  ~GpuCache() { Clear(); }

  /// The resource of an object, made on first use; version changes remake it.
  Gpu& Get(const std::shared_ptr<const Cpu>& object, std::uint32_t version = 0) {
    Entry& e = entries_[object.get()];
    bool same = e.made && !e.owner.expired() && !e.owner.owner_before(object) && !object.owner_before(e.owner);
    if (!same || e.version != version) {
      if (e.made) release_(e.gpu);
      e.gpu = Gpu{};
      make_(*object, e.gpu);
      e.owner = object;
      e.version = version;
      e.made = true;
    }
    return e.gpu;
  }

  /// Frees the resources of objects that are gone.
  void Purge() {
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (it->second.owner.expired()) {
        release_(it->second.gpu);
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
  }

  /// Frees everything.
  void Clear() {
    for (auto& [key, e] : entries_) release_(e.gpu);
    entries_.clear();
  }

 private:
  struct Entry {
    std::weak_ptr<const Cpu> owner;
    std::uint32_t version = 0;
    bool made = false;
    Gpu gpu{};
  };
  Make make_;
  Release release_;
  std::unordered_map<const Cpu*, Entry> entries_;
};

}  // namespace rr
