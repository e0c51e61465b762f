// Filter elements of an instance. Blur and distance are 16.16 values,
// angles 16.16 radians printed in degrees, strength 8.8; "quality" is the
// pass count.
#include <numbers>

#include "xfl/adjust_color.h"
#include "xfl/xfl_dom_writer.h"

namespace orvex {
namespace {

// For example, 0x00018000 gives 1.5.
double fixed16(int32_t value) { return value / 65536.0; }
// For example, 102944 (π/2 in 16.16) gives about 90 degrees.
double degrees(int32_t angle) { return angle / 65536.0 * 180 / std::numbers::pi; }

}  // namespace

// Writes one element per filter kind: openElement, then attributes in a fixed order, then
// closeElement, whose result is returned. A convolution filter writes nothing.
bool XflDOMWriter::writeFilter(const Filter& filter) {
  // The attributes that come in the same order in several filters.
  auto blurs = [&](int32_t blurX, int32_t blurY) {
    decimalAttribute(u"blurX", fixed16(blurX));
    decimalAttribute(u"blurY", fixed16(blurY));
  };
  auto flags = [&](bool compositeSource, bool inner, bool knockout) {
    // "hideObject" is written only when the source is not composited.
    if (!compositeSource) attribute(u"hideObject", u"true");
    if (inner) attribute(u"inner", u"true");
    if (knockout) attribute(u"knockout", u"true");
  };

  switch (filter.kind) {
    case FilterKind::DropShadow: {
      const auto& f = static_cast<const DropShadowFilter&>(filter);
      openElement(u"DropShadowFilter");
      writeColorAttributes(f.color);
      blurs(f.blurX, f.blurY);
      decimalAttribute(u"angle", degrees(f.angle));
      decimalAttribute(u"distance", fixed16(f.distance));
      // Strength is 8.8 fixed point, so 512 gives 2.
      decimalAttribute(u"strength", f.strength / 256.0);
      formatAttribute(u"quality", u"%d", f.passes);
      flags(f.compositeSource, f.inner, f.knockout);
      return closeElement();
    }
    case FilterKind::Blur: {
      const auto& f = static_cast<const BlurFilter&>(filter);
      openElement(u"BlurFilter");
      blurs(f.blurX, f.blurY);
      formatAttribute(u"quality", u"%d", f.passes);
      return closeElement();
    }
    case FilterKind::Glow: {
      const auto& f = static_cast<const GlowFilter&>(filter);
      openElement(u"GlowFilter");
      writeColorAttributes(f.color);
      blurs(f.blurX, f.blurY);
      decimalAttribute(u"strength", f.strength / 256.0);
      formatAttribute(u"quality", u"%d", f.passes);
      flags(f.compositeSource, f.inner, f.knockout);
      return closeElement();
    }
    case FilterKind::Bevel: {
      const auto& f = static_cast<const BevelFilter&>(filter);
      openElement(u"BevelFilter");
      writeColorAttributes(f.highlightColor, u"highlightColor", true, u"highlightAlpha");
      writeColorAttributes(f.shadowColor, u"shadowColor", true, u"shadowAlpha");
      blurs(f.blurX, f.blurY);
      decimalAttribute(u"angle", degrees(f.angle));
      decimalAttribute(u"distance", fixed16(f.distance));
      decimalAttribute(u"strength", f.strength / 256.0);
      formatAttribute(u"quality", u"%d", f.passes);
      if (f.knockout) attribute(u"knockout", u"true");
      // inner takes precedence; otherwise onTop false gives "outer" and true gives "full".
      attribute(u"type", f.inner ? u"inner" : !f.onTop ? u"outer" : u"full");
      return closeElement();
    }
    case FilterKind::GradientGlow:
      return writeGradientFilter(u"GradientGlowFilter", static_cast<const GradientFilter&>(filter));
    case FilterKind::GradientBevel:
      return writeGradientFilter(u"GradientBevelFilter", static_cast<const GradientFilter&>(filter));
    case FilterKind::ColorMatrix: {
      // The 4 x 5 matrix becomes the four int8_t settings, which are promoted to int for "%d".
      const AdjustColor adjust = adjustColorFromMatrix(static_cast<const ColorMatrixFilter&>(filter).matrix);
      openElement(u"AdjustColorFilter");
      formatAttribute(u"brightness", u"%d", adjust.brightness);
      formatAttribute(u"contrast", u"%d", adjust.contrast);
      formatAttribute(u"saturation", u"%d", adjust.saturation);
      formatAttribute(u"hue", u"%d", adjust.hue);
      return closeElement();
    }
    case FilterKind::Convolution:
      // The authoring format has no convolution filter.
      return ok();
  }
  // Reached only for a kind value outside the listed cases.
  return ok();
}

// Glow and bevel gradient filters share this layout. The element itself has no colour attributes;
// each GradientEntry carries its own colour and ratio.
bool XflDOMWriter::writeGradientFilter(std::u16string_view element, const GradientFilter& f) {
  openElement(element);
  decimalAttribute(u"blurX", fixed16(f.blurX));
  decimalAttribute(u"blurY", fixed16(f.blurY));
  decimalAttribute(u"angle", degrees(f.angle));
  decimalAttribute(u"distance", fixed16(f.distance));
  decimalAttribute(u"strength", f.strength / 256.0);
  formatAttribute(u"quality", u"%d", f.passes);
  if (f.knockout) attribute(u"knockout", u"true");
  attribute(u"type", f.inner ? u"inner" : !f.onTop ? u"outer" : u"full");
  for (const GradientEntry& entry : f.entries) {
    openElement(u"GradientEntry");
    writeColorAttributes(entry.color);
    // Filter ratios run to 255, unlike those of gradient fills.
    formatAttribute(u"ratio", u"%g", entry.ratio / 255.0);
    closeElement();
  }
  return closeElement();
}

}  // namespace orvex
