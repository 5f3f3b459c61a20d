#pragma once
// `--autopilot` in the garage: once the showroom stands, the next-wave button is pressed for the
// player (at the start of the following frame), so that an autopilot run goes garage → level →
// result → garage → level on its own. The level's driving is the vehicle autopilot's business.
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"

namespace rr {

class TQ_MainMenuManager;

/// The engine system that presses the garage's next-wave button.
class GarageAutopilot : public EngineSystem {
 public:
  GarageAutopilot();
  ~GarageAutopilot() override;
  GarageAutopilot(const GarageAutopilot&) = delete;
  GarageAutopilot& operator=(const GarageAutopilot&) = delete;

  /// Adds the system to the engine once; later calls return the same one.
  static GarageAutopilot& Install(Engine& engine);

  void BeginFrame() override;

 private:
  void TQ_MainMenuManager_OnGarageReady(TQ_MainMenuManager* garage);
  Handle<TQ_MainMenuManager> pending;
};

}  // namespace rr
