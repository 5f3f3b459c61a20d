/*
 * Keeps a number between two bounds and draws it as a partly filled bar. Pointer presses and drags
 * become values through the rectangle of the last build, and then take the same path as values set
 * by code. That path constrains the value, stores it and raises the event only on a change.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace rr {

RR_REGISTER(Slider)

void Slider::Describe(TypeBuilder<Slider>& t) {
  DescribeSelectable(t);
  t.Field("minValue", &Slider::min_)
      .Field("maxValue", &Slider::max_)
      .Field("value", &Slider::value_)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("backgroundColor", &Slider::backgroundColor)
      .Field("targetColor", &Slider::targetColor)
      .Field("handleColor", &Slider::handleColor)
      .Field("showHandle", &Slider::showHandle)
      .Field("handleWidth", &Slider::handleWidth)
      .Field("onValueChanged", &Slider::onValueChanged);
  t.Operation("SetValue", &Slider::SetValue).Operation("SetMaxValue", &Slider::SetMaxValue);
}

void Slider::Created() {
  // Content may author a value outside the range; the slider shows it within.
  value_ = Constrain(value_);
}

float Slider::Constrain(float value) const {
  // A NaN would pass through the clamp and, being unequal even to itself, would count as a change
  // on every call.
  if (std::isnan(value)) value = min_;
  // The bounds may be authored in reverse, and std::clamp is undefined when the low bound exceeds
  // the high one.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  value = std::clamp(value, lo, hi);
  return wholeNumbers ? std::round(value) : value;
}

void Slider::Apply(float value, bool notify) {
  const float constrained = Constrain(value);
  // This also ends the recursion when a listener sets the same value again.
  if (constrained == value_) return;
  value_ = constrained;
  if (notify) onValueChanged.Invoke(value_);
}

float Slider::NormalizedValue() const {
  // An empty range would divide by zero. A reversed one works: min 10, max 0 and value 4 give 0.6.
  return max_ == min_ ? 0.0f : std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetMinValue(float minValue) {
  min_ = wholeNumbers ? std::round(minValue) : minValue;
  Apply(value_, true);
}

void Slider::SetMaxValue(float maxValue) {
  max_ = wholeNumbers ? std::round(maxValue) : maxValue;
  Apply(value_, true);
}

void Slider::SetValue(float value) { Apply(value, true); }
void Slider::SetValueWithoutNotify(float value) { Apply(value, false); }

void Slider::Draw(UiDrawContext& context, const Rect& rect) {
  NoteGroups(context);
  context.Hit(*this, rect);
  const glm::vec4 tint = StateTint();
  context.Fill(rect, backgroundColor * tint);
  const float x = rect.min.x + rect.Size().x * NormalizedValue();
  context.Fill({rect.min, {x, rect.max.y}}, targetColor * tint);
  if (showHandle) {
    const float h = handleWidth * 0.5f;
    const float grow = rect.Size().y * 0.08f;  // stacked sliders keep a visible gap between handles
    context.Fill({{x - h, rect.min.y - grow}, {x + h, rect.max.y + grow}}, handleColor * tint);
  }
}

void Slider::PointerDown(glm::vec2 position, int part) {
  // The base call must come first, since PointerDrag ignores a slider that isn't pressed.
  Selectable::PointerDown(position, part);
  PointerDrag(position);
}

void Slider::PointerDrag(glm::vec2 position) {
  const Rect& rect = LastRect();
  if (!IsInteractable() || !IsPressed() || rect.Size().x <= 0.0f) return;
  // Pointer 150 on a bar from 100 to 300 gives 0.25, so 2.5 in a range of 0 to 10, or 3 with whole
  // numbers. Past either end, the value stays at that bound.
  const float t = std::clamp((position.x - rect.min.x) / rect.Size().x, 0.0f, 1.0f);
  SetValue(min_ + (max_ - min_) * t);
}

}  // namespace rr
