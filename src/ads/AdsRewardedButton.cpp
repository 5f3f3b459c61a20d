/*
 * Links a Button to the run's AdsScript: a press is passed on with the authored type, and each
 * frame the controller's loaded state is copied to the Button on the same node.
 */
#include "ads/AdsRewardedButton.h"

#include "ads/AdsScript.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"

namespace rr {

void AdsRewardedButton::Describe(TypeBuilder<AdsRewardedButton>& t) {
  t.Field("rewardedType", &AdsRewardedButton::rewardedType);
  t.Operation("Watch", &AdsRewardedButton::Watch);
}
RR_REGISTER(AdsRewardedButton)

void AdsRewardedButton::Watch() {
  if (AdsScript* ads = AdsScript::Instance()) ads->ShowRewardedVideo(rewardedType);
}

void AdsRewardedButton::EveryFrame() {
  Button* button = GetNode().Get<Button>();
  if (!button) return;
  AdsScript* ads = AdsScript::Instance();
  // A missing controller disables the button too.
  button->interactable = ads && ads->RewardedAdLoaded();
}

}  // namespace rr
