#include "platform/tools/ReplaySystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/UiSystem.h"

namespace rr {

namespace {
constexpr int kGarageBuildIndex = 1;
}  // namespace

ReplaySystem::ReplaySystem() {
  SceneSystem& scenes = Scenes::System();
  scenes.onSceneOpening.Add([this](const std::string& name) { SceneOpening(name); });
  scenes.onFocusLost.Add([this] { focusLost_ = true; });
  SetPlayerDrivingTap([this](const DrivingInput& asked) { return Tap(asked); });
}

ReplaySystem::~ReplaySystem() {
  SetPlayerDrivingTap({});
  SetPaused(false);
  if (tookOver_) {
    // The engine goes down mid-replay: the player's store and input still come back.
    if (playerStore_) Prefs::Swap(std::move(playerStore_));
    Input::Main() = Input::Live();
    Input::SetLiveApart(false);
  }
  // The scene system's events go with the engine, as this does: nothing raises them after.
}

ReplaySystem& ReplaySystem::Install(Engine& engine) {
  if (auto* existing = engine.GetSystem<ReplaySystem>()) return *existing;
  Scenes::System();
  UiSystem::Ensure();  // before: a shown frame's clicks on the controls land before the controls look
  return engine.AddSystem<ReplaySystem>();
}

ReplaySystem* ReplaySystem::Find() { return Engine::Exists() ? Engine::Current().GetSystem<ReplaySystem>() : nullptr; }

// ---- recording ---------------------------------------------------------------------------------

void ReplaySystem::SceneOpening(const std::string& name) {
  if (state_ == State::Starting && tookOver_ && name == playing_.scene) {
    BeginPlayback();
    return;
  }
  if (Replaying()) return;
  // A new tape from here: nothing of the new scene exists yet, the old one is gone.
  tape_ = ReplayTape();
  tape_.scene = name;
  tape_.randomState = Random::SaveState();
  drawsAtOpen_ = Random::Draws();
  tape_.clock = Engine::Current().GetClock();
  tape_.openedInFrame = Engine::Current().InFrame();
  if (PreferenceStore* store = Prefs::Store()) tape_.store = store->Entries();
  tape_.input = Input::Main();
  tape_.touchShown = DrivingControls::Main().TouchShown();
  snapshot_ = SnapshotOf(Input::Main());
  current_ = TapeFrame();
  recording_ = true;
  reportedFull_ = false;
}

bool ReplaySystem::Recording() const { return recording_ && (state_ == State::Off || (state_ == State::Starting && !tookOver_)); }

void ReplaySystem::PollInput() {
  if (!Recording()) return;
  current_.length = Time::UnscaledDelta();
  CollectInputChanges(Input::Main(), snapshot_, current_.changes);
  current_.focusLost = focusLost_;
  current_.held = Input::Main().Held();
}

DrivingInput ReplaySystem::Tap(const DrivingInput& asked) {
  if (state_ == State::Playing || state_ == State::Skipping) {
    if (drivingRead_ < frame_.driving.size()) return frame_.driving[drivingRead_++];
    if (!reportedDrift_)
      Log::Error("Replay drifted from the recording at frame " + std::to_string(played_) +
                 ": the vehicle read its input more often than it did in play");
    reportedDrift_ = true;
    return frame_.driving.empty() ? asked : frame_.driving.back();
  }
  if (Recording()) current_.driving.push_back(asked);
  return asked;
}

void ReplaySystem::Render() {
  focusLost_ = false;
  if (Replaying() && !Recording()) {
    if (!frameRan_) return;  // a redraw between recorded frames
    frameRan_ = false;
    if (static_cast<std::uint8_t>(Random::Draws() - drawsAtOpen_) != frame_.draws && !reportedDrift_) {
      // The recording's check: the wave's random draws kept pace so far, or the replay has left it.
      reportedDrift_ = true;
      Log::Error("Replay drifted from the recording at frame " + std::to_string(played_) +
                 ": the game drew other random numbers than in play");
    }
    ++played_;
    playedSeconds_ += frame_.length;
    if (played_ < playing_.Frames()) return;
    if (state_ == State::Skipping) {
      Finish();
    } else if (state_ == State::Playing) {
      state_ = State::Ended;
      Log::Info("Replay reached the end: " + std::to_string(played_) + " frames");
    }
    return;
  }
  if (!Recording()) return;
  current_.draws = static_cast<std::uint8_t>(Random::Draws() - drawsAtOpen_);
  tape_.Append(current_);
  current_ = TapeFrame();
  if (tape_.Full() && !reportedFull_) {
    reportedFull_ = true;
    Log::Info("Replay recording of " + tape_.scene + " stopped at " + std::to_string(tape_.Frames()) +
              " frames: a replay holds " + std::to_string(ReplayTape::kMaxBytes >> 20) + " MB of input");
  }
}

// ---- replaying ---------------------------------------------------------------------------------

std::string ReplaySystem::CannotReplay() const {
  if (Replaying()) return "a replay is playing";
  if (!recording_ || tape_.scene != Scenes::ActiveName()) return "nothing of this scene was recorded";
  if (tape_.Frames() == 0) return "nothing of this scene was recorded yet";
  if (tape_.Full()) return "the wave was too long to keep for a replay";
  return "";
}

bool ReplaySystem::Start() {
  const std::string why = CannotReplay();
  if (!why.empty()) {
    Log::Error("Replay refused: " + why);
    return false;
  }
  return Start(tape_);
}

bool ReplaySystem::Start(const ReplayTape& tape) {
  std::string why = CannotReplay();
  if (why.empty() && tape.scene != Scenes::ActiveName())
    why = "the recording is of " + tape.scene + ", the scene on screen is " + Scenes::ActiveName();
  else if (why.empty() && tape.Identity() != tape_.Identity())
    why = "the recording " + tape.Identity() + " is not the one of the wave on screen (" + tape_.Identity() +
          "): it started from another random seed";
  else if (why.empty() && (tape.Frames() == 0 || tape.Full()))
    why = tape.Full() ? "the recording is full" : "the recording is empty";
  if (!why.empty()) {
    Log::Error("Replay refused: " + why);
    return false;
  }
  playOwn_ = &tape == &tape_;
  if (!playOwn_) playing_ = tape;
  speed_ = 1.0f;
  credit_ = 0.0f;
  SetPaused(false);
  skipAfterStart_ = false;
  state_ = State::Starting;
  // The frame this was asked in runs to its end and is recorded; the replay takes over from the
  // next shown frame on (FramesToRun).
  Engine::Current().SetPacer(this);
  return true;
}

void ReplaySystem::TakeOver() {
  if (playOwn_) playing_ = tape_;
  reader_ = ReplayTape::Reader(playing_);
  lengthSeconds_ = 0.0;
  {
    ReplayTape::Reader all(playing_);
    TapeFrame f;
    while (all.Next(f)) lengthSeconds_ += f.length;
  }
  played_ = 0;
  playedSeconds_ = 0.0;
  reportedDrift_ = false;
  frameRan_ = false;
  randomAtStart_ = Random::SaveState();
  // The store the replay writes is a throwaway; the player's is put back untouched at the end.
  playerStore_ = Prefs::Swap(PreferenceStore::OpenInMemory());
  Input::SetLiveApart(true);
  tookOver_ = true;
  Scenes::System().Load(playing_.scene);
  Log::Info("Replay of " + playing_.scene + ": " + std::to_string(playing_.Frames()) + " frames in " +
            std::to_string(playing_.Bytes()) + " bytes");
}

void ReplaySystem::BeginPlayback() {
  // The old scene has gone (its last writes went to the throwaway store); the new one has no
  // component yet. Everything it will read is put back as it was when the play opened it.
  Engine::Clock& clock = Engine::Current().GetClock();
  const std::uint64_t frame = clock.frame;  // frames keep counting: tools and screenshots count them
  clock = playing_.clock;
  clock.frame = frame;
  if (!playing_.openedInFrame) {
    // Opened before the run's first frame (the start scene): that frame's clocks come on top.
    ReplayTape::Reader first(playing_);
    TapeFrame f;
    if (first.Next(f)) Engine::Current().AdvanceClock(f.length);
  }
  Random::RestoreState(playing_.randomState);
  drawsAtOpen_ = Random::Draws();
  if (PreferenceStore* store = Prefs::Store()) {
    store->DeleteAll();
    for (const PrefEntry& e : playing_.store) store->Set(e.key, e.value);
  }
  Input::Main() = playing_.input;
  DrivingControls::Main().SetTouchShown(playing_.touchShown);
  state_ = skipAfterStart_ ? State::Skipping : State::Playing;
  onStarted.Raise();
}

void ReplaySystem::BeginFrame() {
  if (state_ != State::Playing && state_ != State::Skipping) return;
  if (!reader_.Next(frame_)) return;
  frameRan_ = true;
  drivingRead_ = 0;
  Input& input = Input::Main();
  for (const InputChange& c : frame_.changes) ApplyInputChange(input, c);
  input.SetHeld(frame_.held);
  if (frame_.focusLost) Scenes::System().NotifyFocusLost();
}

void ReplaySystem::PollLiveInput() {
  if (Replaying()) onShownFrame.Raise();
}

void ReplaySystem::FramesToRun(float, std::vector<float>& lengths) {
  const std::size_t left = playing_.Frames() - std::min(played_, playing_.Frames());
  std::size_t n = 0;
  switch (state_) {
    case State::Off:
    case State::Ended: return;
    case State::Starting:
      if (!tookOver_) TakeOver();
      n = 1;  // the frame that opens the scene again
      break;
    case State::Skipping: n = std::min<std::size_t>(left, kSkipFramesPerShow); break;
    case State::Playing:
      if (paused_) return;
      credit_ += speed_;
      n = static_cast<std::size_t>(std::floor(credit_ + 1e-4f));
      credit_ -= static_cast<float>(n);
      n = std::min(n, left);
      break;
  }
  ReplayTape::Reader peek = reader_;
  TapeFrame f;
  for (std::size_t i = 0; i < n && peek.Next(f); ++i) lengths.push_back(f.length);
}

void ReplaySystem::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  // No frame runs while held, so nothing would stop the engine's drone or a burning wreck's roar:
  // the listener's pause holds them, as the game's own pause does. The controls' clicks ignore it.
  if (paused) {
    listenerWasPaused_ = AudioListener::Paused();
    AudioListener::SetPaused(true);
  } else {
    AudioListener::SetPaused(listenerWasPaused_);
  }
}

void ReplaySystem::SetSpeed(float speed) {
  float best = kSpeeds[0];
  for (float s : kSpeeds)
    if (std::abs(s - speed) < std::abs(best - speed)) best = s;
  speed_ = best;
  credit_ = 0.0f;
}

void ReplaySystem::Exit() {
  if (state_ == State::Off) return;
  SetPaused(false);
  if (state_ == State::Ended) Finish();
  else if (state_ == State::Starting) skipAfterStart_ = true;
  else state_ = State::Skipping;
}

void ReplaySystem::Finish() {
  if (Random::SaveState() != randomAtStart_ && !reportedDrift_) {
    reportedDrift_ = true;
    Log::Error("Replay drifted: the random generator ended elsewhere than the play left it");
  }
  Random::RestoreState(randomAtStart_);
  Prefs::Swap(std::move(playerStore_));
  Input::Main() = Input::Live();
  Input::SetLiveApart(false);
  state_ = State::Off;
  tookOver_ = false;
  Engine::Current().SetPacer(nullptr);
  Log::Info("Replay ended");
  onEnded.Raise();
  if (reportedDrift_) {
    // What is on screen is not how the play ended: rather than show a result that was not the
    // player's, go to the garage (the store holds what the play earned).
    Log::Error("Replay drifted: the scene on screen is not the play's; back to the garage");
    Scenes::System().Load(kGarageBuildIndex);
  }
}

}  // namespace rr
