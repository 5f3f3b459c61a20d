#pragma once
// `--autostart`: presses start for the player. Once a level's gameplay manager has spawned the
// vehicle, the HUD's StartGame (what the START button does) is called at the start of the next frame (after every handler of the spawn
// has run), in every level the run enters.
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"

namespace rr {

class TQ_GamePlayManager;
class TQ_PlayerManager;

/// The engine system behind `--autostart` (and `--autopilot`, which presses start as well).
class AutoStart : public EngineSystem {
 public:
  AutoStart();
  ~AutoStart() override;
  AutoStart(const AutoStart&) = delete;
  AutoStart& operator=(const AutoStart&) = delete;

  /// Adds the system to the engine once; later calls return the same one.
  static AutoStart& Install(Engine& engine);
  /// Presses START as a player does: the HUD leaves its entrance panel and starts the count-down;
  /// a level without a HUD is started on its gameplay manager.
  static void PressStart(TQ_GamePlayManager& manager);

  void BeginFrame() override;

 private:
  void TQ_GamePlayManager_OnPlayerSpawned(TQ_PlayerManager* player);
  Handle<TQ_GamePlayManager> pending;
};

}  // namespace rr
