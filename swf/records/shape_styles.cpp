/*
 * Reads the fill and line style arrays of DefineShape and DefineMorphShape tags from the
 * converter's stream into Shape objects. Each array is a count followed by that many styles, and a
 * loop stops early once the reader records an error. Morph styles are read in pairs: the first
 * style of each pair goes to the start shape and the second to the end shape, so style index i
 * matches in both. Bitmap fills map the tag's character id to a library number and add a use to
 * that bitmap's symbol. A morph bitmap whose id is undefined, or a shape bitmap with id 0xFFFF,
 * becomes an opaque red solid fill.
 */
#include "swf/records/shape_styles.h"

#include "model/document.h"
#include "swf/swf_converter.h"

namespace orvex {
namespace {

const Color kOpaqueRed{255, 0, 0, 255};

// A style array's count: a byte; 0xFF announces a 16-bit count, except in
// DefineShape, which has no extended counts.
uint16_t readStyleCount(SwfReader& r, bool extended) {
  const uint8_t count = r.readU8();
  // For example, a byte of 0xFF in DefineShape2 is followed by a 16-bit count, while in
  // DefineShape it means 255 styles.
  return count == 0xFF && extended ? r.readU16() : count;
}

void countBitmapUse(SwfConverter& converter, LibraryNumber bitmap) {
  // When no symbol has this number, no use is counted.
  if (Symbol* symbol = converter.document().findSymbol(bitmap)) ++symbol->useCount;
}

// The flag bits that LINESTYLE2 and MORPHLINESTYLE2 share, applied to
// `stroke`; returns has-fill.
bool readStrokeFlags(SwfReader& r, Stroke& stroke) {
  stroke.startCap = static_cast<uint8_t>(r.readBits(2));
  stroke.join = static_cast<uint8_t>(r.readBits(2));
  const bool hasFill = r.readBits(1);
  // A set bit here turns scaling off, so the stored flag is the inverse of the bit; the same holds
  // for `closed` below.
  stroke.scaleHorizontally = !r.readBits(1);
  stroke.scaleVertically = !r.readBits(1);
  stroke.pixelHinting = r.readBits(1);
  r.readBits(5);  // reserved
  stroke.closed = !r.readBits(1);
  stroke.endCap = static_cast<uint16_t>(r.readBits(2));
  // The miter limit is present only for a miter join; reading it for other joins would shift every
  // later field.
  if (stroke.join == Stroke::kMiterJoin) stroke.miterLimit = r.readU16();
  return hasFill;
}

// MORPHFILLSTYLE into `start` and `end`; false for an unknown type.
bool readMorphFillStyle(SwfConverter& c, std::unique_ptr<Fill>& start, std::unique_ptr<Fill>& end) {
  const uint8_t type = c.readU8();
  switch (type) {
    case Fill::kSolid: {
      const Color a = c.readColor(true);
      const Color b = c.readColor(true);
      start = std::make_unique<SolidFill>(a);
      end = std::make_unique<SolidFill>(b);
      return true;
    }
    case Fill::kLinearGradient:
    case Fill::kRadialGradient:
    case Fill::kFocalRadialGradient: {
      const Matrix ma = c.readMatrix();
      const Matrix mb = c.readMatrix();
      auto a = std::make_unique<GradientFill>(type, ma);
      auto b = std::make_unique<GradientFill>(type, mb);
      // As in a shape's gradient, the count byte also holds the spread and
      // interpolation modes in its high bits (movies since version 8 set
      // them).
      a->spreadMode = b->spreadMode = static_cast<uint8_t>(c.readBits(2));
      a->interpolationMode = b->interpolationMode = static_cast<uint8_t>(c.readBits(2));
      // The four low bits hold the entry count, so a gradient has at most 15 entries.
      const uint32_t count = c.readBits(4);
      // Stopping on an error keeps a failed read from adding entries built from garbage.
      for (uint32_t i = 0; i < count && c.errorCode() == kNoError; ++i) {
        const uint8_t ratioA = c.readU8();
        const Color colorA = c.readColor(true);
        const uint8_t ratioB = c.readU8();
        const Color colorB = c.readColor(true);
        a->addEntry(ratioA, colorA);
        b->addEntry(ratioB, colorB);
      }
      if (type == Fill::kFocalRadialGradient) {
        a->focalPoint = c.readS16();
        b->focalPoint = c.readS16();
      }
      start = std::move(a);
      end = std::move(b);
      return true;
    }
    case Fill::kRepeatingBitmap:
    case Fill::kClippedBitmap:
    case Fill::kNonSmoothedRepeatingBitmap:
    case Fill::kNonSmoothedClippedBitmap: {
      const uint16_t bitmapId = c.readU16();
      const Matrix ma = c.readMatrix();
      const Matrix mb = c.readMatrix();
      const LibraryNumber bitmap = c.lookupCharacter(bitmapId);
      // An undefined bitmap still consumes its fields and returns true, so the array goes on. No
      // use is counted for it.
      if (bitmap == kNoSymbol) {
        start = std::make_unique<SolidFill>(kOpaqueRed);
        end = std::make_unique<SolidFill>(kOpaqueRed);
      } else {
        start = std::make_unique<BitmapFill>(type, bitmap, ma);
        end = std::make_unique<BitmapFill>(type, bitmap, mb);
        countBitmapUse(c, bitmap);
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

std::unique_ptr<Fill> readFillStyle(SwfConverter& c, uint8_t version) {
  // Only DefineShape3 and later store RGBA colours; earlier versions store RGB.
  const bool alpha = version >= 3;
  const uint8_t type = c.readU8();
  switch (type) {
    case Fill::kSolid:
      return std::make_unique<SolidFill>(c.readColor(alpha));
    case Fill::kLinearGradient:
    case Fill::kRadialGradient:
    case Fill::kFocalRadialGradient: {
      auto fill = std::make_unique<GradientFill>(type, c.readMatrix());
      fill->spreadMode = static_cast<uint8_t>(c.readBits(2));
      fill->interpolationMode = static_cast<uint8_t>(c.readBits(2));
      const uint32_t count = c.readBits(4);
      for (uint32_t i = 0; i < count && c.errorCode() == kNoError; ++i) {
        const uint8_t ratio = c.readU8();
        const Color color = c.readColor(alpha);
        fill->addEntry(ratio, color);
      }
      if (type == Fill::kFocalRadialGradient) fill->focalPoint = c.readS16();
      return fill;
    }
    case Fill::kRepeatingBitmap:
    case Fill::kClippedBitmap:
    case Fill::kNonSmoothedRepeatingBitmap:
    case Fill::kNonSmoothedClippedBitmap: {
      const uint16_t bitmapId = c.readU16();
      const Matrix matrix = c.readMatrix();
      // Id 0xFFFF stands for no bitmap.
      if (bitmapId == 0xFFFF) return std::make_unique<SolidFill>(kOpaqueRed);
      const LibraryNumber bitmap = c.lookupCharacter(bitmapId);
      countBitmapUse(c, bitmap);
      return std::make_unique<BitmapFill>(type, bitmap, matrix);
    }
    default:
      return nullptr;
  }
}

std::unique_ptr<Stroke> readLineStyle(SwfConverter& c, uint8_t version) {
  auto stroke = std::make_unique<Stroke>();
  stroke->width = c.readU16();
  // Versions up to 3 use the plain LINESTYLE, which is a width and a colour with no flags.
  if (version <= 3) {
    stroke->color = c.readColor(version == 3);
    return stroke;
  }
  // The stroke's fill is read as version 4 so that its colours carry alpha.
  if (readStrokeFlags(c, *stroke))
    stroke->fill = readFillStyle(c, 4);  // an unknown fill type leaves the stroke without one
  else
    stroke->color = c.readColor(true);
  return stroke;
}

bool readShapeStyles(SwfConverter& c, uint8_t version, Shape& shape) {
  const bool extended = version >= 2;
  const uint16_t fills = readStyleCount(c, extended);
  for (uint32_t i = 0; i < fills && c.errorCode() == kNoError; ++i) {
    std::unique_ptr<Fill> fill = readFillStyle(c, version);
    // The size of a fill of unknown type cannot be known, so no later byte can be located and the
    // whole array fails.
    if (!fill) return false;
    shape.addFill(std::move(fill));
  }
  const uint16_t lines = readStyleCount(c, extended);
  // readLineStyle always returns a stroke, so no null check is needed here.
  for (uint32_t i = 0; i < lines && c.errorCode() == kNoError; ++i) shape.addStroke(readLineStyle(c, version));
  return c.errorCode() == kNoError;
}

bool readMorphStyles(SwfConverter& c, uint8_t version, Shape& start, Shape& end) {
  // Morph shapes always allow the 16-bit count after 0xFF.
  const uint16_t fills = readStyleCount(c, true);
  for (uint32_t i = 0; i < fills && c.errorCode() == kNoError; ++i) {
    std::unique_ptr<Fill> a, b;
    if (!readMorphFillStyle(c, a, b)) return false;
    start.addFill(std::move(a));
    end.addFill(std::move(b));
  }
  const uint16_t lines = readStyleCount(c, true);
  for (uint32_t i = 0; i < lines && c.errorCode() == kNoError; ++i) {
    auto a = std::make_unique<Stroke>();
    auto b = std::make_unique<Stroke>();
    a->width = c.readU16();
    b->width = c.readU16();
    // MORPHLINESTYLE has two widths and two RGBA colours, with no flags.
    if (version == 1) {
      a->color = c.readColor(true);
      b->color = c.readColor(true);
    } else {
      const bool hasFill = readStrokeFlags(c, *a);
      // The flags are stored once and apply to both strokes. Copying `a` over `b` would overwrite
      // b's own end width, so that width is saved first and put back after the copy.
      const uint16_t width = b->width;
      *b = *a;
      b->width = width;
      if (hasFill) {
        // An unknown fill type leaves both strokes without a fill.
        std::unique_ptr<Fill> fillA, fillB;
        // Unlike a fill style array, an unknown fill type inside a line style does not fail the
        // array. The loop goes on with the next line style.
        if (readMorphFillStyle(c, fillA, fillB)) {
          a->fill = std::move(fillA);
          b->fill = std::move(fillB);
        }
      } else {
        a->color = c.readColor(true);
        b->color = c.readColor(true);
      }
    }
    start.addStroke(std::move(a));
    end.addStroke(std::move(b));
  }
  return c.errorCode() == kNoError;
}

}  // namespace orvex
