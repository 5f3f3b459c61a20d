/*
 * Draws a drop-down and turns clicks on its parts into a new selection. Draw registers a pointer
 * target for the box and, while the list is open, for a backdrop and the rows; the part number
 * given there comes back in Click, which opens, closes or selects. The selected index and the
 * shown text are separate state: SetValue updates both, while adding or clearing options leaves
 * the text until RefreshShownValue.
 */
#include "platform/ui/DropDown.h"

#include <algorithm>

namespace rr {

RR_REGISTER(DropDown)

void DropDown::Describe(TypeBuilder<DropDown>& t) {
  DescribeSelectable(t);
  t.Field("options", &DropDown::options)
      .Field("value", &DropDown::value_)
      .Field("color", &DropDown::color)
      .Field("listColor", &DropDown::listColor)
      .Field("selectedItemColor", &DropDown::selectedItemColor)
      .Field("captionSize", &DropDown::captionSize)
      .Field("captionColor", &DropDown::captionColor)
      .Field("itemHeight", &DropDown::itemHeight)
      .Field("onValueChanged", &DropDown::onValueChanged);
  t.Operation("SetValue", &DropDown::SetValue).Operation("RefreshShownValue", &DropDown::RefreshShownValue);
}

// An empty list gives 0, so value_ can be 0 with no option behind it; check for empty before
// indexing options with it.
int DropDown::Constrain(int index) const {
  return options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void DropDown::SetValue(int index) {
  const int constrained = Constrain(index);
  const bool changed = constrained != value_;
  value_ = constrained;
  RefreshShownValue();
  // Raised last, so a handler reads the new value and text. The comparison uses the constrained
  // index: SetValue(9) on three options with 2 selected raises nothing.
  if (changed) onValueChanged.Invoke(value_);
}

void DropDown::SetValueWithoutNotify(int index) { value_ = Constrain(index); }

void DropDown::RefreshShownValue() {
  value_ = Constrain(value_);
  shownText_ = options.empty() ? std::string() : options[value_];
}

void DropDown::AddOptions(const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
}

void DropDown::ClearOptions() {
  options.clear();
  value_ = 0;
  open_ = false;
}

void DropDown::Draw(UiDrawContext& context, const Rect& rect) {
  NoteGroups(context);
  if (!IsInteractable()) open_ = false;
  context.Hit(*this, rect);
  const glm::vec4 tint = StateTint();
  context.Fill(rect, color * tint);
  const float pad = rect.Size().y * 0.25f;
  TextStyle caption{captionSize, captionColor, TextAlign::Left, TextVerticalAlign::Middle};
  caption.color.a *= context.alpha;
  const Rect textRect{{rect.min.x + pad, rect.min.y}, {rect.max.x - rect.Size().y, rect.max.y}};
  Font::Regular().Draw(*context.list, shownText_, textRect, caption, context.scale);
  TextStyle arrow = caption;
  arrow.align = TextAlign::Center;
  Font::Regular().Draw(*context.list, "\u25BC", {{rect.max.x - rect.Size().y, rect.min.y}, rect.max}, arrow, context.scale);
  if (!open_) return;

  // The open list: a backdrop that closes it when pressed elsewhere, then the rows, all on top.
  const glm::vec2 canvasSize = context.canvasSize;
  // Later targets win over earlier ones, so the backdrop has to be registered before the rows or
  // it would take their presses.
  context.Hit(*this, {glm::vec2(0.0f), canvasSize}, kBackdrop, true);
  const float row = itemHeight > 0.0f ? itemHeight : rect.Size().y;
  const float listHeight = row * static_cast<float>(options.size());
  float top = rect.max.y;
  // The list moves above the box only if it overflows below and fits above: 150 units of rows for
  // a box from 500 to 540 on a 600-high canvas start at 350.
  if (top + listHeight > canvasSize.y && rect.min.y - listHeight >= 0.0f) top = rect.min.y - listHeight;
  UiDrawContext overlay = context;
  overlay.list = context.overlay;
  overlay.Fill({{rect.min.x, top}, {rect.max.x, top + listHeight}}, listColor);
  for (size_t i = 0; i < options.size(); ++i) {
    const Rect item{{rect.min.x, top + row * i}, {rect.max.x, top + row * (i + 1)}};
    if (static_cast<int>(i) == value_) overlay.Fill(item, selectedItemColor);
    Font::Regular().Draw(*context.overlay, options[i], {{item.min.x + pad, item.min.y}, item.max}, caption, context.scale);
    // Row parts are shifted by one because 0 is the box; Click subtracts it again.
    context.Hit(*this, item, static_cast<int>(i) + 1, true);
  }
}

void DropDown::Click(int part) {
  if (!IsInteractable()) return;
  if (part == 0) {
    open_ ? Hide() : Show();
  } else if (part == kBackdrop) {
    Hide();
  } else {
    // Closing before selecting lets a handler of onValueChanged open the list again.
    Hide();
    SetValue(part - 1);
  }
}

}  // namespace rr
