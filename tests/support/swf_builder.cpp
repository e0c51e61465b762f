/*
 * Writes SWF test input. SwfWriter keeps the output in out_ and a partial byte of bit fields in
 * pending_ and pendingBits_, and every byte-level write first flushes that partial byte,
 * zero-padded. data() is const yet flushes too, which is why those members are mutable, so a
 * writer can be read at any point and then extended. rect, matrix and cxform size their bit fields
 * with signedBitsFor and end aligned, while the shape records stay in the bit stream. buildMovie
 * wraps a tag stream in the file header and compresses it with zlib or LZMA when the header asks
 * for it.
 */
#include "tests/support/swf_builder.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace orvex::test {

// The pending bits sit in the low end of pending_, and shifting them up puts them first in the
// byte with zeros after them. For example, 3 pending bits 101 become 0xA0.
void SwfWriter::flush() const {
  if (pendingBits_ == 0) return;
  out_.push_back(static_cast<uint8_t>(pending_ << (8 - pendingBits_)));
  pending_ = 0;
  pendingBits_ = 0;
}

const Bytes& SwfWriter::data() const {
  flush();
  return out_;
}

SwfWriter& SwfWriter::u8(uint8_t v) {
  flush();
  out_.push_back(v);
  return *this;
}

// Little-endian: 0x1234 writes 0x34 then 0x12. u32 and f64 likewise put the low half first.
SwfWriter& SwfWriter::u16(uint16_t v) { return u8(v & 0xFF).u8(v >> 8); }

SwfWriter& SwfWriter::u32(uint32_t v) { return u16(v & 0xFFFF).u16(v >> 16); }

SwfWriter& SwfWriter::f32(float v) { return u32(std::bit_cast<uint32_t>(v)); }

SwfWriter& SwfWriter::f64(double v) {
  const auto bits = std::bit_cast<uint64_t>(v);
  return u32(static_cast<uint32_t>(bits)).u32(static_cast<uint32_t>(bits >> 32));
}

SwfWriter& SwfWriter::bytes(std::span<const uint8_t> data) {
  flush();
  out_.insert(out_.end(), data.begin(), data.end());
  return *this;
}

SwfWriter& SwfWriter::string(std::string_view text) {
  flush();
  out_.insert(out_.end(), text.begin(), text.end());
  out_.push_back(0);
  return *this;
}

// Writes seven bits per byte, low group first, with the top bit set on every byte but the last.
// For example, 300 writes 0xAC 0x02, and 0 still writes one byte, 0x00.
SwfWriter& SwfWriter::encodedU32(uint32_t v) {
  do {
    uint8_t b = v & 0x7F;
    v >>= 7;
    if (v) b |= 0x80;
    u8(b);
  } while (v);
  return *this;
}

// Writes the low n bits of value, highest first, and completes a byte at every eighth bit. n = 0
// writes nothing, and bits above n are ignored, which is how sbits stores negatives in two's
// complement.
SwfWriter& SwfWriter::bits(uint32_t value, unsigned n) {
  for (unsigned i = n; i-- > 0;) {
    pending_ = (pending_ << 1) | ((value >> i) & 1);
    if (++pendingBits_ == 8) {
      out_.push_back(static_cast<uint8_t>(pending_));
      pending_ = 0;
      pendingBits_ = 0;
    }
  }
  return *this;
}

SwfWriter& SwfWriter::align() {
  flush();
  return *this;
}

// For a negative value, ~v is the magnitude a two's complement field must cover, and one sign bit
// is added to its bit width. So -1 needs 1 bit, -4 needs 3 (range -4..3) and 5 needs 4. Zero needs
// 1 bit, and an empty list gives 0.
unsigned signedBitsFor(std::initializer_list<int32_t> values) {
  unsigned n = 0;
  for (int32_t v : values) {
    const uint32_t magnitude = v < 0 ? ~static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    n = std::max(n, static_cast<unsigned>(std::bit_width(magnitude)) + 1);
  }
  return n;
}

SwfWriter& SwfWriter::rect(const Rect& r) {
  // All four fields share one width, taken from the widest. The default frame size {0, 11000, 0,
  // 8000} needs 15 bits, since 11000 is 14 bits wide.
  const unsigned n = signedBitsFor({r.xMin, r.xMax, r.yMin, r.yMax});
  bits(n, 5).sbits(r.xMin, n).sbits(r.xMax, n).sbits(r.yMin, n).sbits(r.yMax, n);
  return align();
}

SwfWriter& SwfWriter::matrix(const Matrix& m) {
  const bool hasScale = m.scaleX != 65536 || m.scaleY != 65536;
  bits(hasScale, 1);
  if (hasScale) {
    const unsigned n = signedBitsFor({m.scaleX, m.scaleY});
    bits(n, 5).sbits(m.scaleX, n).sbits(m.scaleY, n);
  }
  const bool hasRotate = m.rotateSkew0 != 0 || m.rotateSkew1 != 0;
  bits(hasRotate, 1);
  if (hasRotate) {
    const unsigned n = signedBitsFor({m.rotateSkew0, m.rotateSkew1});
    bits(n, 5).sbits(m.rotateSkew0, n).sbits(m.rotateSkew1, n);
  }
  // The translate part is always present. When both values are 0 its width is 0, which writes a
  // zero width field and no value bits.
  const unsigned n = (m.translateX || m.translateY) ? signedBitsFor({m.translateX, m.translateY}) : 0;
  bits(n, 5).sbits(m.translateX, n).sbits(m.translateY, n);
  return align();
}

SwfWriter& SwfWriter::cxform(const ColorTransform& cx, bool withAlpha) {
  const bool hasMult = cx.redMultiplier != 256 || cx.greenMultiplier != 256 || cx.blueMultiplier != 256 ||
                       (withAlpha && cx.alphaMultiplier != 256);
  const bool hasAdd = cx.redAddend || cx.greenAddend || cx.blueAddend || (withAlpha && cx.alphaAddend);
  // The multiply and add terms share one width, and the width field is 4 bits, hence the limit of
  // 15.
  unsigned n = 0;
  if (hasMult)
    n = std::max(n, signedBitsFor({cx.redMultiplier, cx.greenMultiplier, cx.blueMultiplier, cx.alphaMultiplier}));
  if (hasAdd) n = std::max(n, signedBitsFor({cx.redAddend, cx.greenAddend, cx.blueAddend, cx.alphaAddend}));
  if (n > 15) throw std::invalid_argument("colour transform field wider than 15 bits");
  // The add flag comes before the multiply flag, yet the multiply terms are written before the add
  // terms.
  bits(hasAdd, 1).bits(hasMult, 1).bits(n, 4);
  if (hasMult) {
    sbits(cx.redMultiplier, n).sbits(cx.greenMultiplier, n).sbits(cx.blueMultiplier, n);
    if (withAlpha) sbits(cx.alphaMultiplier, n);
  }
  if (hasAdd) {
    sbits(cx.redAddend, n).sbits(cx.greenAddend, n).sbits(cx.blueAddend, n);
    if (withAlpha) sbits(cx.alphaAddend, n);
  }
  return align();
}

SwfWriter& SwfWriter::straightEdge(int32_t dx, int32_t dy) {
  // The width field stores n - 2, so n is at least 2. For example, an edge of (0, -1000) needs 11
  // bits and writes 9 in the field.
  const unsigned n = std::max(signedBitsFor({dx, dy}), 2u);
  bits(1, 1).bits(1, 1).bits(n - 2, 4);
  // When both deltas are nonzero the general form is used. Otherwise a single delta is written,
  // with the vertical flag when dx is 0, so (0, 0) comes out as a vertical edge of length 0.
  if (dx != 0 && dy != 0) return bits(1, 1).sbits(dx, n).sbits(dy, n);
  bits(0, 1);
  return dx == 0 ? bits(1, 1).sbits(dy, n) : bits(0, 1).sbits(dx, n);
}

// The four deltas share one width, again at least 2 because of the same n - 2 field.
SwfWriter& SwfWriter::curvedEdge(int32_t controlDx, int32_t controlDy, int32_t anchorDx, int32_t anchorDy) {
  const unsigned n = std::max(signedBitsFor({controlDx, controlDy, anchorDx, anchorDy}), 2u);
  bits(1, 1).bits(0, 1).bits(n - 2, 4);
  return sbits(controlDx, n).sbits(controlDy, n).sbits(anchorDx, n).sbits(anchorDy, n);
}

// The flags go in the order newStyles, line, fill1, fill0, moveTo, but the values follow as move,
// fill0, fill1, line. Nothing is aligned, because the shape's bit stream continues. A change with
// no field set writes six zero bits, the same bits endShape writes.
SwfWriter& SwfWriter::styleChange(const StyleChange& c, unsigned fillBits, unsigned lineBits) {
  bits(0, 1).bits(c.newStyles, 1).bits(c.line >= 0, 1).bits(c.fill1 >= 0, 1).bits(c.fill0 >= 0, 1);
  bits(c.moveTo.has_value(), 1);
  if (c.moveTo) {
    const unsigned n = signedBitsFor({c.moveTo->x, c.moveTo->y});
    bits(n, 5).sbits(c.moveTo->x, n).sbits(c.moveTo->y, n);
  }
  if (c.fill0 >= 0) bits(static_cast<uint32_t>(c.fill0), fillBits);
  if (c.fill1 >= 0) bits(static_cast<uint32_t>(c.fill1), fillBits);
  if (c.line >= 0) bits(static_cast<uint32_t>(c.line), lineBits);
  return *this;
}

SwfWriter& SwfWriter::rgb(const Color& c) { return u8(c.red).u8(c.green).u8(c.blue); }

SwfWriter& SwfWriter::rgba(const Color& c) { return rgb(c).u8(c.alpha); }

// The short header keeps the length in its low 6 bits, so lengths up to 62 fit, and 63 there marks
// the long form, followed by a 32-bit length. For example, code 1 with an empty body writes 0x40
// 0x00.
SwfWriter& SwfWriter::tag(uint16_t code, std::span<const uint8_t> body, bool forceLong) {
  if (body.size() < 63 && !forceLong) {
    u16(static_cast<uint16_t>(code << 6 | body.size()));
  } else {
    u16(static_cast<uint16_t>(code << 6 | 63));
    u32(static_cast<uint32_t>(body.size()));
  }
  return bytes(body);
}

// The uncompressed body is built first because the default FileLength is that body plus the 8
// header bytes, whatever compression follows. For ZWS, the 32-bit field after FileLength is the
// packed size without its 5 properties bytes; those bytes come next, ahead of the LZMA data.
Bytes buildMovie(const MovieHeader& header, std::span<const uint8_t> tags) {
  SwfWriter body;
  body.rect(header.frameSize).u16(header.frameRate).u16(header.frameCount).bytes(tags);
  const Bytes& b = body.data();
  const uint32_t fileLength =
      header.fileLength >= 0 ? static_cast<uint32_t>(header.fileLength) : static_cast<uint32_t>(8 + b.size());
  SwfWriter out;
  out.u8(header.lzma ? 'Z' : header.compressed ? 'C' : 'F').u8('W').u8('S').u8(header.version).u32(fileLength);
  if (header.lzma) {
    const Bytes packed = lzmaCompress(b, header.lzmaEndMarker);
    out.u32(static_cast<uint32_t>(packed.size() - 5)).bytes(packed);
  } else if (header.compressed) {
    out.bytes(zlibCompress(b));
  } else {
    out.bytes(b);
  }
  return out.data();
}

Bytes buildMovie(const MovieHeader& header, const SwfWriter& tags) { return buildMovie(header, tags.data()); }

Bytes zlibCompress(std::span<const uint8_t> data) {
  // compressBound gives an upper limit for the output size. compress2 stores the real length back
  // into size, which then trims the buffer.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  Bytes out(size);
  if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("compress2 failed");
  out.resize(size);
  return out;
}

}  // namespace orvex::test

namespace orvex::test {

// Uses preset 6 with a 64 KiB dictionary. The LZMA1EXT filter is given the uncompressed size, so
// the stream can end without an end marker. The 5 properties bytes are encoded from a plain LZMA1
// filter with the same options and written first, and the encoder appends after them because
// position starts at 5.
Bytes lzmaCompress(std::span<const uint8_t> data, bool endMarker) {
  lzma_options_lzma options;
  if (lzma_lzma_preset(&options, 6)) throw std::runtime_error("lzma_lzma_preset failed");
  options.dict_size = 1 << 16;
  // LZMA1EXT without ALLOW_EOPM writes no end marker.
  options.ext_flags = endMarker ? LZMA_LZMA1EXT_ALLOW_EOPM : 0;
  lzma_set_ext_size(options, data.size());
  const lzma_filter filters[] = {{LZMA_FILTER_LZMA1EXT, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
  Bytes out(5);
  const lzma_filter lzma1 = {LZMA_FILTER_LZMA1, &options};
  if (lzma_properties_encode(&lzma1, out.data()) != LZMA_OK) throw std::runtime_error("lzma_properties_encode failed");
  // After the properties bytes, the buffer leaves room for the input size and half again, plus
  // 1024 bytes.
  out.resize(5 + data.size() + data.size() / 2 + 1024);
  size_t position = 5;
  if (lzma_raw_buffer_encode(filters, nullptr, data.data(), data.size(), out.data(), &position, out.size()) != LZMA_OK)
    throw std::runtime_error("lzma_raw_buffer_encode failed");
  out.resize(position);
  return out;
}

}  // namespace orvex::test
