/*
 * Carries an unattended run through the garage and out of finished levels. Two event handlers only
 * set timers and remember the garage; BeginFrame counts the timers down and does the pressing and
 * quitting. The flag cameThroughGarage links the two halves, as no quit is scheduled until a
 * garage has been ready once.
 */
#include "demo/GarageAutopilot.h"

#include "core/TQ_GamePlayManager.h"
#include "garage/TQ_MainMenuManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/Button.h"

namespace rr {

GarageAutopilot::GarageAutopilot() {
  TQ_MainMenuManager::OnGarageReady.Add(this, &GarageAutopilot::TQ_MainMenuManager_OnGarageReady);
  TQ_GamePlayManager::OnGameFinished.Add(this, &GarageAutopilot::TQ_GamePlayManager_OnGameFinished);
}

// Mirrors the constructor: the events are static and were given this object's address, so both
// subscriptions must end with it.
GarageAutopilot::~GarageAutopilot() {
  TQ_MainMenuManager::OnGarageReady.Remove(this, &GarageAutopilot::TQ_MainMenuManager_OnGarageReady);
  TQ_GamePlayManager::OnGameFinished.Remove(this, &GarageAutopilot::TQ_GamePlayManager_OnGameFinished);
}

GarageAutopilot& GarageAutopilot::Install(Engine& engine) {
  if (GarageAutopilot* existing = engine.GetSystem<GarageAutopilot>()) return *existing;
  return engine.AddSystem<GarageAutopilot>();
}

void GarageAutopilot::TQ_MainMenuManager_OnGarageReady(TQ_MainMenuManager* garage) {
  pending = garage;
  pressIn = kGarageSeconds;
  cameThroughGarage = true;
  // Cancels a quit still counting down, so it cannot fire after the garage has come up.
  quitIn = -1.0f;
}

void GarageAutopilot::TQ_GamePlayManager_OnGameFinished(bool, int, int) {
  if (cameThroughGarage) quitIn = kResultSeconds;
}

void GarageAutopilot::BeginFrame() {
  if (quitIn >= 0.0f) {
    quitIn -= Time::Delta();
    // Checked only on the frame the timer crosses zero; it then stays negative, so one finished
    // game causes one quit.
    if (quitIn < 0.0f)
      if (TQ_GamePlayManager* level = TQ_GamePlayManager::Instance()) level->QuitGame();
  }
  TQ_MainMenuManager* garage = pending.Get();
  if (!garage) return;
  pressIn -= Time::Delta();
  if (pressIn > 0.0f) return;
  // Cleared before acting, so each ready garage gets a single attempt even when the press is
  // skipped or fails.
  pending.Reset();
  if (garage->Loading() && !garage->Loading()->IsDone()) return;  // a wave was chosen for the autopilot to drive
  Button* next = garage->nextWaveButton.Get();
  if (next && next->GetNode().ActiveInHierarchy()) {
    next->Press();
  } else {
    Log::Error("Autopilot: the garage shows no next-wave button (the shown vehicle is not owned); playing the next wave directly.");
    garage->OpenNextWave();
  }
}

}  // namespace rr
