/*
 * Loads the next scene in the background while a bar shows how far it is. The LoadNextScene
 * routine writes percent and EveryFrame copies it to the bar, so the field is their only link.
 */
#include "flow/FirstScene.h"

#include "platform/engine/FieldTraits.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneSystem.h"
#include "platform/ui/ImageWidget.h"
#include "platform/ui/TextLabel.h"

namespace rr {

void FirstScene::Describe(TypeBuilder<FirstScene>& t) {
  t.Field("percent", &FirstScene::percent)
      .Field("progressImage", &FirstScene::progressImage)
      .Field("status", &FirstScene::status);
}
RR_REGISTER(FirstScene)

void FirstScene::FirstFrame() {
  Prefs::SetInt(kMenuIndexKey, 0);
  StartRoutine(LoadNextScene());
}

Routine FirstScene::LoadNextScene() {
  co_await WaitSeconds(0.1f);
  async = Scenes::LoadAsync(1);
  if (async) async->SetAllowActivation(true);
  while (async && !async->IsDone()) {
    // Leaves the loop on failure, so that the message below is reached without waiting for the
    // load to be done.
    if (async->HasFailed()) break;
    percent = ShownFill(async->Progress());
    co_await NextFrame();
  }
  // Covers both a load that never started and one that failed on the way.
  if (!async || async->HasFailed())
    if (TextLabel* label = status.Get()) label->SetText("The garage could not be loaded. The log says why.");
}

void FirstScene::EveryFrame() {
  if (ImageWidget* bar = progressImage.Get()) bar->SetFillAmount(percent);
}

}  // namespace rr
