// DefineText and DefineText2. A static text whose glyphs all have
// character codes becomes a text that can be edited (static_text_runs).
// Any other, and every one when the import keeps texts as shapes, becomes
// a graphic symbol whose one keyframe places a graphic symbol per glyph;
// each of those draws one glyph outline of a font, filled with the text's
// colour, and is shared by every static text of the movie that shows the
// same glyph in the same colour.
#include <algorithm>
#include <vector>

#include "model/document.h"
#include "model/fill.h"
#include "model/font.h"
#include "model/movie_clip.h"
#include "model/outline_bounds.h"
#include "resources/string_ids.h"
#include "swf/swf_converter.h"
#include "swf/tags/font_lookup.h"
#include "swf/tags/static_text_runs.h"
#include "swf/tags/tag_handlers.h"

namespace orvex::tags {
namespace {

// TEXTRECORD flags; a flags byte of 0 ends the records.
constexpr uint8_t kHasFont = 0x08;
constexpr uint8_t kHasColor = 0x04;
constexpr uint8_t kHasYOffset = 0x02;
constexpr uint8_t kHasXOffset = 0x01;

// Glyph outlines are drawn on a 20480-unit em square.
constexpr int64_t kEmSquare = 20480;

// What the records set before the glyphs that follow them.
struct TextState {
  Font* font = nullptr;
  LibraryNumber fontNumber = kNoSymbol;
  Color color;  // opaque black
  int32_t x = 0;
  int32_t y = 0;
  uint16_t height = 240;
};

int32_t clampTo32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// 16.16 product.
int64_t fixedProduct(int64_t a, int64_t b) { return (a * b) >> 16; }

// The placement of a glyph: scaled from the em square to `height` twips
// and moved to (x, y) in the text's space, then through the text's matrix.
Matrix glyphMatrix(const Matrix& text, uint16_t height, int32_t x, int32_t y) {
  const int64_t scale = int64_t{height} * 65536 / kEmSquare;
  Matrix m;
  m.scaleX = clampTo32(fixedProduct(text.scaleX, scale));
  m.rotateSkew0 = clampTo32(fixedProduct(text.rotateSkew0, scale));
  m.rotateSkew1 = clampTo32(fixedProduct(text.rotateSkew1, scale));
  m.scaleY = clampTo32(fixedProduct(text.scaleY, scale));
  m.translateX = clampTo32(fixedProduct(text.scaleX, x) + fixedProduct(text.rotateSkew1, y) + text.translateX);
  m.translateY = clampTo32(fixedProduct(text.rotateSkew0, x) + fixedProduct(text.scaleY, y) + text.translateY);
  return m;
}

// Registers a graphic symbol under `number` with one layer and one
// keyframe, and returns the keyframe.
FrameClip& addGraphicSymbol(Document& document, LibraryNumber number) {
  auto symbol = std::make_unique<MovieClip>(SymbolKind::Graphic, String::formatEntry(ids::kSymbolName, number));
  symbol->setTimeline(std::make_unique<Timeline>());
  Layer* layer = symbol->timeline()->prependLayer(std::make_unique<Layer>(String::formatEntry(ids::kLayerName, 1)));
  FrameClip* keyframe = layer->appendClip(1);
  document.addSymbol(number, std::move(symbol));
  return *keyframe;
}

// The symbol that draws glyph `index` of the current font in the current
// colour, made on first use. kNoSymbol when there is nothing to draw (no
// font, an index beyond it, an empty glyph); 0 when the import must stop.
LibraryNumber glyphSymbol(SwfConverter& converter, const PlacedGlyph& state) {
  const uint32_t index = state.index;
  if (!state.font || index >= state.font->glyphs.size()) return kNoSymbol;
  const auto glyph = static_cast<uint16_t>(index);  // fonts hold at most 65535 glyphs
  GlyphSymbolCache& cache = converter.glyphSymbols();
  const LibraryNumber known = cache.find(state.fontNumber, glyph, state.color);
  if (known != kNoSymbol) return known;

  const FontEntity& outline = *state.font->glyphs[index];
  if (outline.records.empty()) return kNoSymbol;
  // Every new colour copies the outline: that counts against what the
  // import may build.
  if (!converter.spendPlaybackBudget(outline.records.size())) return 0;
  const LibraryNumber number = converter.takeLibraryNumber();
  if (number == 0 || converter.document().findSymbol(number)) return 0;
  auto shape = std::make_unique<Shape>(outlineBounds(outline.records));
  shape->records = outline.records;
  shape->addFill(std::make_unique<SolidFill>(state.color));
  addGraphicSymbol(converter.document(), number).setShape(std::move(shape));
  cache.add(state.fontNumber, glyph, state.color, number);
  return number;
}

// The glyph graphics of a static text: a graphic symbol under `number`
// placing one glyph symbol per glyph. False when the import must stop.
bool addGlyphGraphics(SwfConverter& converter, LibraryNumber number, const std::vector<PlacedGlyph>& glyphs,
                      const Matrix& textMatrix) {
  Document& document = converter.document();
  FrameClip& keyframe = addGraphicSymbol(document, number);
  for (const PlacedGlyph& g : glyphs) {
    const LibraryNumber glyph = glyphSymbol(converter, g);
    if (glyph == 0) return false;
    if (glyph == kNoSymbol) continue;
    keyframe.addElement(
        std::make_unique<Element>(glyphMatrix(textMatrix, g.height, g.x, g.y), ColorTransform{}, glyph));
    ++document.findSymbol(glyph)->useCount;
  }
  return true;
}

}  // namespace

bool defineText(SwfConverter& converter, SwfPlayList&, uint8_t version) {
  // CharacterID, TextBounds, TextMatrix.
  const uint16_t characterId = converter.readU16();
  if (converter.errorCode() != kNoError) return false;
  const LibraryNumber number = converter.registerCharacter(characterId);
  const Rect bounds = converter.readRect();
  const Matrix textMatrix = converter.readMatrix();
  Document& document = converter.document();
  if (number == 0 || converter.errorCode() != kNoError || document.findSymbol(number)) return false;

  const unsigned glyphBits = converter.readU8();
  const unsigned advanceBits = converter.readU8();
  TextState state;
  std::vector<PlacedGlyph> glyphs;
  for (;;) {
    const uint8_t flags = converter.readU8();
    if (flags == 0 || converter.errorCode() != kNoError) break;
    if (flags & kHasFont) {
      const uint16_t fontId = converter.readU16();
      state.font = lookupFont(converter, fontId);
      state.fontNumber = state.font ? converter.lookupCharacter(fontId) : kNoSymbol;
    }
    if (flags & kHasColor) state.color = converter.readColor(version == 2);
    if (flags & kHasXOffset) state.x = converter.readS16();
    if (flags & kHasYOffset) state.y = converter.readS16();
    if (flags & kHasFont) state.height = converter.readU16();

    const uint8_t glyphCount = converter.readU8();
    // Glyph entries can take no bits at all: every glyph counts against
    // what the import may build.
    if (converter.errorCode() != kNoError || !converter.spendPlaybackBudget(glyphCount)) break;
    for (unsigned i = 0; i < glyphCount; ++i) {
      PlacedGlyph g{state.font, state.fontNumber, state.color, state.x, state.y, state.height, 0, 0};
      g.index = converter.readBits(glyphBits);
      g.advance = converter.readSignedBits(advanceBits);
      if (converter.errorCode() != kNoError) break;
      glyphs.push_back(g);
      // The pen moves on also where nothing is drawn.
      state.x = clampTo32(int64_t{state.x} + g.advance);
    }
  }
  if (converter.errorCode() != kNoError) return false;

  std::unique_ptr<Text> text =
      converter.options().staticTextAsShapes ? nullptr : staticTextOf(glyphs, bounds, textMatrix);
  if (!text) return addGlyphGraphics(converter, number, glyphs, textMatrix);
  for (const PlacedGlyph& g : glyphs) {
    if (g.fontNumber == kNoSymbol || (&g != &glyphs.front() && g.fontNumber == (&g)[-1].fontNumber)) continue;
    if (Symbol* font = document.findSymbol(g.fontNumber)) ++font->useCount;
  }
  document.addSymbol(number, std::move(text));
  return true;
}

}  // namespace orvex::tags
