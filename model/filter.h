// Bitmap filters of a placed instance, with the values of the FILTER record:
// blur, angle (radians) and distance in 16.16 fixed point, strength in 8.8,
// passes as the record's pass count.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/fill.h"
#include "model/primitives.h"

namespace orvex {

// The FILTER record's filter ids.
enum class FilterKind : uint8_t {
  DropShadow = 0,
  Blur = 1,
  Glow = 2,
  Bevel = 3,
  GradientGlow = 4,
  Convolution = 5,
  ColorMatrix = 6,
  GradientBevel = 7,
};

class Filter {
 public:
  explicit Filter(FilterKind kind) : kind(kind) {}
  virtual ~Filter() = default;
  // A new filter of the same class with the same values.
  virtual std::unique_ptr<Filter> clone() const = 0;

  FilterKind kind;

 protected:
  Filter(const Filter&) = default;
  Filter& operator=(const Filter&) = default;
};

// Gives a filter class its clone().
template <typename Derived, typename Base = Filter>
class FilterBase : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Filter> clone() const override { return std::make_unique<Derived>(static_cast<const Derived&>(*this)); }
};

class DropShadowFilter : public FilterBase<DropShadowFilter> {
 public:
  DropShadowFilter() : FilterBase(FilterKind::DropShadow) {}

  Color color;
  int32_t blurX = 0;
  int32_t blurY = 0;
  int32_t angle = 0;
  int32_t distance = 0;
  int16_t strength = 0;
  bool inner = false;
  bool knockout = false;
  bool compositeSource = false;
  uint8_t passes = 0;
};

class BlurFilter : public FilterBase<BlurFilter> {
 public:
  BlurFilter() : FilterBase(FilterKind::Blur) {}

  int32_t blurX = 0;
  int32_t blurY = 0;
  uint8_t passes = 0;
};

class GlowFilter : public FilterBase<GlowFilter> {
 public:
  GlowFilter() : FilterBase(FilterKind::Glow) {}

  Color color;
  int32_t blurX = 0;
  int32_t blurY = 0;
  int16_t strength = 0;
  bool inner = false;
  bool knockout = false;
  bool compositeSource = false;
  uint8_t passes = 0;
};

class BevelFilter : public FilterBase<BevelFilter> {
 public:
  BevelFilter() : FilterBase(FilterKind::Bevel) {}

  Color highlightColor;
  Color shadowColor;
  int32_t blurX = 0;
  int32_t blurY = 0;
  int32_t angle = 0;
  int32_t distance = 0;
  int16_t strength = 0;
  bool inner = false;
  bool knockout = false;
  bool compositeSource = false;
  bool onTop = false;
  uint8_t passes = 0;
};

// The common values of the gradient glow and gradient bevel filters.
class GradientFilter : public Filter {
 public:
  static constexpr size_t kMaxEntries = 255;

  using Filter::Filter;
  uint8_t addEntry(uint8_t ratio, Color color) { return addGradientEntry(entries, ratio, color, kMaxEntries); }

  std::vector<GradientEntry> entries;  // sorted by distinct ratio
  int32_t blurX = 0;
  int32_t blurY = 0;
  int32_t angle = 0;
  int32_t distance = 0;
  int16_t strength = 0;
  bool inner = false;
  bool knockout = false;
  bool compositeSource = false;
  bool onTop = false;
  uint8_t passes = 0;
};

class GradientGlowFilter : public FilterBase<GradientGlowFilter, GradientFilter> {
 public:
  GradientGlowFilter() : FilterBase(FilterKind::GradientGlow) {}
};

class GradientBevelFilter : public FilterBase<GradientBevelFilter, GradientFilter> {
 public:
  GradientBevelFilter() : FilterBase(FilterKind::GradientBevel) {}
};

class ConvolutionFilter : public FilterBase<ConvolutionFilter> {
 public:
  ConvolutionFilter() : FilterBase(FilterKind::Convolution) {}

  uint8_t matrixX = 0;
  uint8_t matrixY = 0;
  float divisor = 0;
  float bias = 0;
  std::vector<float> matrix;  // matrixX * matrixY values, row by row
  Color defaultColor;
  bool clamp = false;
  bool preserveAlpha = false;
};

class ColorMatrixFilter : public FilterBase<ColorMatrixFilter> {
 public:
  ColorMatrixFilter() : FilterBase(FilterKind::ColorMatrix) {}

  // Red, green, blue and alpha rows of four multipliers and an offset.
  std::array<float, 20> matrix{};
};

}  // namespace orvex
