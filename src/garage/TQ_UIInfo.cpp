/*
 * Runs the popup's messages as coroutines. The static call finds the scene's instance, and Show
 * starts a routine that turns the root on, fills both labels, counts frame time down and turns the
 * root off again. Enabling the component goes through Hide, so it starts with its root off and no
 * countdown running.
 */
#include "garage/TQ_UIInfo.h"

#include "platform/engine/Log.h"
#include "platform/engine/SingleInstance.h"
#include "platform/engine/Time.h"
#include "platform/render/AnimatorComponent.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/TextLabel.h"

namespace rr {

void TQ_UIInfo::Describe(TypeBuilder<TQ_UIInfo>& t) {
  t.Field("root", &TQ_UIInfo::root)
      .Field("title", &TQ_UIInfo::title)
      .Field("description", &TQ_UIInfo::description)
      .Field("activeTime", &TQ_UIInfo::activeTime);
}
RR_REGISTER(TQ_UIInfo)

TQ_UIInfo* TQ_UIInfo::Instance() { return SingleInstance<TQ_UIInfo>::Get(); }

void TQ_UIInfo::Created() { animator = GetNode().Get<AnimatorComponent>(); }

void TQ_UIInfo::Enabled() { Hide(); }

void TQ_UIInfo::Show(std::string titleText, std::string descriptionText) {
  StartRoutine(ShowNum(std::move(titleText), std::move(descriptionText)));
}

void TQ_UIInfo::ShowOnScenePopup(const std::string& titleText, const std::string& descriptionText) {
  if (TQ_UIInfo* info = Instance()) info->Show(titleText, descriptionText);
  else Log::Error("No active TQ_UIInfo popup in the open scenes to show: " + titleText + ": " + descriptionText);
}

void TQ_UIInfo::Hide() {
  StopAllRoutines();
  if (CanvasGroup* group = root.Get()) group->GetNode().SetActive(false);
}

// The strings are taken by value so that the coroutine owns them, whatever happens to the
// caller's.
Routine TQ_UIInfo::ShowNum(std::string titleText, std::string descriptionText) {
  TextLabel* titleLabel = title.Get();
  TextLabel* descriptionLabel = description.Get();
  // Checked before the root is touched, so a missing label leaves the popup as it was.
  if (!titleLabel || !descriptionLabel) {
    Log::Error("Texts are not found!");
    co_return;
  }
  if (CanvasGroup* group = root.Get()) group->GetNode().SetActive(true);
  if (AnimatorComponent* a = animator.Get()) a->PlayCurrent();
  titleLabel->SetText(titleText);
  descriptionLabel->SetText(descriptionText);
  float remaining = activeTime;
  // With activeTime 2.0 and frames of 0.5 s this waits four times. A value of zero or less hides
  // the root again without waiting a frame.
  while (remaining > 0.0f) {
    remaining -= Time::Delta();
    co_await NextFrame{};
  }
  // The handle is resolved again because the root may have gone during the waits.
  if (CanvasGroup* group = root.Get()) group->GetNode().SetActive(false);
}

}  // namespace rr
