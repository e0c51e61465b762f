// A cursor over the bytes of an ABC block. ABC blocks are read from memory
// (the DoABC handler takes the tag's bytes first), so that whatever goes
// wrong inside a block stays with that block: the cursor keeps its own
// failure flag, and reading past its end yields zeros and sets it.
//
// ABC integers: u8 a byte; u30 and u32 variable-length integers
// (swf/encoded_integer.h); s24 three bytes little-endian, sign-extended; d64
// a little-endian IEEE double; a string is a u30 length and that many bytes
// of UTF-8.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "base/string.h"
#include "stream/encoded_integer.h"

namespace orvex::as3 {

class AbcInput {
 public:
  AbcInput() = default;
  explicit AbcInput(std::span<const uint8_t> bytes) : data_(bytes.data()), end_(bytes.size()) {}

  bool failed() const { return failed_; }
  void fail() { failed_ = true; }
  // Offset of the next byte from the start of the data.
  uint32_t position() const { return static_cast<uint32_t>(position_); }
  uint32_t remaining() const { return static_cast<uint32_t>(end_ - position_); }
  bool atEnd() const { return position_ >= end_; }

  // A cursor over the next `length` bytes (fails when fewer remain), whose
  // positions count from the same start as this one. This cursor moves
  // past them.
  AbcInput take(uint32_t length) {
    AbcInput part;
    if (length > remaining()) {
      fail();
      return part;
    }
    part.data_ = data_;
    part.position_ = position_;
    part.end_ = position_ + length;
    position_ += length;
    return part;
  }

  uint8_t u8() {
    if (position_ >= end_) {
      failed_ = true;
      return 0;
    }
    return data_[position_++];
  }
  uint32_t u30() { return encoded(false); }
  uint32_t u32() { return encoded(true); }
  int32_t s24() {
    const uint32_t b0 = u8(), b1 = u8(), b2 = u8();
    const uint32_t v = b0 | b1 << 8 | b2 << 16;
    return static_cast<int32_t>(v << 8) >> 8;
  }
  double d64() {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(u8()) << (8 * i);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  String string() {
    const uint32_t length = u30();
    if (length > remaining()) {
      position_ = end_;
      failed_ = true;
      return String();
    }
    const char* text = reinterpret_cast<const char*>(data_ + position_);
    position_ += length;
    return String::fromUtf8(std::string_view(text, length));
  }

  // True when `count` records of at least `minimumSize` bytes each can
  // still follow; otherwise the cursor fails. Checked before a claimed
  // count sizes anything.
  bool canHold(uint32_t count, uint32_t minimumSize = 1) {
    if (static_cast<uint64_t>(count) * minimumSize > remaining()) failed_ = true;
    return !failed_;
  }

 private:
  uint32_t encoded(bool full32) {
    return decodeEncodedInteger([this] { return u8(); }, full32);
  }

  const uint8_t* data_ = nullptr;
  size_t position_ = 0;
  size_t end_ = 0;
  bool failed_ = false;
};

}  // namespace orvex::as3
