/*
 * Draws a text in its node's rectangle, and can shrink it to the width. Each draw derives a fresh
 * style from the fields, so neither the shrinking nor the canvas alpha changes the authored size
 * and colour.
 */
#include "platform/ui/TextLabel.h"

#include <algorithm>

namespace rr {

RR_REGISTER(TextLabel)

TextLabel& AddLabel(Node& node, const std::string& text, float size, bool bold, TextAlign align, bool wrap) {
  TextLabel& label = node.Add<TextLabel>();
  label.text = text;
  label.fontSize = size;
  label.bold = bold;
  label.wrap = wrap;
  label.align = align;
  // Replaces the field's default, which is Top.
  label.verticalAlign = TextVerticalAlign::Middle;
  return label;
}

void TextLabel::Describe(TypeBuilder<TextLabel>& t) {
  t.Field("text", &TextLabel::text)
      .Field("fontSize", &TextLabel::fontSize)
      .Field("color", &TextLabel::color)
      .Field("align", &TextLabel::align)
      .Field("verticalAlign", &TextLabel::verticalAlign)
      .Field("wrap", &TextLabel::wrap)
      .Field("lineSpacing", &TextLabel::lineSpacing)
      .Field("bold", &TextLabel::bold)
      .Field("blocksInput", &TextLabel::blocksInput)
      .Field("fitWidth", &TextLabel::fitWidth);
  t.Operation("SetText", &TextLabel::SetText);
  RegisterUiArgumentType<TextLabel>();
}

TextStyle TextLabel::Style() const {
  return {fontSize, color, align, verticalAlign, wrap, lineSpacing};
}

TextStyle TextLabel::StyleIn(const Rect& rect) const {
  TextStyle style = Style();
  // A number that outgrows its box (a balance of eight digits) shrinks rather than running into
  // its neighbours; wrapped text breaks its lines instead.
  if (!fitWidth || wrap) return style;
  const float width = GetFont().Measure(text, style).x;
  // Text measuring 400 in a box 300 wide goes from size 24 to 18. The second test prevents a
  // division by zero for empty text in a rectangle of negative width, and the max keeps the size
  // from going negative.
  if (width > rect.Size().x && width > 0.0f) style.size *= std::max(rect.Size().x, 0.0f) / width;
  return style;
}

void TextLabel::Draw(UiDrawContext& context, const Rect& rect) {
  TextStyle style = StyleIn(rect);
  style.color.a *= context.alpha;
  // Only the glyphs depend on `drawing`; a blocking label registers its target either way.
  if (context.drawing) GetFont().Draw(*context.list, text, rect, style, context.scale);
  if (blocksInput) context.Hit(*this, rect);
}

void SetTexts(const std::vector<Handle<TextLabel>>& labels, const std::string& text) {
  for (const Handle<TextLabel>& label : labels)
    if (TextLabel* l = label.Get()) l->SetText(text);
}

}  // namespace rr
