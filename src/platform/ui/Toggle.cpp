/*
 * Flips a stored on/off state on a click and draws it as a box with an inner mark.
 */
#include "platform/ui/Toggle.h"

namespace rr {

RR_REGISTER(Toggle)

void Toggle::Describe(TypeBuilder<Toggle>& t) {
  DescribeSelectable(t);
  t.Field("isOn", &Toggle::isOn_)
      .Field("backgroundColor", &Toggle::backgroundColor)
      .Field("checkColor", &Toggle::checkColor)
      .Field("onValueChanged", &Toggle::onValueChanged);
  t.Operation("SetIsOn", &Toggle::SetIsOn);
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  // Stored before the event, so listeners that call IsOn see the new state.
  isOn_ = on;
  onValueChanged.Invoke(isOn_);
}

void Toggle::Draw(UiDrawContext& context, const Rect& rect) {
  NoteGroups(context);
  context.Hit(*this, rect);
  const glm::vec4 tint = StateTint();
  context.Fill(rect, backgroundColor * tint);
  if (isOn_) {
    // A fifth off each side: a box 100 wide gets a centred mark 60 wide.
    const glm::vec2 inset = rect.Size() * 0.2f;
    context.Fill({rect.min + inset, rect.max - inset}, checkColor * tint);
  }
}

void Toggle::Click(int) {
  // Only clicks are blocked here; code can still switch a disabled toggle through SetIsOn.
  if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace rr
