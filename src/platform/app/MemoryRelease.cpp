#include "platform/app/MemoryRelease.h"

#include "platform/scene/SceneSystem.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rr {

MemoryRelease::MemoryRelease(SceneSystem& scenes) {
  scenes.onActiveSceneChanged.Add([due = due](Scene*, Scene*) { *due = true; });
}

void MemoryRelease::BeginFrame() {
  if (!*due) return;
  *due = false;
#if defined(__GLIBC__)
  malloc_trim(0);  // other allocators (Android's) return free pages on their own
#endif
  ++releases;
}

}  // namespace rr
