#pragma once
// Advances the audio system once a frame (step 0 of the frame, real time): sounds that ended free
// their voices before any hook asks whether they play. Audio components install it themselves.
#include "platform/engine/Engine.h"

namespace rr {

/// The engine system that runs AudioSystem::Update.
class AudioFrameSystem : public EngineSystem {
 public:
  /// Calls AudioSystem::Update with the frame's unscaled time.
  void BeginFrame() override;
  /// Adds the system to the current engine if it has none (at the next notification point, so
  /// never while the engine walks its systems).
  static void EnsureInstalled();
};

}  // namespace rr
