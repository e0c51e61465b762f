// "DOMShape" with its fill and stroke styles, the fill and stroke elements,
// and the value elements "Matrix", "Point" and "Color".
#include "xfl/xfl_dom_writer.h"

namespace orvex {

bool XflDOMWriter::writeShape(const Shape& shape) {
  openElement(u"DOMShape");
  openElement(u"fills");
  // Styles get 1-based indexes in vector order. The loop stops once the writer reports an error,
  // but the enclosing elements are still closed.
  for (size_t i = 0; i < shape.fills.size() && ok(); ++i) {
    openElement(u"FillStyle");
    formatAttribute(u"index", u"%d", i + 1);
    writeFill(*shape.fills[i]);
    closeElement();
  }
  closeElement();
  openElement(u"strokes");
  for (size_t i = 0; i < shape.strokes.size() && ok(); ++i) {
    openElement(u"StrokeStyle");
    formatAttribute(u"index", u"%d", i + 1);
    writeStroke(*shape.strokes[i]);
    closeElement();
  }
  closeElement();
  openElement(u"edges");
  writeEdges(shape.records);
  closeElement();
  return closeElement();
}

bool XflDOMWriter::writeColorAttributes(const Color& color, std::u16string_view name, bool withAlpha,
                                        std::u16string_view alphaName) {
  // The colour is written as uppercase "#RRGGBB": red 255, green 128, blue 0 give "#FF8000".
  formatAttribute(name, u"#%02X%02X%02X", color.red, color.green, color.blue);
  // Alpha is written only when asked for and not opaque. With %g, 128 gives 128/255, written as
  // 0.501961.
  if (withAlpha && color.alpha != 255) formatAttribute(alphaName, u"%g", color.alpha / 255.0);
  return ok();
}

bool XflDOMWriter::writeFill(const Fill& fill) {
  switch (fill.kind) {
    case Fill::kSolid:
      openElement(u"SolidColor");
      writeColorAttributes(static_cast<const SolidFill&>(fill).color);
      return closeElement();
    case Fill::kLinearGradient:
    case Fill::kRadialGradient:
    case Fill::kFocalRadialGradient:
      return writeGradientFill(static_cast<const GradientFill&>(fill));
    case Fill::kRepeatingBitmap:
    case Fill::kClippedBitmap:
    case Fill::kNonSmoothedRepeatingBitmap:
    case Fill::kNonSmoothedClippedBitmap: {
      const auto& bitmapFill = static_cast<const BitmapFill&>(fill);
      const Symbol* bitmap = findSymbol(bitmapFill.bitmap);
      // A missing bitmap does not drop the fill: the area becomes solid red instead.
      if (!bitmap) {
        // The bitmap is missing: the area is painted red.
        openElement(u"SolidColor");
        attribute(u"color", u"#FF0000");
        return closeElement();
      }
      // Both the smoothed and the non-smoothed clipped kinds count as clipped, and smoothing
      // itself is not written.
      const bool clipped = fill.kind == Fill::kClippedBitmap || fill.kind == Fill::kNonSmoothedClippedBitmap;
      openElement(u"BitmapFill");
      attribute(u"bitmapPath", bitmap->name);
      attribute(u"bitmapIsClipped", clipped ? u"true" : u"false");
      openElement(u"matrix");
      writeMatrix(bitmapFill.matrix);
      closeElement();
      return closeElement();
    }
    // Unknown fill kinds write nothing and just report the writer's state.
    default:
      return ok();
  }
}

bool XflDOMWriter::writeGradientFill(const GradientFill& fill) {
  if (fill.kind == Fill::kLinearGradient) {
    openElement(u"LinearGradient");
  } else {
    openElement(u"RadialGradient");
    // focalPoint is divided by 256, so 128 gives 0.5 and -64 gives -0.25.
    if (fill.kind == Fill::kFocalRadialGradient) decimalAttribute(u"focalPointRatio", fill.focalPoint / 256.0);
  }
  // Pad and normal RGB are the defaults; the reserved values 3 (and 2 for
  // the interpolation) draw as those too.
  if (fill.spreadMode == GradientFill::kReflectSpread) attribute(u"spreadMethod", u"reflect");
  if (fill.spreadMode == GradientFill::kRepeatSpread) attribute(u"spreadMethod", u"repeat");
  if (fill.interpolationMode == GradientFill::kLinearRgbInterpolation) attribute(u"interpolationMethod", u"linearRGB");
  openElement(u"matrix");
  writeMatrix(fill.matrix);
  closeElement();
  for (const GradientEntry& entry : fill.entries) {
    openElement(u"GradientEntry");
    writeColorAttributes(entry.color);
    // Ratio 255 is the end of the gradient.
    formatAttribute(u"ratio", u"%g", entry.ratio / 255.0);
    closeElement();
  }
  return closeElement();
}

bool XflDOMWriter::writeStroke(const Stroke& stroke) {
  openElement(u"SolidStroke");
  // The two flags pick the mode: both set give "normal", and neither gives "none".
  if (stroke.scaleHorizontally)
    attribute(u"scaleMode", stroke.scaleVertically ? u"normal" : u"horizontal");
  else
    attribute(u"scaleMode", stroke.scaleVertically ? u"vertical" : u"none");
  // Only the start cap is looked at. Round caps write no attribute.
  if (stroke.startCap == Stroke::kNoCap) attribute(u"caps", u"none");
  if (stroke.startCap == Stroke::kSquareCap) attribute(u"caps", u"square");
  if (stroke.join == Stroke::kBevelJoin) attribute(u"joints", u"bevel");
  if (stroke.join == Stroke::kMiterJoin) {
    attribute(u"joints", u"miter");
    // The miter limit is divided by 256: 768 gives 3.
    decimalAttribute(u"miterLimit", stroke.miterLimit / 256.0);
  }
  // Width is in twips, so 40 twips give a weight of 2.
  formatAttribute(u"weight", u"%g", stroke.width / 20.0);
  if (stroke.pixelHinting) attribute(u"pixelHinting", u"true");
  openElement(u"fill");
  // A stroke with its own fill object writes that fill; otherwise its plain colour becomes a
  // SolidColor.
  if (stroke.fill) {
    writeFill(*stroke.fill);
  } else {
    openElement(u"SolidColor");
    writeColorAttributes(stroke.color);
    closeElement();
  }
  closeElement();
  return closeElement();
}

bool XflDOMWriter::writeMatrix(const Matrix& matrix) {
  openElement(u"Matrix");
  // Scale and skew are 16.16 fixed point (0x8000 gives 0.5), and translation is in twips (200
  // gives 10). Values equal to the identity are omitted.
  if (matrix.scaleX != 0x10000) decimalAttribute(u"a", matrix.scaleX / 65536.0);
  if (matrix.rotateSkew0 != 0) decimalAttribute(u"b", matrix.rotateSkew0 / 65536.0);
  if (matrix.rotateSkew1 != 0) decimalAttribute(u"c", matrix.rotateSkew1 / 65536.0);
  if (matrix.scaleY != 0x10000) decimalAttribute(u"d", matrix.scaleY / 65536.0);
  if (matrix.translateX != 0) decimalAttribute(u"tx", matrix.translateX / 20.0);
  if (matrix.translateY != 0) decimalAttribute(u"ty", matrix.translateY / 20.0);
  return closeElement();
}

bool XflDOMWriter::writePoint(const Point& point) {
  openElement(u"Point");
  // Coordinates are twips divided by 20: x = 30 gives 1.5, and zero is omitted.
  if (point.x != 0) decimalAttribute(u"x", point.x / 20.0);
  if (point.y != 0) decimalAttribute(u"y", point.y / 20.0);
  return closeElement();
}

bool XflDOMWriter::writeColorTransform(const ColorTransform& transform) {
  openElement(u"Color");
  auto multiplier = [&](std::u16string_view name, int16_t value) {
    // Multipliers are 8.8 fixed point: 128 gives 0.5, and 256 (a factor of one) is left out.
    // Offsets are written as plain integers, and zero is left out.
    if (value != 256) decimalAttribute(name, value / 256.0);
  };
  auto offset = [&](std::u16string_view name, int16_t value) {
    if (value != 0) formatAttribute(name, u"%d", value);
  };
  multiplier(u"redMultiplier", transform.redMultiplier);
  multiplier(u"greenMultiplier", transform.greenMultiplier);
  multiplier(u"blueMultiplier", transform.blueMultiplier);
  multiplier(u"alphaMultiplier", transform.alphaMultiplier);
  offset(u"redOffset", transform.redAddend);
  offset(u"greenOffset", transform.greenAddend);
  offset(u"blueOffset", transform.blueAddend);
  offset(u"alphaOffset", transform.alphaAddend);
  return closeElement();
}

}  // namespace orvex
