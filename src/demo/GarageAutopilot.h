#pragma once
// `--autopilot` in the garage: once the showroom has stood for `kGarageSeconds`, the next-wave
// button is pressed for the player, unless a wave is loading by then (a play script chose one, such
// as the daily wave, and the autopilot only drives it). In a run that has been through the garage, the
// end of a game is followed, `kResultSeconds` later, by the result panel's quit, so that an
// autopilot run goes garage → level → result → garage → level on its own. A run started in a
// level stays on its result panel. The driving itself is the vehicle autopilot's business.
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"

namespace rr {

class TQ_MainMenuManager;

/// The engine system that presses the garage's next-wave button and quits finished levels.
class GarageAutopilot : public EngineSystem {
 public:
  /// Game seconds the result panel stays up before the autopilot quits to the garage.
  static constexpr float kResultSeconds = 3.0f;
  /// Game seconds the garage is left to a play script before the autopilot presses PLAY.
  static constexpr float kGarageSeconds = 1.0f;

  GarageAutopilot();
  ~GarageAutopilot() override;
  GarageAutopilot(const GarageAutopilot&) = delete;
  GarageAutopilot& operator=(const GarageAutopilot&) = delete;

  /// Adds the system to the engine once; later calls return the same one.
  static GarageAutopilot& Install(Engine& engine);

  void BeginFrame() override;

 private:
  void TQ_MainMenuManager_OnGarageReady(TQ_MainMenuManager* garage);
  void TQ_GamePlayManager_OnGameFinished(bool success, int points, int bonus);
  Handle<TQ_MainMenuManager> pending;
  bool cameThroughGarage = false;
  float quitIn = -1.0f;  // game seconds until the result panel is quit; below 0: none due
  float pressIn = -1.0f;  // game seconds until PLAY is pressed in the pending garage
};

}  // namespace rr
