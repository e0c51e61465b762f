/*
 * Writes font and text tag bodies with SwfWriter. glyphOutline draws one glyph shape, and
 * defineFontBody lays out copies of it behind an offset table. defineTextBody and
 * defineEditTextBody encode text records and edit-text fields, deriving their flag bits from which
 * optional fields are set. textHeavyMovie combines them into a whole movie of fonts, static texts,
 * HTML edit texts and placements, split into frames of 64 texts.
 */
#include "tests/support/text_tags.h"

#include <algorithm>

namespace orvex::test {

SwfWriter glyphOutline(int32_t size, int32_t bulge) {
  SwfWriter w;
  // The shape starts with its style index widths, 1 bit for fill and 0 for line, matching the
  // widths the style change below is given.
  w.bits(1, 4).bits(0, 4);
  w.styleChange({.moveTo = Point{0, 0}, .fill1 = 1}, 1, 0);
  // The outline runs right along the bottom, up the right side, back left along the top and down
  // to the start, closing at (0, 0).
  w.straightEdge(size, 0).straightEdge(0, -size);
  // The curve's two halves take -size/2 and the rest, so their x deltas add up to -size even for
  // odd sizes: 1001 splits into -500 and -501. The y deltas cancel, which puts the control point
  // bulge above the top edge.
  if (bulge != 0)
    w.curvedEdge(-size / 2, -bulge, -(size - size / 2), bulge);
  else
    w.straightEdge(-size, 0);
  w.straightEdge(0, size);
  return w.endShape();
}

SwfWriter defineFontBody(const FontTag& font) {
  std::vector<SwfWriter> glyphs;
  // Every glyph has the same outline, so all shapes are the same size.
  for (size_t i = 0; i < font.codes.size(); ++i) glyphs.push_back(glyphOutline(font.glyphSize));
  SwfWriter w;
  w.u16(font.id);
  w.u8(static_cast<uint8_t>((font.layout ? 0x80 : 0) | 0x04));  // wide codes
  w.u8(1).u8(static_cast<uint8_t>(font.name.size()));
  w.bytes(std::span(reinterpret_cast<const uint8_t*>(font.name.data()), font.name.size()));
  w.u16(static_cast<uint16_t>(font.codes.size()));
  // With no codes, the offset table and the code table are left out entirely.
  if (!font.codes.empty()) {
    // Offsets count from the start of the offset table, which holds one entry per glyph plus
    // CodeTableOffset, so the first shape sits (n + 1) * 2 bytes in. For example, 3 codes with
    // shape size s give offsets 8, 8 + s and 8 + 2s, and CodeTableOffset 8 + 3s.
    uint32_t offset = static_cast<uint32_t>(font.codes.size() + 1) * 2;
    for (const SwfWriter& g : glyphs) {
      w.u16(static_cast<uint16_t>(offset));
      offset += static_cast<uint32_t>(g.size());
    }
    w.u16(static_cast<uint16_t>(offset));  // CodeTableOffset
    for (const SwfWriter& g : glyphs) w.bytes(g.data());
    for (uint16_t code : font.codes) w.u16(code);
  }
  if (font.layout) {
    // Writes ascent, descent and leading, then an advance and bounds for each glyph, then a
    // kerning count of 0.
    w.s16(900).s16(200).s16(50);
    for (size_t i = 0; i < font.codes.size(); ++i) w.s16(static_cast<int16_t>(font.glyphSize));
    for (size_t i = 0; i < font.codes.size(); ++i) w.rect({0, font.glyphSize, -font.glyphSize, 0});
    w.u16(0);
  }
  return w;
}

SwfWriter defineTextBody(uint8_t version, uint16_t id, const Matrix& matrix, const std::vector<TextRecord>& records,
                         unsigned glyphBits, unsigned advanceBits) {
  SwfWriter w;
  // The bounds are fixed, and the text's own matrix follows them.
  w.u16(id).rect({0, 4000, -400, 100}).matrix(matrix);
  w.u8(static_cast<uint8_t>(glyphBits)).u8(static_cast<uint8_t>(advanceBits));
  for (const TextRecord& r : records) {
    // Each record opens with a byte whose top bit is always set and whose low bits mark which of
    // font, colour, y and x follow.
    w.u8(static_cast<uint8_t>(0x80 | (r.font ? 0x08 : 0) | (r.color ? 0x04 : 0) | (r.y ? 0x02 : 0) | (r.x ? 0x01 : 0)));
    if (r.font) w.u16(*r.font);
    if (r.color) version == 2 ? w.rgba(*r.color) : w.rgb(*r.color);
    if (r.x) w.s16(*r.x);
    if (r.y) w.s16(*r.y);
    // The height belongs to the font and is written only with it, after the offsets.
    if (r.font) w.u16(r.height);
    w.u8(static_cast<uint8_t>(r.glyphs.size()));
    // Glyph entries are packed with the widths passed in, and each record is aligned before the
    // next one starts.
    for (const GlyphEntry& g : r.glyphs) w.bits(g.index, glyphBits).sbits(g.advance, advanceBits);
    w.align();
  }
  // A zero byte ends the record list.
  return w.u8(0);
}

// The Has flags are derived from the optional fields and OR'd into tag.flags, so flags needs only
// the other bits. Fields are written in the order font, font class, height (only with a font),
// colour, max length, layout, variable name and text, the last two NUL-terminated.
SwfWriter defineEditTextBody(const EditTextTag& tag) {
  uint16_t flags = tag.flags;
  if (tag.font) flags |= 0x0001;
  if (tag.maxLength) flags |= 0x0002;
  if (tag.color) flags |= 0x0004;
  if (tag.text) flags |= 0x0080;
  if (tag.layout) flags |= 0x2000;
  if (tag.fontClass) flags |= 0x8000;
  SwfWriter w;
  w.u16(tag.id).rect(tag.bounds).u16(flags);
  if (tag.font) w.u16(*tag.font);
  if (tag.fontClass) w.string(*tag.fontClass);
  if (tag.font) w.u16(tag.height);
  if (tag.color) w.rgba(*tag.color);
  if (tag.maxLength) w.u16(*tag.maxLength);
  if (tag.layout)
    w.u8(tag.layout->align).u16(tag.layout->leftMargin).u16(tag.layout->rightMargin).u16(tag.layout->indent)
        .s16(tag.layout->leading);
  w.string(tag.variable);
  if (tag.text) w.string(*tag.text);
  return w;
}

}  // namespace orvex::test

namespace orvex::test {

// Font ids are 1 to 4 and character ids start at 10. Each text uses one id, and every eighth text
// one more, so 50,000 texts end at id 56,259, inside uint16_t.
Bytes textHeavyMovie(uint32_t texts, uint32_t glyphsPerText) {
  constexpr uint16_t kFonts = 4;
  constexpr uint16_t kFirstText = 10;
  constexpr uint32_t kPerFrame = 64;
  const Color palette[8] = {{0, 0, 0, 255},   {200, 0, 0, 255}, {0, 120, 0, 255}, {0, 0, 200, 255},
                            {90, 90, 90, 255}, {200, 100, 0, 255}, {100, 0, 100, 128}, {0, 100, 100, 255}};
  FontTag font;
  // Codes 32 to 126 give each font 95 glyphs, and the glyph index taken modulo 95 below stays
  // within them.
  for (uint16_t c = 32; c < 127; ++c) font.codes.push_back(c);
  SwfWriter tags;
  for (uint16_t f = 1; f <= kFonts; ++f) {
    font.id = f;
    font.name = "Font " + std::to_string(f);
    // Each font gets its own glyph size, from 920 for font 1 up to 980 for font 4.
    font.glyphSize = 900 + 20 * f;
    tags.tag(75, defineFontBody(font));  // DefineFont3
  }
  // Places a character at the given depth at x 200. The replace bit is set once the depths come
  // round again after the first 64 texts.
  auto place = [&](uint16_t depth, uint16_t id, bool replace, int32_t y) {
    SwfWriter body;
    body.u8(static_cast<uint8_t>(0x02 | 0x04 | (replace ? 0x01 : 0))).u16(depth).u16(id);
    body.matrix(Matrix{.translateX = 200, .translateY = y});
    tags.tag(26, body);  // PlaceObject2
  };
  uint16_t id = kFirstText;
  for (uint32_t t = 0; t < texts; ++t) {
    std::vector<TextRecord> records;
    // Writes one record per run of 20 glyphs, each with its own font, colour and a y of g * 12. So
    // 45 glyphs make runs of 20, 20 and 5 at y 0, 240 and 480.
    for (uint32_t g = 0; g < glyphsPerText; g += 20) {
      TextRecord record{.font = static_cast<uint16_t>(1 + (t + g) % kFonts), .height = 240,
                        .color = palette[(t * 7 + g) % 8], .x = 0, .y = static_cast<int16_t>(g * 12)};
      for (uint32_t k = g; k < std::min(g + 20, glyphsPerText); ++k)
        record.glyphs.push_back({(t * 31 + k * 17) % 95, 130});
      records.push_back(std::move(record));
    }
    const uint16_t text = id++;
    tags.tag(33, defineTextBody(2, text, Matrix{}, records));  // DefineText2
    // Text t takes depth 1 + t % 64 and y (t % 64) * 300, and its edit text takes depth 1000 + t %
    // 64. For example, text 70 lands at depth 7 and y 1800, replacing text 6.
    const uint32_t slot = t % kPerFrame;
    place(static_cast<uint16_t>(1 + slot), text, t >= kPerFrame, static_cast<int32_t>(slot * 300));
    if (t % 8 == 0) {
      const std::string html = "<p align=\"left\"><font face=\"Font 1\" size=\"12\" color=\"#336699\">Line " +
                               std::to_string(t) + " of <b>bold</b> and <i>italic &amp; more</i></font></p><p>" +
                               "<a href=\"http://example.org/" + std::to_string(t) + "\">a link</a><br>done</p>";
      const uint16_t edit = id++;
      tags.tag(37, defineEditTextBody({.id = edit, .flags = 0x0200 | 0x0020, .font = 1, .text = html}));
      place(static_cast<uint16_t>(1000 + slot), edit, t >= kPerFrame, static_cast<int32_t>(slot * 300));
    }
    // A frame is shown after every 64th text and after the last one, so a partial final frame is
    // still shown.
    if (slot == kPerFrame - 1 || t + 1 == texts) tags.tag(1, Bytes{});  // ShowFrame
  }
  // The end tag closes the tag stream before buildMovie wraps it with a default header.
  tags.endTag();
  return buildMovie({}, tags);
}

}  // namespace orvex::test
