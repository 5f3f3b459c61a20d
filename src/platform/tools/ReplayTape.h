#pragma once
// The recording of one scene for an instant replay, from the frame the scene opened: what the
// game's state then depended on (the random generator's state, the clocks, the preference store,
// the input held), and per frame what changed the game from outside: the frame's length, the
// player's input changes (keys, controllers, mouse, touches), a lost focus, and the driving
// input the player's vehicle took at each physics step (from the controls or a bot). Nothing
// else reaches the game: with these a replay runs the scene again to the same state.
//
// Frames are kept compactly: one byte of flags, the length only when it changed, the input
// changes only when there are some, and each driving read as a byte of changed fields followed
// by those fields. A wave driven by a bot at a fixed frame length takes about 6 bytes a frame;
// by a player in the window about 10. The tape stops at kMaxBytes (about 14 minutes at 10
// bytes a frame at 60 frames a second) and says so; a full tape is not replayed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/DrivingControls.h"
#include "platform/input/Input.h"
#include "platform/input/InputChanges.h"
#include "platform/prefs/PrefValue.h"

namespace rr {

/// One recorded frame, as written and as read back.
struct TapeFrame {
  float length = 0.0f;                  ///< the frame's unscaled length, seconds
  std::vector<InputChange> changes;     ///< the player's input changes
  bool focusLost = false;               ///< the window lost the focus in this frame
  bool held = false;                    ///< an advert held the game's input
  std::uint8_t draws = 0;               ///< the random generator's draw count at its end, low byte
  std::vector<DrivingInput> driving;    ///< what the player's vehicle took, one per read
};

/// A recording.
class ReplayTape {
 public:
  /// The most the frames may take; a tape that would grow beyond stops recording and is full.
  static constexpr std::size_t kMaxBytes = std::size_t{8} << 20;

  std::string scene;                 ///< the scene recorded
  std::string randomState;           ///< the shared generator when it opened
  Engine::Clock clock;               ///< the clocks when it opened
  bool openedInFrame = true;         ///< in a frame (its clocks advanced), not before the first
  std::vector<PrefEntry> store;      ///< the preference store when it opened
  Input input;                       ///< the input when it opened
  bool touchShown = false;           ///< the touch driving buttons were shown

  /// Appends a frame (nothing once full).
  void Append(const TapeFrame& frame);
  /// Number of frames.
  std::size_t Frames() const { return frames_; }
  /// Bytes the frames take.
  std::size_t Bytes() const { return bytes_.size(); }
  /// True once a frame did not fit.
  bool Full() const { return full_; }
  /// A short name of the recorded start (scene and the generator's state), to tell tapes apart.
  std::string Identity() const;

  /// Reads the frames in order.
  class Reader {
   public:
    explicit Reader(const ReplayTape& tape) : tape_(&tape) {}
    /// The next frame; false at the end.
    bool Next(TapeFrame& frame);
    /// Frames read so far.
    std::size_t Position() const { return index_; }

   private:
    const ReplayTape* tape_;
    std::size_t at_ = 0, index_ = 0;
    float length_ = 0.0f;
    DrivingInput driving_;
  };

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t frames_ = 0;
  bool full_ = false;
  float lastLength_ = -1.0f;
  DrivingInput lastDriving_;
};

}  // namespace rr
