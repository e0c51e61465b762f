/*
 * Decodes the filter list of PlaceObject3. readFilterList reads the count and calls readFilter
 * once per record; readFilter dispatches on the id byte to one reader per filter kind. Each reader
 * takes its fields in record order, keeping fixed-point values as raw integers. The trailing flag
 * byte of the shadow, glow and bevel kinds is split apart by readShadowFlags.
 */
#include "swf/records/filter_reader.h"

#include <algorithm>
#include <array>

namespace orvex {
namespace {

// FIXED (16.16) and FIXED8 (8.8) values are kept as read.
int32_t readFixed(SwfReader& r) { return r.readS32(); }
int16_t readFixed8(SwfReader& r) { return r.readS16(); }

// The flag byte that ends most records, most significant bit first.
struct FlagByte {
  explicit FlagByte(SwfReader& r) : value(r.readU8()) {}
  // For example, the value 0xA0 (1010 0000) gives bit(0) true, bit(1) false and bit(2) true.
  bool bit(unsigned index) const { return (value >> (7 - index)) & 1; }  // index 0 is the top bit
  uint8_t value;
};

// inner, knockout, composite source, then passes (5 bits); filters with an
// on-top flag have it before a 4-bit passes field.
template <typename T>
void readShadowFlags(SwfReader& r, T& f) {
  const FlagByte flags(r);
  f.inner = flags.bit(0);
  f.knockout = flags.bit(1);
  f.compositeSource = flags.bit(2);
  // The requires-expression picks the layout when compiling, by whether the type has an onTop
  // member. For example, 0xE3 (1110 0011) sets inner, knockout and composite source. It gives
  // passes 3 in both layouts, and an onTop of false where that member exists.
  if constexpr (requires { f.onTop; }) {
    f.onTop = flags.bit(3);
    f.passes = flags.value & 0x0F;
  } else {
    f.passes = flags.value & 0x1F;
  }
}

std::unique_ptr<Filter> readDropShadow(SwfReader& r) {
  auto f = std::make_unique<DropShadowFilter>();
  f->color = r.readColor(true);
  f->blurX = readFixed(r);
  f->blurY = readFixed(r);
  f->angle = readFixed(r);
  f->distance = readFixed(r);
  f->strength = readFixed8(r);
  readShadowFlags(r, *f);
  return f;
}

std::unique_ptr<Filter> readBlur(SwfReader& r) {
  auto f = std::make_unique<BlurFilter>();
  f->blurX = readFixed(r);
  f->blurY = readFixed(r);
  // The low three bits are dropped. For example, the byte 0x08 gives passes 1.
  f->passes = static_cast<uint8_t>(r.readU8() >> 3);  // passes (5 bits), reserved (3)
  return f;
}

std::unique_ptr<Filter> readGlow(SwfReader& r) {
  auto f = std::make_unique<GlowFilter>();
  f->color = r.readColor(true);
  f->blurX = readFixed(r);
  f->blurY = readFixed(r);
  f->strength = readFixed8(r);
  readShadowFlags(r, *f);
  return f;
}

std::unique_ptr<Filter> readBevel(SwfReader& r) {
  auto f = std::make_unique<BevelFilter>();
  f->highlightColor = r.readColor(true);
  f->shadowColor = r.readColor(true);
  f->blurX = readFixed(r);
  f->blurY = readFixed(r);
  f->angle = readFixed(r);
  f->distance = readFixed(r);
  f->strength = readFixed8(r);
  readShadowFlags(r, *f);
  return f;
}

// Gradient glow and gradient bevel: NumColors (u8), the colours (RGBA), the
// ratios (u8), then the values of a bevel.
void readGradientFilter(SwfReader& r, GradientFilter& f) {
  const uint8_t count = r.readU8();
  // The colours are held until the ratios arrive, because the record stores all colours before any
  // ratio. 255 is the largest count a u8 can give.
  std::array<Color, 255> colors;
  for (unsigned i = 0; i < count; ++i) colors[i] = r.readColor(true);
  // Stops at the first error, so a cut-off record adds no entries built from failed reads.
  for (unsigned i = 0; i < count && r.errorCode() == kNoError; ++i) f.addEntry(r.readU8(), colors[i]);
  f.blurX = readFixed(r);
  f.blurY = readFixed(r);
  f.angle = readFixed(r);
  f.distance = readFixed(r);
  f.strength = readFixed8(r);
  readShadowFlags(r, f);
}

std::unique_ptr<Filter> readConvolution(SwfReader& r) {
  auto f = std::make_unique<ConvolutionFilter>();
  f->matrixX = r.readU8();
  f->matrixY = r.readU8();
  f->divisor = r.readFloat();
  f->bias = r.readFloat();
  const size_t values = size_t{f->matrixX} * f->matrixY;
  // The reserve is capped by the bytes left (4 per float). A damaged X and Y can ask for up to 255
  // * 255 = 65025 values, more than the record can hold.
  f->matrix.reserve(std::min<size_t>(values, r.remaining() / 4));
  for (size_t i = 0; i < values && r.errorCode() == kNoError; ++i) f->matrix.push_back(r.readFloat());
  // Values that could not be read are value-initialised to 0.0f.
  f->matrix.resize(values);  // a short record still has X * Y values
  f->defaultColor = r.readColor(true);
  const uint8_t flags = r.readU8();  // reserved (6), clamp (1), preserve alpha (1)
  // For example, a flag byte of 0x03 sets both clamp and preserveAlpha.
  f->clamp = flags & 0x02;
  f->preserveAlpha = flags & 0x01;
  return f;
}

std::unique_ptr<Filter> readColorMatrix(SwfReader& r) {
  auto f = std::make_unique<ColorMatrixFilter>();
  // Fills every element of the fixed-size matrix, one float each, in record order.
  for (float& value : f->matrix) value = r.readFloat();
  return f;
}

}  // namespace

std::unique_ptr<Filter> readFilter(SwfReader& reader) {
  // The id byte is cast to FilterKind. A value that matches no case leaves the switch and reaches
  // the null return.
  switch (static_cast<FilterKind>(reader.readU8())) {
    case FilterKind::DropShadow:
      return readDropShadow(reader);
    case FilterKind::Blur:
      return readBlur(reader);
    case FilterKind::Glow:
      return readGlow(reader);
    case FilterKind::Bevel:
      return readBevel(reader);
    case FilterKind::GradientGlow: {
      auto f = std::make_unique<GradientGlowFilter>();
      readGradientFilter(reader, *f);
      return f;
    }
    case FilterKind::Convolution:
      return readConvolution(reader);
    case FilterKind::ColorMatrix:
      return readColorMatrix(reader);
    case FilterKind::GradientBevel: {
      auto f = std::make_unique<GradientBevelFilter>();
      readGradientFilter(reader, *f);
      return f;
    }
  }
  return nullptr;
}

std::unique_ptr<FilterList> readFilterList(SwfReader& reader) {
  auto list = std::make_unique<FilterList>();
  const uint8_t count = reader.readU8();
  // The u8 count allows at most 255 filters. The error test comes before each record, so reading
  // stops after the first record whose read set the error code. A null from an unknown id also
  // ends the list and leaves the rest of its bytes unread.
  for (uint32_t i = 0; i < count && reader.errorCode() == kNoError; ++i) {
    std::unique_ptr<Filter> filter = readFilter(reader);
    if (!filter) break;
    list->add(std::move(filter));
  }
  return list;
}

}  // namespace orvex
