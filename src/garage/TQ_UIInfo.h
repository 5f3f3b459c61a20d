#pragma once
// The information popup of the garage: shows a title and a text for `activeTime` seconds of game
// time, then hides its root. Messages are not queued: each one runs its own routine, a later one
// overwrites the texts at once, and whichever routine runs out first hides the popup. The garage
// takes a message down when a menu panel opens over the showroom it reports on.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class AnimatorComponent;
class CanvasGroup;
class TextLabel;

/// The information popup.
class TQ_UIInfo : public Component {
  RR_TYPE(TQ_UIInfo)
 public:
  Handle<CanvasGroup> root;      ///< the popup's visible part; only its node is shown and hidden
  Handle<TextLabel> title;       ///< title line
  Handle<TextLabel> description; ///< message text
  float activeTime = 2.0f;       ///< seconds a message stays up

  /// The scene's popup (searched for again once the cached one is gone), or null.
  static TQ_UIInfo* Instance();

  /// Shows a message (starts its own routine on this component).
  void Show(std::string titleText, std::string descriptionText);
  /// Shows a message on the scene's popup; with no popup, writes an error line saying so.
  static void ShowOnScenePopup(const std::string& titleText, const std::string& descriptionText);
  /// Takes the message down now and stops its count, so that the next one stays its full time.
  void Hide();

  void Created() override;
  void Enabled() override;

 private:
  Routine ShowNum(std::string titleText, std::string descriptionText);
  Handle<AnimatorComponent> animator;
};

}  // namespace rr
