/*
 * Draws a button as one filled rectangle, also its hit area, and forwards clicks to onClick.
 */
#include "platform/ui/Button.h"

namespace rr {

RR_REGISTER(Button)

void Button::Describe(TypeBuilder<Button>& t) {
  DescribeSelectable(t);
  t.Field("color", &Button::color).Field("onClick", &Button::onClick).Field("submitDefault", &Button::submitDefault);
  t.Operation("Press", &Button::Press);
}

void Button::Draw(UiDrawContext& context, const Rect& rect) {
  NoteGroups(context);
  context.Hit(*this, rect);
  context.Fill(rect, color * StateTint(), image);
}

void Button::Click(int) {
  // A button that is not interactable is still drawn; its click ends here.
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace rr
