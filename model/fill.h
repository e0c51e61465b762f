// Fill styles: solid colour, gradient and bitmap, in the file's own terms
// (16.16 matrices, twips, library numbers).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/primitives.h"
#include "model/symbol.h"

namespace orvex {

class Fill {
 public:
  // The FILLSTYLE type codes.
  static constexpr uint8_t kSolid = 0x00;
  static constexpr uint8_t kLinearGradient = 0x10;
  static constexpr uint8_t kRadialGradient = 0x12;
  static constexpr uint8_t kFocalRadialGradient = 0x13;
  static constexpr uint8_t kRepeatingBitmap = 0x40;
  static constexpr uint8_t kClippedBitmap = 0x41;
  static constexpr uint8_t kNonSmoothedRepeatingBitmap = 0x42;
  static constexpr uint8_t kNonSmoothedClippedBitmap = 0x43;

  explicit Fill(uint8_t kind) : kind(kind) {}
  virtual ~Fill() = default;
  // A new fill of the same class with the same values.
  virtual std::unique_ptr<Fill> clone() const = 0;

  uint8_t kind;

 protected:
  Fill(const Fill&) = default;
  Fill& operator=(const Fill&) = default;
};

class SolidFill : public Fill {
 public:
  explicit SolidFill(Color color) : Fill(kSolid), color(color) {}
  std::unique_ptr<Fill> clone() const override { return std::make_unique<SolidFill>(*this); }

  Color color;
};

struct GradientEntry {
  uint8_t ratio = 0;
  Color color;
  friend bool operator==(const GradientEntry&, const GradientEntry&) = default;
};

// Keeps `entries` sorted by increasing, distinct ratio: an entry with the
// same ratio takes the new colour; otherwise the entry is inserted in order
// unless the list already holds `maxEntries`. Returns the entry's position,
// or kNoGradientEntry when nothing was stored.
inline constexpr uint8_t kNoGradientEntry = 255;
uint8_t addGradientEntry(std::vector<GradientEntry>& entries, uint8_t ratio, Color color, size_t maxEntries);

class GradientFill : public Fill {
 public:
  static constexpr size_t kMaxEntries = 15;

  // kind: linear, radial or focal radial.
  GradientFill(uint8_t kind, const Matrix& matrix) : Fill(kind), matrix(matrix) {}
  std::unique_ptr<Fill> clone() const override { return std::make_unique<GradientFill>(*this); }

  uint8_t addEntry(uint8_t ratio, Color color) { return addGradientEntry(entries, ratio, color, kMaxEntries); }

  // Spread modes (bits 7-6 of the gradient's count byte) and interpolation
  // modes (bits 5-4); 3 is reserved for both, and 2 for the interpolation.
  static constexpr uint8_t kPadSpread = 0, kReflectSpread = 1, kRepeatSpread = 2;
  static constexpr uint8_t kNormalRgbInterpolation = 0, kLinearRgbInterpolation = 1;

  Matrix matrix;
  uint8_t spreadMode = kPadSpread;                      // as read, 0 to 3
  uint8_t interpolationMode = kNormalRgbInterpolation;  // as read, 0 to 3
  std::vector<GradientEntry> entries;
  int16_t focalPoint = 0;  // 8.8; focal radial gradients only
};

class BitmapFill : public Fill {
 public:
  // kind: one of the four bitmap fill types.
  BitmapFill(uint8_t kind, LibraryNumber bitmap, const Matrix& matrix) : Fill(kind), bitmap(bitmap), matrix(matrix) {}
  std::unique_ptr<Fill> clone() const override { return std::make_unique<BitmapFill>(*this); }

  LibraryNumber bitmap;  // the bitmap symbol, kNoSymbol when undefined
  Matrix matrix;
};

}  // namespace orvex
