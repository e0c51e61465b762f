// Little-endian values and byte runs gathered in a buffer and passed to an
// output stream in large writes.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "xfl/output_stream.h"

namespace orvex {

// Values are written low byte first, so u16(0x1234) gives 34 12. The destructor flushes but
// ignores the result, so callers must call flush() to learn of errors.
class BufferedWriter {
 public:
  explicit BufferedWriter(OutputStream& out) : out_(out) { buffer_.reserve(kFlushAt); }
  ~BufferedWriter() { flush(); }
  BufferedWriter(const BufferedWriter&) = delete;
  BufferedWriter& operator=(const BufferedWriter&) = delete;

  BufferedWriter& bytes(const void* data, size_t count) {
    // Flushing before the new bytes would overflow the buffer keeps the output in call order.
    if (buffer_.size() + count > kFlushAt) flush();
    // After that flush, a run of 64 KiB or more goes straight to the stream without being copied.
    if (count >= kFlushAt) {
      out_.write(data, count);
    } else {
      const auto* p = static_cast<const uint8_t*>(data);
      buffer_.insert(buffer_.end(), p, p + count);
    }
    return *this;
  }
  BufferedWriter& u8(uint8_t v) { return bytes(&v, 1); }
  BufferedWriter& u16(uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    return bytes(b, 2);
  }
  BufferedWriter& u32(uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return bytes(b, 4);
  }
  BufferedWriter& f64(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // The IEEE bits are written as two little-endian 32-bit halves, low half first, which together
    // form the 8-byte little-endian double.
    return u32(static_cast<uint32_t>(bits)).u32(static_cast<uint32_t>(bits >> 32));
  }
  BufferedWriter& zeros(size_t count) {
    for (size_t i = 0; i < count; ++i) u8(0);
    return *this;
  }
  BufferedWriter& text(const char* ascii) { return bytes(ascii, std::strlen(ascii)); }

  // Passes on what is gathered; true when the stream has no error.
  bool flush() {
    // The result reflects errors from earlier direct writes as well.
    if (!buffer_.empty()) out_.write(buffer_.data(), buffer_.size());
    buffer_.clear();
    return out_.errorCode() == kNoError;
  }

 private:
  static constexpr size_t kFlushAt = 64 * 1024;
  OutputStream& out_;
  std::vector<uint8_t> buffer_;
};

}  // namespace orvex
