#pragma once
// What a shown advert looks like: the root component of an advert template (content/templates/
// AdInterstitial.json, AdRewarded.json). The network instantiates the template full screen and
// hands it the creative: the creative's texts go into the labels, its accent colour onto the
// accent images and meshes, and the meshes of its model template (only the meshes: nothing of
// the model runs) are copied under `modelMount`, which turns slowly in front of the stage camera.
// The close button shows once the wait is over (an interstitial's close delay, a rewarded
// advert's count-down, with `closeHint` and `progress` counting down in real time until then;
// one template serves both kinds, the texts that differ are fields);
// the button, the Cancel input (Escape, gamepad B) or Submit on the button close the advert.
#include <vector>

#include "platform/ads/AdNetworkConfig.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class ImageWidget;
class MeshRenderer;
class TextLabel;

/// A full-screen advert on the screen.
class AdOverlay : public Component {
  RR_TYPE(AdOverlay)
 public:
  Handle<Node> closeButton;                       ///< hidden until the advert may close
  Handle<TextLabel> closeHint;                    ///< the count-down while the button is hidden
  Handle<ImageWidget> progress;                   ///< filled as the wait runs out (optional)
  Handle<TextLabel> headline;                     ///< the creative's headline
  Handle<TextLabel> body;                         ///< the creative's body
  Handle<TextLabel> action;                       ///< the creative's call to action
  std::vector<Handle<ImageWidget>> accents;       ///< tinted with the creative's accent
  std::vector<Handle<MeshRenderer>> accentMeshes; ///< tinted with the creative's accent
  Handle<Node> modelMount;                        ///< the model's copy goes under it
  float spinSpeed = 20.0f;                        ///< degrees per second the model turns
  Handle<TextLabel> badge;                        ///< says what kind of advert this is
  std::string hintFormat = "Close in {}";         ///< interstitial closeHint; {} is whole seconds left
  std::string rewardedHintFormat = "{}";          ///< rewarded closeHint; {} is whole seconds left
  std::string badgeText = "Ad";                   ///< interstitial badge
  std::string rewardedBadgeText = "Ad";           ///< rewarded badge

  /// Shows a creative; the advert may close after `waitSeconds` of real time.
  void Present(AdKind kind, const AdCreative* creative, float waitSeconds);
  /// The close button's operation.
  void Close();
  /// Seconds left before it may close.
  float SecondsLeft() const;

  void EveryFrame() override;

 private:
  void Tick(float realSeconds);
  void CopyModel(const std::string& templateName, const AdCreative& creative);

  AdKind kind = AdKind::Interstitial;
  float wait = 0.0f;
  float elapsed = 0.0f;
  bool presented = false;
  bool waitOver = false;
};

}  // namespace rr
