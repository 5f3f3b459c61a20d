#pragma once
// Storage for the objects a crowd is made of (nodes, components). Each kind of block gets its own
// pool of slabs, so a pass over one component type walks memory that lies together, in the order
// the objects were made, and no block carries an allocator header. A freed block goes back to its
// pool for the next object of the same kind (a wave's zombies reuse the last wave's); slabs are
// kept for the process's lifetime, so memory stays flat from wave to wave.
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace rr {

/// Fixed-size blocks carved from slabs; safe to use from several threads (content loads off the main one).
class SlabPool {
 public:
  /// A pool of blocks of `size` bytes aligned to `align`.
  SlabPool(std::size_t size, std::size_t align);
  SlabPool(const SlabPool&) = delete;
  SlabPool& operator=(const SlabPool&) = delete;

  /// One block (throws std::bad_alloc when memory runs out).
  void* Allocate();
  /// Gives back a block this pool handed out.
  void Free(void* block);
  /// Bytes of one block.
  std::size_t BlockSize() const { return blockSize; }
  /// Blocks handed out and not given back.
  std::size_t InUse() const;

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  void AddSlab();
  mutable std::mutex guard;
  std::size_t blockSize;
  std::size_t align;
  std::size_t blocksPerSlab;
  FreeBlock* freeList = nullptr;
  char* fresh = nullptr;       // the untouched rest of the newest slab, handed out in address order
  std::size_t freshLeft = 0;
  std::size_t inUse = 0;
  std::vector<void*> slabs;    // kept so the slabs stay reachable (leak checkers) and countable
};

/// The one pool for blocks of type U (never destroyed: objects may outlive static destructors).
template <class U>
SlabPool& PoolFor() {
  static SlabPool* pool = new SlabPool(sizeof(U), alignof(U));
  return *pool;
}

/// A block of 1..kShortListBytes bytes (16-aligned) from the pool of its size, rounded up to 16.
void* AllocateShortList(std::size_t bytes);
/// Gives back a block of AllocateShortList(bytes).
void FreeShortList(void* block, std::size_t bytes);
/// The largest block AllocateShortList hands out.
constexpr std::size_t kShortListBytes = 256;

/// Where PooledAllocator takes single objects from: the pool of their kind.
struct OneObjectBlocks {
  template <class T>
  static bool Takes(std::size_t n) { return n == 1; }
  template <class T>
  static void* Get(std::size_t) { return PoolFor<T>().Allocate(); }
  template <class T>
  static void Put(void* p, std::size_t) { PoolFor<T>().Free(p); }
};

/// Where PooledAllocator takes short lists from: the pools by size.
struct ShortListBlocks {
  template <class T>
  static bool Takes(std::size_t n) { return alignof(T) <= 16 && n <= kShortListBytes / sizeof(T); }
  template <class T>
  static void* Get(std::size_t n) { return AllocateShortList(n * sizeof(T)); }
  template <class T>
  static void Put(void* p, std::size_t n) { FreeShortList(p, n * sizeof(T)); }
};

/// A standard allocator over slab pools, without the header and rounding a heap block has; what
/// `Blocks` does not take goes to the heap.
template <class T, class Blocks>
struct PooledAllocator {
  using value_type = T;
  PooledAllocator() = default;
  template <class U>
  PooledAllocator(const PooledAllocator<U, Blocks>&) {}  // NOLINT: rebinding is implicit for allocators
  T* allocate(std::size_t n) {
    if (Blocks::template Takes<T>(n)) return static_cast<T*>(Blocks::template Get<T>(n));
    return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{alignof(T)}));
  }
  void deallocate(T* p, std::size_t n) {
    if (Blocks::template Takes<T>(n)) Blocks::template Put<T>(p, n);
    else ::operator delete(p, std::align_val_t{alignof(T)});
  }
  template <class U>
  bool operator==(const PooledAllocator<U, Blocks>&) const { return true; }
};

/// With std::allocate_shared an object and its shared count sit in one block from the pool of
/// its kind, as std::make_shared would put them in one heap block.
template <class T>
using PoolAllocator = PooledAllocator<T, OneObjectBlocks>;

/// For the short lists of a crowd's objects (a node's children and components): storage up to
/// kShortListBytes from the pools by size, longer lists from the heap.
template <class T>
using ShortListAllocator = PooledAllocator<T, ShortListBlocks>;

/// std::make_shared, with the block from the pool of its kind.
template <class T, class... Args>
std::shared_ptr<T> MakePooled(Args&&... args) {
  return std::allocate_shared<T>(PoolAllocator<T>{}, std::forward<Args>(args)...);
}

}  // namespace rr
