// Buffers UTF-16 text and passes it, encoded as UTF-8, to a byte stream.
#pragma once

#include <cstdint>
#include <memory>

#include "xfl/output_stream.h"
#include "base/text_output_stream.h"

namespace orvex {

class Utf8OutputStream : public TextOutputStream {
 public:
  static constexpr int32_t kBufferUnits = 4096;
  static constexpr size_t kByteBufferSize = 3 * kBufferUnits;

  // `target` receives the bytes; it is not owned and must outlive this.
  explicit Utf8OutputStream(OutputStream& target);
  // Does not flush: callers flush (or close the outermost XML element).
  ~Utf8OutputStream() override;

  using TextOutputStream::write;
  // Buffers the text, sending the buffer first when the text does not fit
  // and sending text longer than the buffer directly.
  bool write(const char16_t* text, int32_t length) override;
  // Sends everything buffered. A high surrogate left at the very end
  // becomes U+FFFD.
  bool flush() override;

 private:
  // Encodes and sends `count` units. Unless `final`, a high surrogate at
  // the end is held back to be joined with the low surrogate that the next
  // text starts with. A lone surrogate becomes U+FFFD.
  bool send(const char16_t* units, size_t count, bool final);
  bool sendBytes(size_t count);
  bool flushBuffer(bool final);

  OutputStream& target_;
  std::unique_ptr<char16_t[]> text_;
  int32_t used_ = 0;
  std::unique_ptr<unsigned char[]> bytes_;
  char16_t heldHigh_ = 0;  // a high surrogate waiting for its partner, or 0
};

}  // namespace orvex
