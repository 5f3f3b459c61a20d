#pragma once
// Hands the heap's free pages back to the system once a new scene is active. A level's load and
// its first frames (among them the shaders a software rasteriser compiles) allocate and free
// several megabytes; the C library keeps freed pages resident, so without this the window's
// memory would step up with each new level although the memory in use stays flat.
#include <memory>

#include "platform/engine/Engine.h"

namespace rr {

class SceneSystem;

/// The engine system that releases free heap pages after every change of the active scene.
class MemoryRelease : public EngineSystem {
 public:
  /// Add it after the scene system, so that its BeginFrame follows the frame's scene switch.
  explicit MemoryRelease(SceneSystem& scenes);
  void BeginFrame() override;
  /// How many times free pages were released.
  int Releases() const { return releases; }

 private:
  // Shared with the scene system's handler, which may outlive this system at shutdown.
  std::shared_ptr<bool> due = std::make_shared<bool>(false);
  int releases = 0;
};

}  // namespace rr
