#pragma once
// A button: a tinted rectangle that raises its click event when pressed and released on it.
#include "platform/ui/Selectable.h"

#include <memory>

namespace rr {

/// A push button; its caption is a text label on a child node.
class Button : public Selectable {
  RR_TYPE(Button)

 public:
  glm::vec4 color{1.0f};                ///< background colour, tinted by state
  std::shared_ptr<const Image> image;   ///< background texture set in code, if any
  UiEvent<> onClick;                    ///< raised on a click while interactable
  bool submitDefault = false;           ///< the Submit input (Enter, gamepad A) presses it while shown

  /// Raises the click event whatever the interactable state (keyboard shortcuts).
  void Press() { onClick.Invoke(); }

  void Draw(UiDrawContext& context, const Rect& rect) override;
  void Click(int part) override;
};

}  // namespace rr
