#pragma once
// A text label: text drawn in its node's rectangle.
#include "platform/engine/TypeBuilder.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiFieldTraits.h"
#include "platform/ui/UiListener.h"
#include "platform/ui/Widget.h"

#include <string>
#include <vector>

namespace rr {

/// Shows a text.
class TextLabel : public Widget {
  RR_TYPE(TextLabel)

 public:
  std::string text;                 ///< UTF-8; "\n" breaks lines
  float fontSize = 24.0f;           ///< canvas units
  glm::vec4 color{1.0f};            ///< RGBA
  TextAlign align = TextAlign::Left;                          ///< per line
  TextVerticalAlign verticalAlign = TextVerticalAlign::Top;   ///< for the block of lines
  bool wrap = false;                ///< break lines at spaces to fit the width
  float lineSpacing = 1.0f;         ///< multiplies the font's line height
  bool bold = false;                ///< the bold font
  bool blocksInput = false;         ///< true: the pointer stops here
  bool fitWidth = false;            ///< true: a line wider than the rectangle is drawn smaller, to fit

  /// Sets the text (a named operation for content).
  void SetText(std::string value) { text = std::move(value); }
  /// The style the label draws with.
  TextStyle Style() const;
  /// The style the label draws with in `rect` (canvas units): `Style()`, made smaller by `fitWidth`.
  TextStyle StyleIn(const Rect& rect) const;
  /// The font the label draws with.
  const Font& GetFont() const { return bold ? Font::Bold() : Font::Regular(); }
  void Draw(UiDrawContext& context, const Rect& rect) override;
};

/// Adds a label built in code (panels made without content), vertically centred.
TextLabel& AddLabel(Node& node, const std::string& text, float size, bool bold, TextAlign align, bool wrap = false);

/// Shows text on every label of the list that still exists.
void SetTexts(const std::vector<Handle<TextLabel>>& labels, const std::string& text);

}  // namespace rr
