#pragma once
// A text label: text drawn in its element's rectangle.
#include "platform/ui/Font.h"
#include "platform/ui/Widget.h"

#include <string>

namespace rr {

/// Shows a text.
class TextLabel : public Widget {
 public:
  std::string text;        ///< UTF-8; "\n" breaks lines
  TextStyle style;         ///< size, colour, alignment, wrapping
  bool bold = false;       ///< the bold font
  bool blocksInput = false;  ///< true: the pointer stops here

  /// The font the label draws with.
  const Font& GetFont() const { return bold ? Font::Bold() : Font::Regular(); }
  void Draw(UiDrawContext& context, const Rect& rect) override;
  bool CatchesPointer() const override { return blocksInput; }
};

}  // namespace rr
