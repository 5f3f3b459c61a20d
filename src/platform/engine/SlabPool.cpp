#include "platform/engine/SlabPool.h"

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define RR_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define RR_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define RR_POISON(p, n) ((void)(p), (void)(n))
#define RR_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace rr {
namespace {
// A kind made a few times (a manager, a menu) takes a small first slab; a crowd's kinds grow
// to slabs of this many bytes, large enough that a pass rarely crosses from one to the next.
constexpr std::size_t kLargestSlabBytes = 64 * 1024;
constexpr std::size_t kFirstSlabBlocks = 4;
constexpr std::size_t kSlabAlign = 64;
}  // namespace

SlabPool::SlabPool(std::size_t size, std::size_t alignment)
    : blockSize(std::max(size, sizeof(FreeBlock))), align(std::max(alignment, alignof(FreeBlock))),
      blocksPerSlab(kFirstSlabBlocks) {
  blockSize = (blockSize + align - 1) / align * align;
}

void SlabPool::AddSlab() {
  // Slabs start on a cache line, so blocks of a multiple of 64 bytes (a node's) are whole lines.
  char* slab = static_cast<char*>(::operator new(blocksPerSlab * blockSize, std::align_val_t{std::max(align, kSlabAlign)}));
  slabs.push_back(slab);
  fresh = slab;
  freshLeft = blocksPerSlab;
  RR_POISON(slab, blocksPerSlab * blockSize);
  blocksPerSlab = std::max(blocksPerSlab, std::min(blocksPerSlab * 2, kLargestSlabBytes / blockSize));
}

void* SlabPool::Allocate() {
  std::lock_guard<std::mutex> lock(guard);
  void* block;
  if (freeList) {
    RR_UNPOISON(freeList, blockSize);
    block = freeList;
    freeList = freeList->next;
  } else {
    if (freshLeft == 0) AddSlab();
    block = fresh;
    fresh += blockSize;
    --freshLeft;
    RR_UNPOISON(block, blockSize);
  }
  ++inUse;
  return block;
}

void SlabPool::Free(void* block) {
  if (!block) return;
  std::lock_guard<std::mutex> lock(guard);
  auto* b = static_cast<FreeBlock*>(block);
  b->next = freeList;
  freeList = b;
  RR_POISON(block, blockSize);
  --inUse;
}

namespace {
constexpr std::size_t kShortListStep = 16;
SlabPool& ShortListPool(std::size_t bytes) {
  static SlabPool* const* pools = [] {
    auto* made = new SlabPool*[kShortListBytes / kShortListStep];
    for (std::size_t i = 0; i < kShortListBytes / kShortListStep; ++i)
      made[i] = new SlabPool((i + 1) * kShortListStep, kShortListStep);
    return made;
  }();
  return *pools[(std::max<std::size_t>(bytes, 1) - 1) / kShortListStep];
}
}  // namespace

void* AllocateShortList(std::size_t bytes) { return ShortListPool(bytes).Allocate(); }
void FreeShortList(void* block, std::size_t bytes) { ShortListPool(bytes).Free(block); }

std::size_t SlabPool::InUse() const {
  std::lock_guard<std::mutex> lock(guard);
  return inUse;
}

}  // namespace rr
