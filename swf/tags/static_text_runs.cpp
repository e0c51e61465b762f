#include "swf/tags/static_text_runs.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace orvex {
namespace {

// A static text's box has no gutter: its first baseline lies one ascent of
// the first line's font below the top, and each further line one line
// height (ascent and descent) plus the line spacing below the one before.
// Fonts without layout (as published for static texts only) tell neither;
// these shares of the em are the usual ones.
constexpr double kAscentWithoutLayout = 0.9;
constexpr double kLineHeightWithoutLayout = 1.1;

// The records place baselines on whole pixels: the box's top is moved
// only for a larger difference.
constexpr int32_t kBaselineSnap = 20;

// Advances are whole twips, so letter spacing found from them is off by
// up to a twip either way.
constexpr double kSpacingTolerance = 1.0;

// A gap in a line (the pen moved on by a record) of at least this share of
// the size stands for a space that the movie did not draw.
constexpr double kGapAsSpace = 0.25;

int32_t clampTo32(double v) { return static_cast<int32_t>(std::clamp<double>(v, INT32_MIN, INT32_MAX)); }

// Rounded to the nearest whole twip, saturating.
int16_t toInt16(double v) { return static_cast<int16_t>(std::round(std::clamp<double>(v, INT16_MIN, INT16_MAX))); }

double ascentOf(const PlacedGlyph& g) {
  if (g.font->layoutEm > 0) return static_cast<double>(g.font->ascent) * g.height / g.font->layoutEm;
  return kAscentWithoutLayout * g.height;
}

double lineHeightOf(const PlacedGlyph& g) {
  if (g.font->layoutEm > 0) return (static_cast<double>(g.font->ascent) + g.font->descent) * g.height / g.font->layoutEm;
  return kLineHeightWithoutLayout * g.height;
}

// The spacing the movie added after a glyph on top of its own advance;
// 0 when the font does not tell the glyph's advance.
double spacingAfter(const PlacedGlyph& g) {
  if (g.font->layoutEm <= 0) return 0;
  const double natural = static_cast<double>(g.font->glyphs[g.index]->advance) * g.height / g.font->layoutEm;
  return g.advance - natural;
}

bool sameFormat(const PlacedGlyph& a, const PlacedGlyph& b) {
  return a.font == b.font && a.height == b.height && a.color == b.color;
}

// Whether `name` holds `word` (lower case ASCII), ignoring case.
bool mentions(const String& name, std::u16string_view word) {
  std::u16string lower = name.toStdString();
  for (char16_t& c : lower)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return lower.find(word) != std::u16string::npos;
}

struct Line {
  size_t begin = 0;
  size_t end = 0;
  int32_t x = 0;
  int32_t y = 0;
};

std::vector<Line> linesOf(const std::vector<PlacedGlyph>& glyphs) {
  std::vector<Line> lines;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    if (lines.empty() || glyphs[i].y != lines.back().y) lines.push_back({i, i, glyphs[i].x, glyphs[i].y});
    lines.back().end = i + 1;
  }
  return lines;
}

// The run being collected in a line.
class RunBuilder {
 public:
  RunBuilder(Text& text, const TextAttrs& paragraph) : text_(text), paragraph_(paragraph) {}

  // Starts a run for `g` unless it continues the current one.
  void add(const PlacedGlyph& g, bool lastInLine, bool gapBefore) {
    const double spacing = lastInLine ? 0 : spacingAfter(g);
    const bool spacingChanged =
        !lastInLine && spacingCount_ > 0 && std::abs(spacing - spacingSum_ / spacingCount_) > kSpacingTolerance;
    if (!current_ || !sameFormat(*current_, g) || spacingChanged) flush();
    if (!current_) current_ = &g;
    if (gapBefore) characters_ += u' ';
    characters_ += glyphCharacter(g);
    if (!lastInLine) {
      spacingSum_ += spacing;
      ++spacingCount_;
    }
  }

  // Ends the current run; `lineBreak` ends its paragraph too.
  void flush(bool lineBreak = false) {
    if (!current_) return;
    if (lineBreak) characters_ += u'\r';
    auto run = std::make_unique<TextRun>();
    run->text = String(characters_);
    TextAttrs& a = run->attributes;
    a = paragraph_;
    a.color = current_->color;
    a.face = current_->font->fontName;
    // A face whose name tells its style is that style already.
    const String& face = current_->font->fontName;
    a.bold = current_->font->bold && !mentions(face, u"bold");
    a.italic = current_->font->italic && !mentions(face, u"italic") && !mentions(face, u"oblique");
    a.size = current_->height;
    const double spacing = spacingCount_ ? spacingSum_ / spacingCount_ : 0;
    a.letterSpacing = std::abs(spacing) < kSpacingTolerance ? int16_t{0} : toInt16(spacing);
    text_.addRun(std::move(run));
    current_ = nullptr;
    characters_.clear();
    spacingSum_ = 0;
    spacingCount_ = 0;
  }

 private:
  Text& text_;
  const TextAttrs& paragraph_;
  const PlacedGlyph* current_ = nullptr;
  std::u16string characters_;
  double spacingSum_ = 0;
  int spacingCount_ = 0;
};

}  // namespace

char16_t glyphCharacter(const PlacedGlyph& glyph) {
  if (!glyph.font || glyph.index >= glyph.font->glyphs.size()) return 0;
  const uint16_t code = glyph.font->glyphs[glyph.index]->code;
  // Control characters would break lines or could not stand in the
  // document; a lone surrogate and the two non-characters neither.
  if (code < 0x20 || (code >= 0x7F && code < 0xA0) || (code >= 0xD800 && code < 0xE000) || code >= 0xFFFE) return 0;
  return static_cast<char16_t>(code);
}

std::unique_ptr<Text> staticTextOf(const std::vector<PlacedGlyph>& glyphs, const Rect& bounds, const Matrix& matrix) {
  if (glyphs.empty()) return nullptr;
  for (const PlacedGlyph& g : glyphs)
    if (!glyphCharacter(g)) return nullptr;

  const std::vector<Line> lines = linesOf(glyphs);
  // The box starts at the text's origin, as the tool writes it, unless a
  // line starts left of it or the first baseline is not where the box's
  // layout puts it.
  int32_t left = 0;
  for (const Line& line : lines) left = std::min(left, line.x);
  const PlacedGlyph& first = glyphs.front();
  const int32_t topShift = clampTo32(first.y - std::round(ascentOf(first)));
  const int32_t top = std::abs(topShift) > kBaselineSnap ? topShift : 0;

  auto text = std::make_unique<Text>(SymbolKind::StaticText);
  text->selectable = false;
  // Its lines break only where its runs do: the box grows with them, so
  // editing never wraps a line the movie did not.
  text->autoExpand = true;
  text->fontRenderingMode = Text::kStandard;
  text->matrix = matrix;
  text->bounds = {left, std::max(bounds.xMax, left), top, std::max(bounds.yMax, top)};

  int16_t leading = 0;
  for (size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    const PlacedGlyph& lead = glyphs[line.begin];
    // The spacing to the next line; the last line keeps the one before.
    if (l + 1 < lines.size()) {
      const double gap = static_cast<double>(lines[l + 1].y) - line.y - lineHeightOf(lead);
      leading = toInt16(gap);
    }
    TextAttrs paragraph;
    paragraph.leading = leading;
    paragraph.leftMargin = static_cast<uint16_t>(std::clamp<int64_t>(int64_t{line.x} - left, 0, UINT16_MAX));

    RunBuilder runs(*text, paragraph);
    for (size_t i = line.begin; i < line.end; ++i) {
      const PlacedGlyph& g = glyphs[i];
      bool gap = false;
      if (i > line.begin) {
        const PlacedGlyph& before = glyphs[i - 1];
        const double moved = static_cast<double>(g.x) - (static_cast<double>(before.x) + before.advance);
        gap = moved > 0 && moved >= kGapAsSpace * g.height;
      }
      runs.add(g, i + 1 == line.end, gap);
    }
    runs.flush(l + 1 < lines.size());
  }
  return text;
}

}  // namespace orvex
