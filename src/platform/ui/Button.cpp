#include "platform/ui/Button.h"

namespace rr {

void Button::Draw(UiDrawContext& context, const Rect& rect) {
  NoteGroups(context);
  context.Hit(*this, rect);
  context.Fill(rect, color * StateTint(), image);
}

void Button::Click(int) {
  if (IsInteractable()) onClick.Invoke();
}

}  // namespace rr
