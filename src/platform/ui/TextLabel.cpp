#include "platform/ui/TextLabel.h"

namespace rr {

RR_REGISTER(TextLabel)

TextLabel& AddLabel(Node& node, const std::string& text, float size, bool bold, TextAlign align, bool wrap) {
  TextLabel& label = node.Add<TextLabel>();
  label.text = text;
  label.fontSize = size;
  label.bold = bold;
  label.wrap = wrap;
  label.align = align;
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
      .Field("blocksInput", &TextLabel::blocksInput);
  t.Operation("SetText", &TextLabel::SetText);
  RegisterUiArgumentType<TextLabel>();
}

TextStyle TextLabel::Style() const {
  return {fontSize, color, align, verticalAlign, wrap, lineSpacing};
}

void TextLabel::Draw(UiDrawContext& context, const Rect& rect) {
  TextStyle style = Style();
  style.color.a *= context.alpha;
  if (context.drawing) GetFont().Draw(*context.list, text, rect, style, context.scale);
  if (blocksInput) context.Hit(*this, rect);
}

void SetTexts(const std::vector<Handle<TextLabel>>& labels, const std::string& text) {
  for (const Handle<TextLabel>& label : labels)
    if (TextLabel* l = label.Get()) l->SetText(text);
}

}  // namespace rr
