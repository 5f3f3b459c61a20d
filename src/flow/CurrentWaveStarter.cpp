/*
 * Starts the level of the current wave and shows the player's standing on a label. FirstFrame
 * fills the label and may call Play directly; otherwise Play waits for a button to call it.
 */
#include "flow/CurrentWaveStarter.h"

#include "demo/AutoStart.h"
#include "core/TQ_API.h"
#include "core/TQ_Waves.h"
#include "platform/engine/Log.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/TextLabel.h"

namespace rr {

void CurrentWaveStarter::Describe(TypeBuilder<CurrentWaveStarter>& t) {
  t.Field("loadOnFirstFrame", &CurrentWaveStarter::loadOnFirstFrame)
      .Field("info", &CurrentWaveStarter::info)
      .Operation("Play", &CurrentWaveStarter::Play);
}
RR_REGISTER(CurrentWaveStarter)

void CurrentWaveStarter::FirstFrame() {
  if (TextLabel* label = info.Get())
    label->SetText("Wave " + std::to_string(TQ_API::GetLatestWave() + 1) + "   Coins " +
                   std::to_string(TQ_API::GetCurrency()));
  // --autostart and --autopilot press PLAY for the player.
  if (loadOnFirstFrame || Engine::Current().GetSystem<AutoStart>()) Play();
}

void CurrentWaveStarter::Play() {
  TQ_Waves* waves = TQ_Waves::Instance();
  if (!waves || waves->wave.empty()) {
    Log::Error("No waves to play: content/assets/TQ_Waves.json is missing or empty.");
    return;
  }
  // Waves are indexed from 0, while the label adds 1, so index 0 is shown as "Wave 1". A negative
  // index falls back to the first wave.
  int current = TQ_API::GetLatestWave();
  if (current < 0) current = 0;
  // The wave is set before the scene load is requested, so the selection matches the level being
  // opened.
  TQ_API::SetWave(current);
  Scenes::Load(waves->wave[current].sceneName);
}

}  // namespace rr
