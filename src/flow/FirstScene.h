#pragma once
// The boot screen of build index 0: resets "menuIndex", waits a tenth of a second, then loads the
// garage (build index 1) behind its progress bar. The bar follows the load's progress up to 0.9
// and shows full from there (the garage is ready then and takes over).
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/TypeBuilder.h"

namespace rr {

class AsyncSceneLoad;
class ImageWidget;
class TextLabel;

/// The boot screen.
class FirstScene : public Component {
  RR_TYPE(FirstScene)
 public:
  /// Preference key reset at every start.
  static constexpr const char* kMenuIndexKey = "menuIndex";

  float percent = 0.0f;               ///< shown by the bar; 0 until the load starts
  Handle<ImageWidget> progressImage;  ///< filled image showing percent
  Handle<TextLabel> status;           ///< says what went wrong, if the garage does not load; optional

  /// What the bar shows for a load progress: p below 0.9, p / 0.9 from there (full at 0.9).
  static float ShownFill(float progress) { return progress < 0.9f ? progress : progress / 0.9f; }

  void FirstFrame() override;
  void EveryFrame() override;

 private:
  Routine LoadNextScene();
  std::shared_ptr<AsyncSceneLoad> async;
};

}  // namespace rr
