#pragma once
// A horizontal slider: a bar filled from the left up to its value, with a handle to drag.
#include "platform/ui/Selectable.h"

namespace rr {

/// A value between a minimum and a maximum, set by dragging or by code.
class Slider : public Selectable {
  RR_TYPE(Slider)

 public:
  bool wholeNumbers = false;                          ///< values are rounded to whole numbers
  glm::vec4 backgroundColor{0.15f, 0.15f, 0.15f, 0.9f};  ///< the empty bar
  glm::vec4 targetColor{0.2f, 0.75f, 0.3f, 1.0f};    ///< the filled part, which the game tints
  glm::vec4 handleColor{1.0f};                        ///< the handle
  bool showHandle = true;                             ///< false for read-only bars (health)
  float handleWidth = 16.0f;                          ///< canvas units
  UiEvent<float> onValueChanged;                      ///< raised when the value changes

  /// The smallest value.
  float MinValue() const { return min_; }
  /// The largest value.
  float MaxValue() const { return max_; }
  /// The current value, always within the range.
  float Value() const { return value_; }
  /// The value as 0 to 1 of the range (0 for an empty range).
  float NormalizedValue() const;
  /// Sets the minimum; the value moves into the range (raising the event if it changes).
  void SetMinValue(float minValue);
  /// Sets the maximum; the value moves into the range (raising the event if it changes).
  void SetMaxValue(float maxValue);
  /// Sets the value, kept within the range; raises the event if it changed.
  void SetValue(float value);
  /// Sets the value, kept within the range, without raising the event (restoring saved values).
  void SetValueWithoutNotify(float value);

  void Created() override;
  void Draw(UiDrawContext& context, const Rect& rect) override;
  void PointerDown(glm::vec2 position, int part) override;
  void PointerDrag(glm::vec2 position) override;

 private:
  float Constrain(float value) const;
  void Apply(float value, bool notify);
  float min_ = 0.0f, max_ = 1.0f, value_ = 0.0f;
};

}  // namespace rr
