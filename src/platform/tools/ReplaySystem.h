#pragma once
// Instant replays. While the game plays, every scene is recorded from the frame it opens
// (ReplayTape.h says what a tape holds and why that is enough). Start() replays the recording
// of the scene on screen: the player's preference store is put aside for an in-memory copy of
// the store as it was when the scene opened, the scene is loaded again, the clocks and the random
// generator are put back as they were, and the recorded frames run with their recorded lengths
// and input. The player's own input (Input::Live) works only the replay's controls meanwhile.
//
// Pace: the replay is the engine's frame pacer (Engine.h, THE SHOWN FRAME): at speed s it runs
// s recorded frames per shown frame (4x: four; 0.25x: one every fourth), never a longer frame,
// so the replay stays exact; paused it runs none. At the end it holds on the last frame; Exit()
// runs what is left at once (kSkipFramesPerShow a shown frame) and then hands the scene back as
// the play left it: the player's store, input and random generator return, and recording goes on.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Event.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/tools/ReplayTape.h"

namespace rr {

/// Records scenes and replays them.
class ReplaySystem : public EngineSystem, public FramePacer {
 public:
  /// The speeds the controls offer, slowest first.
  static constexpr float kSpeeds[] = {0.25f, 0.5f, 1.0f, 2.0f, 4.0f};
  /// Frames a shown frame runs while Exit() takes the replay to its end.
  static constexpr int kSkipFramesPerShow = 120;

  /// Where a replay stands.
  enum class State { Off, Starting, Playing, Ended, Skipping };

  ReplaySystem();
  ~ReplaySystem() override;
  ReplaySystem(const ReplaySystem&) = delete;
  ReplaySystem& operator=(const ReplaySystem&) = delete;

  /// Adds the system to the engine once (after the scene and UI systems); later calls return it.
  static ReplaySystem& Install(Engine& engine);
  /// The current engine's system, or null.
  static ReplaySystem* Find();

  /// The recording of the scene on screen (empty before any scene opened).
  const ReplayTape& Tape() const { return tape_; }
  /// Why the scene on screen cannot be replayed now, or "" when it can.
  std::string CannotReplay() const;
  /// Replays the scene on screen from its start. False, with an error line saying why, if not.
  bool Start();
  /// Replays a tape: only the recording of the scene on screen is taken; any other (another
  /// level, another start) is refused with an error line saying which it is.
  bool Start(const ReplayTape& tape);
  /// Where the replay stands.
  State GetState() const { return state_; }
  /// True from Start until the scene is handed back.
  bool Replaying() const { return state_ != State::Off; }
  /// Recorded frames per shown frame, one of kSpeeds.
  void SetSpeed(float speed);
  /// The speed.
  float Speed() const { return speed_; }
  /// Holds the replay on its frame and its sounds with it (the controls and camera still work).
  void SetPaused(bool paused);
  /// True while held.
  bool Paused() const { return paused_; }
  /// Ends the replay: runs what is left of it quickly and hands the scene back as the play left it.
  void Exit();
  /// Recorded frames run so far.
  std::size_t Position() const { return played_; }
  /// Recorded frames in all.
  std::size_t Length() const { return playing_.Frames(); }
  /// Seconds of the recording run so far and in all (unscaled frame lengths).
  double PositionSeconds() const { return playedSeconds_; }
  double LengthSeconds() const { return lengthSeconds_; }

  /// Raised once per shown frame of a replay, after the player's live input was polled.
  Event<> onShownFrame;
  /// Raised when a replay has started (its scene loaded again) and when it has handed back.
  Event<> onStarted, onEnded;

  void BeginFrame() override;
  void PollInput() override;
  void Render() override;
  void PollLiveInput() override;
  void FramesToRun(float realSeconds, std::vector<float>& lengths) override;

 private:
  void SceneOpening(const std::string& name);
  void TakeOver();
  void BeginPlayback();
  bool Recording() const;
  DrivingInput Tap(const DrivingInput& asked);
  void Finish();

  // Recording.
  ReplayTape tape_;
  bool recording_ = false;
  TapeFrame current_;
  InputSnapshot snapshot_;
  bool focusLost_ = false;
  bool reportedFull_ = false;
  std::uint64_t drawsAtOpen_ = 0;  // the random draws before the scene recorded or replayed opened
  // Replaying.
  State state_ = State::Off;
  ReplayTape playing_;
  ReplayTape::Reader reader_{playing_};
  TapeFrame frame_;
  std::size_t drivingRead_ = 0;
  bool frameRan_ = false;
  bool reportedDrift_ = false;
  std::size_t played_ = 0;
  double playedSeconds_ = 0.0, lengthSeconds_ = 0.0;
  float speed_ = 1.0f, credit_ = 0.0f;
  bool paused_ = false;
  bool listenerWasPaused_ = false;  // the game's own listener pause, back when the replay plays on
  bool playOwn_ = false, tookOver_ = false, skipAfterStart_ = false;
  std::unique_ptr<PreferenceStore> playerStore_;
  std::string randomAtStart_;
};

}  // namespace rr
