/*
 * Bakes the glyphs of a TrueType file into one coverage atlas and lays text out as textured quads
 * taken from it. Load packs the ranges in kRanges at kBakeSize and keeps the metrics at that size;
 * measuring and drawing scale them by size / kBakeSize, so one atlas serves different text sizes.
 * BreakLines splits the text for both Measure and Draw, and LineWidth sums the same advances that
 * Draw steps by, so alignment matches what is drawn. A null impl_ marks a failed load, which the
 * methods that need glyphs test for.
 */
#include "platform/ui/Font.h"

#include "platform/engine/Log.h"

#include <stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>

namespace rr {
namespace {

constexpr float kBakeSize = 64.0f;  // big enough that the largest captions stay smooth
constexpr int kAtlasSize = 1024;
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

struct CodeRange {
  int first;
  int count;
};
// Latin text, and the few symbols menus use for arrows, ticks, bullets and the recording dot;
// a symbol outside these ranges draws as "?", so add its code point here when a caption needs it.
constexpr CodeRange kRanges[] = {{32, 95},    {160, 96},   {0x2013, 2}, {0x2022, 1},
                                 {0x2026, 1}, {0x2190, 10}, {0x25B2, 1}, {0x25B6, 1},
                                 {0x25BC, 1}, {0x25C0, 1}, {0x25CF, 1}, {0x2713, 2}, {0x2715, 1}};

// Next code point of UTF-8 text; malformed bytes read as '?'.
int NextCodePoint(std::string_view text, size_t& i) {
  const auto c = static_cast<unsigned char>(text[i++]);
  if (c < 0x80) return c;
  // The lead byte tells how many continuation bytes follow; -1 marks a continuation byte (0x80 to
  // 0xBF) where a lead byte belongs.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return '?';
  // Keeps the payload bits of the lead byte. For E2 96 BC, extra is 2 and the mask 0x0F, leaving
  // 2; the loop then appends 0x16 and 0x3C, giving 0x25BC.
  int cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so the next call starts at it and a valid character
    // after a cut-off sequence still shows.
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return '?';
    cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace

struct Font::Impl {
  // The font info points into these bytes, so they must stay in place and unchanged for as long as
  // it is used.
  std::vector<unsigned char> file;
  stbtt_fontinfo info{};
  std::unordered_map<int, stbtt_packedchar> glyphs;
  std::shared_ptr<Image> atlas;
  float ascent = 0, lineHeight = 0;  // at kBakeSize

  const stbtt_packedchar* Glyph(int cp) const {
    auto it = glyphs.find(cp);
    if (it == glyphs.end()) it = glyphs.find('?');
    // Null only when the font has no '?' either; callers then skip the character without
    // advancing.
    return it == glyphs.end() ? nullptr : &it->second;
  }
};

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
  auto font = std::make_shared<Font>();
  auto impl = std::make_unique<Impl>();
  std::ifstream in(path, std::ios::binary);
  impl->file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) impl->file.clear();
  if (impl->file.empty() || !stbtt_InitFont(&impl->info, impl->file.data(), 0)) {
    Log::Error(path + ": cannot read the font; expected a TrueType file (install fonts-dejavu-core)");
    return font;
  }
  std::vector<unsigned char> coverage(kAtlasSize * kAtlasSize);
  stbtt_pack_context pack;
  stbtt_PackBegin(&pack, coverage.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr);
  std::vector<std::vector<stbtt_packedchar>> packed;
  std::vector<stbtt_pack_range> ranges;
  // The entries start zeroed, so one that packing leaves untouched has xadvance 0 and is filtered
  // out below.
  for (const CodeRange& r : kRanges) packed.emplace_back(r.count);
  for (size_t i = 0; i < std::size(kRanges); ++i)
    ranges.push_back({kBakeSize, kRanges[i].first, nullptr, kRanges[i].count, packed[i].data(), 0, 0});
  stbtt_PackFontRanges(&pack, impl->file.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
  stbtt_PackEnd(&pack);
  for (size_t i = 0; i < std::size(kRanges); ++i)
    for (int k = 0; k < kRanges[i].count; ++k) {
      const stbtt_packedchar& g = packed[i][k];
      // Glyphs the font lacks come back empty; they fall back to '?'.
      if (g.xadvance != 0.0f || kRanges[i].first + k == ' ') impl->glyphs[kRanges[i].first + k] = g;
    }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
  // This scale makes ascent minus descent equal kBakeSize. Descent is negative below the baseline,
  // so subtracting it adds its depth to the line height.
  const float s = stbtt_ScaleForPixelHeight(&impl->info, kBakeSize);
  impl->ascent = ascent * s;
  impl->lineHeight = (ascent - descent + gap) * s;
  auto image = std::make_shared<Image>();
  image->width = image->height = kAtlasSize;
  // White everywhere with coverage in alpha, so the quad's colour alone decides the colour of the
  // text.
  image->rgba.assign(coverage.size() * 4, 255);
  for (size_t p = 0; p < coverage.size(); ++p) image->rgba[p * 4 + 3] = coverage[p];
  image->version = 1;
  impl->atlas = std::move(image);
  font->impl_ = std::move(impl);
  return font;
}

// The static keeps the result of the first call, a failed load included, so the file is not tried
// again.
const Font& Font::Regular() {
  static const std::shared_ptr<Font> font = Load(std::string(kFontDir) + "DejaVuSans.ttf");
  return *font;
}

const Font& Font::Bold() {
  static const std::shared_ptr<Font> font = Load(std::string(kFontDir) + "DejaVuSans-Bold.ttf");
  return *font;
}

std::shared_ptr<const Image> Font::Atlas() const { return impl_ ? impl_->atlas : nullptr; }

float Font::LineHeight(float size) const {
  // Without a font the size itself stands in, so layouts still reserve a plausible height although
  // the width is 0.
  return impl_ ? impl_->lineHeight * size / kBakeSize : size;
}

float Font::LineWidth(std::string_view line, float size) const {
  if (!impl_) return 0.0f;
  float width = 0.0f;
  for (size_t i = 0; i < line.size();) {
    const stbtt_packedchar* g = impl_->Glyph(NextCodePoint(line, i));
    if (g) width += g->xadvance;
  }
  return width * size / kBakeSize;
}

std::vector<std::string> Font::BreakLines(std::string_view text, float size, float wrapWidth) const {
  std::vector<std::string> lines;
  size_t start = 0;
  // Runs once per paragraph and at least once: empty text gives one empty line, and a trailing
  // newline adds an empty line.
  while (true) {
    const size_t end = text.find('\n', start);
    std::string_view paragraph = text.substr(start, end == std::string_view::npos ? end : end - start);
    if (wrapWidth <= 0.0f) {
      lines.emplace_back(paragraph);
    } else {
      // Greedy: add words while they fit; a single word too wide gets a line of its own.
      std::string line;
      size_t pos = 0;
      do {
        size_t space = paragraph.find(' ', pos);
        std::string_view word = paragraph.substr(pos, space == std::string_view::npos ? space : space - pos);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (!line.empty() && LineWidth(candidate, size) > wrapWidth) {
          lines.push_back(line);
          line = std::string(word);
        } else {
          line = std::move(candidate);
        }
        // One past the end stops the loop. A trailing space instead leaves pos equal to the size,
        // for one last pass with an empty word that keeps the space.
        pos = space == std::string_view::npos ? paragraph.size() + 1 : space + 1;
      } while (pos <= paragraph.size());
      lines.push_back(line);
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

glm::vec2 Font::Measure(std::string_view text, const TextStyle& style, float wrapWidth) const {
  // A width of 0 turns wrapping off, so wrapWidth has no effect unless the style wraps.
  const auto lines = BreakLines(text, style.size, style.wrap ? wrapWidth : 0.0f);
  float width = 0.0f;
  for (const std::string& line : lines) width = std::max(width, LineWidth(line, style.size));
  return {width, LineHeight(style.size) * style.lineSpacing * static_cast<float>(lines.size())};
}

void Font::Draw(DrawList2D& list, std::string_view text, const Rect& rect, const TextStyle& style,
                float scale) const {
  if (!impl_ || text.empty() || style.color.a <= 0.0f) return;
  const float k = style.size / kBakeSize;
  const auto lines = BreakLines(text, style.size, style.wrap ? rect.Size().x : 0.0f);
  const float lineStep = LineHeight(style.size) * style.lineSpacing;
  const float blockHeight = lineStep * static_cast<float>(lines.size());
  float top = rect.min.y;
  // A block taller than the rectangle gives a negative offset and sticks out equally at top and
  // bottom; nothing is clipped here.
  if (style.verticalAlign == TextVerticalAlign::Middle) top += (rect.Size().y - blockHeight) * 0.5f;
  if (style.verticalAlign == TextVerticalAlign::Bottom) top = rect.max.y - blockHeight;
  const float inv = 1.0f / kAtlasSize;
  for (size_t l = 0; l < lines.size(); ++l) {
    const std::string& line = lines[l];
    float x = rect.min.x;
    const float width = LineWidth(line, style.size);
    if (style.align == TextAlign::Center) x += (rect.Size().x - width) * 0.5f;
    if (style.align == TextAlign::Right) x = rect.max.x - width;
    // Glyph offsets are relative to the baseline, which lies one scaled ascent below the top of
    // its line.
    const float baseline = top + lineStep * static_cast<float>(l) + impl_->ascent * k;
    for (size_t i = 0; i < line.size();) {
      const stbtt_packedchar* g = impl_->Glyph(NextCodePoint(line, i));
      if (!g) continue;
      // Glyphs without an area, such as the space, add no quad but still advance x.
      if (g->x1 > g->x0) {
        Quad2D q;
        // Whole pixels keep small text crisp.
        q.min = glm::round(glm::vec2(x + g->xoff * k, baseline + g->yoff * k) * scale);
        q.max = q.min + glm::vec2(g->xoff2 - g->xoff, g->yoff2 - g->yoff) * k * scale;
        q.uvMin = glm::vec2(g->x0, g->y0) * inv;
        q.uvMax = glm::vec2(g->x1, g->y1) * inv;
        q.color = style.color;
        q.image = impl_->atlas;
        q.alphaTexture = true;
        list.quads.push_back(std::move(q));
      }
      // Advances from the unrounded position, so rounding errors do not add up along the line.
      x += g->xadvance * k;
    }
  }
}

}  // namespace rr
