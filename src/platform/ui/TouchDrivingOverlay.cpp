/*
 * Builds a fresh list with a box and a centred label for each driving button, taking rectangles
 * and held state from the controls and colours and labels from the input's configuration.
 */
#include "platform/ui/TouchDrivingOverlay.h"

#include "platform/ui/Font.h"

namespace rr {

DrawList2D DrawTouchDrivingControls(const DrivingControls& controls, const Input& input) {
  DrawList2D list;
  list.sortOrder = kTouchDrivingSortOrder;
  const TouchDrivingConfig& config = input.Config().touchDriving;
  // Indexed by the button's enum value below, so the order and number of entries must match
  // TouchDrivingButton.
  const TouchButtonLayout* layouts[] = {&config.steerLeft, &config.steerRight, &config.brake, &config.throttle};
  for (int b = 0; b < static_cast<int>(TouchDrivingButton::Count); ++b) {
    const auto button = static_cast<TouchDrivingButton>(b);
    const Rect rect = controls.TouchButtonRect(input, button);
    Quad2D q;
    q.min = rect.min;
    q.max = rect.max;
    q.color = controls.TouchButtonHeld(input, button) ? config.pressedColor : config.color;
    list.quads.push_back(q);
    TextStyle style;
    style.size = rect.Size().y * 0.28f;
    // Long words shrink to fit the button with a margin.
    const float width = Font::Bold().LineWidth(layouts[b]->label, style.size);
    // On a button 200 by 100 the text starts at size 28 and may take 160; a word measuring 200
    // drops to 22.4.
    if (width > rect.Size().x * 0.8f) style.size *= rect.Size().x * 0.8f / width;
    style.color = {1.0f, 1.0f, 1.0f, 0.9f};
    style.align = TextAlign::Center;
    style.verticalAlign = TextVerticalAlign::Middle;
    Font::Bold().Draw(list, layouts[b]->label, rect, style);
  }
  return list;
}

}  // namespace rr
