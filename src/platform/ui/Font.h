#pragma once
// Fonts for the UI: one glyph atlas per font file, baked once with stb_truetype, drawn at any size
// as alpha-coverage quads into a DrawList2D.
#include "platform/render/DrawList2D.h"
#include "platform/engine/Rect.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

/// Horizontal placement of text lines in their rectangle.
enum class TextAlign { Left, Center, Right };
/// Vertical placement of the block of lines in their rectangle.
enum class TextVerticalAlign { Top, Middle, Bottom };

/// How a piece of text is drawn; sizes in the caller's units (canvas units).
struct TextStyle {
  float size = 24.0f;                                   ///< line height of the font, em size
  glm::vec4 color{1.0f};                                ///< RGBA
  TextAlign align = TextAlign::Left;                    ///< per line
  TextVerticalAlign verticalAlign = TextVerticalAlign::Top;  ///< for the block
  bool wrap = false;                                    ///< break lines at spaces to fit the width
  float lineSpacing = 1.0f;                             ///< multiplies the font's line height
};

/// One font file baked into an atlas.
class Font {
 public:
  /// Loads a TrueType file; on failure one error line and an empty font that draws nothing.
  static std::shared_ptr<Font> Load(const std::string& path);
  /// The game's regular font (DejaVu Sans), loaded at first use.
  static const Font& Regular();
  /// The game's bold font (DejaVu Sans Bold), loaded at first use.
  static const Font& Bold();

  ~Font();
  /// True if the file was read and baked.
  bool Loaded() const { return impl_ != nullptr; }
  /// Distance between baselines at a size.
  float LineHeight(float size) const;
  /// Width of one line of text (no line breaks) at a size.
  float LineWidth(std::string_view line, float size) const;
  /// The lines the text is drawn in: split at "\n", and at spaces to fit `wrapWidth` if above 0.
  std::vector<std::string> BreakLines(std::string_view text, float size, float wrapWidth) const;
  /// Width of the widest line and height of all lines.
  glm::vec2 Measure(std::string_view text, const TextStyle& style, float wrapWidth = 0.0f) const;
  /// Appends the glyph quads of the text laid out in `rect` (canvas units); `scale` turns canvas
  /// units into the list's pixels.
  void Draw(DrawList2D& list, std::string_view text, const Rect& rect, const TextStyle& style,
            float scale = 1.0f) const;
  /// The glyph atlas (alpha is coverage).
  std::shared_ptr<const Image> Atlas() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rr
