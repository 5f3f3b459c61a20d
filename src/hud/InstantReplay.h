#pragma once
// The result panels' REPLAY button: Play() replays the wave just played from its start (the
// engine's ReplaySystem recorded it) and opens the replay's controls over it. Nothing happens
// while a replay is already on (the recording itself ends with this very press).
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

/// Starts the instant replay of the wave on screen.
class InstantReplay : public Component {
  RR_TYPE(InstantReplay)
 public:
  /// Replays the wave just played; a refusal (nothing recorded, too long) writes why to the log.
  void Play();
};

}  // namespace rr
