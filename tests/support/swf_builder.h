// Writes SWF bytes for tests, so that every fixture states its input plainly.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "model/primitives.h"

namespace orvex::test {

using Bytes = std::vector<uint8_t>;

// Appends little-endian values, bit fields (most significant bit first) and
// the SWF records. Byte writes first flush a pending partial byte, padded
// with zero bits, as the reader's byte alignment expects.
class SwfWriter {
 public:
  SwfWriter& u8(uint8_t v);
  SwfWriter& u16(uint16_t v);
  SwfWriter& u32(uint32_t v);
  SwfWriter& s16(int16_t v) { return u16(static_cast<uint16_t>(v)); }
  SwfWriter& s32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
  SwfWriter& f32(float v);
  SwfWriter& f64(double v);
  SwfWriter& bytes(std::span<const uint8_t> data);
  SwfWriter& bytes(std::initializer_list<uint8_t> data) { return bytes(std::span<const uint8_t>(data.begin(), data.size())); }
  // The bytes of `text` followed by a NUL.
  SwfWriter& string(std::string_view text);
  // u30 / u32 variable-length integer of ActionScript 3 byte code.
  SwfWriter& encodedU32(uint32_t v);

  SwfWriter& bits(uint32_t value, unsigned n);
  SwfWriter& sbits(int32_t value, unsigned n) { return bits(static_cast<uint32_t>(value), n); }
  SwfWriter& align();

  SwfWriter& rect(const Rect& r);
  SwfWriter& matrix(const Matrix& m);
  SwfWriter& cxform(const ColorTransform& cx, bool withAlpha);
  SwfWriter& rgb(const Color& c);
  SwfWriter& rgba(const Color& c);

  // SHAPERECORDs, bit-packed. A straight edge is written vertical or
  // horizontal when one delta is 0. Style indexes of a style change are
  // `fillBits` and `lineBits` wide; a negative index is left out. With
  // newStyles the caller writes the new style arrays and bit counts next.
  struct StyleChange {
    std::optional<Point> moveTo = std::nullopt;
    int32_t fill0 = -1;
    int32_t fill1 = -1;
    int32_t line = -1;
    bool newStyles = false;
  };
  SwfWriter& straightEdge(int32_t dx, int32_t dy);
  SwfWriter& curvedEdge(int32_t controlDx, int32_t controlDy, int32_t anchorDx, int32_t anchorDy);
  SwfWriter& styleChange(const StyleChange& change, unsigned fillBits = 4, unsigned lineBits = 4);
  // The end record, then byte alignment.
  SwfWriter& endShape() { return bits(0, 6).align(); }

  // A whole tag: record header (short form when the length allows, unless
  // `forceLong`) and body.
  SwfWriter& tag(uint16_t code, std::span<const uint8_t> body, bool forceLong = false);
  SwfWriter& tag(uint16_t code, const SwfWriter& body, bool forceLong = false) {
    return tag(code, body.data(), forceLong);
  }
  SwfWriter& endTag() { return tag(0, std::span<const uint8_t>()); }

  const Bytes& data() const;
  size_t size() const { return data().size(); }

 private:
  mutable Bytes out_;
  mutable uint32_t pending_ = 0;
  mutable unsigned pendingBits_ = 0;
  void flush() const;
};

// Number of bits a signed field needs to hold every value.
unsigned signedBitsFor(std::initializer_list<int32_t> values);

struct MovieHeader {
  uint8_t version = 10;
  bool compressed = false;  // "CWS"
  bool lzma = false;        // "ZWS" (instead of "CWS")
  bool lzmaEndMarker = true;
  Rect frameSize{0, 11000, 0, 8000};
  uint16_t frameRate = 24 << 8;  // 8.8
  uint16_t frameCount = 1;
  // FileLength as written; by default the real uncompressed length.
  int64_t fileLength = -1;
};

// "FWS"/"CWS"/"ZWS", version, FileLength (for "ZWS" the LZMA data length
// and properties), then the movie header and `tags`.
Bytes buildMovie(const MovieHeader& header, std::span<const uint8_t> tags);
Bytes buildMovie(const MovieHeader& header, const SwfWriter& tags);

Bytes zlibCompress(std::span<const uint8_t> data);
// The 5 LZMA properties bytes followed by the raw LZMA data, with or
// without an end marker.
Bytes lzmaCompress(std::span<const uint8_t> data, bool endMarker);

}  // namespace orvex::test
