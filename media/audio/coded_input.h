// The coded bytes of one sound as its decoders take them: at most a given
// number of bytes from an input stream, fetched in pieces.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "stream/input_stream.h"

namespace orvex {

class CodedInput {
 public:
  CodedInput(InputStream& in, uint32_t limit) : in_(in), left_(limit) {}
  CodedInput(const CodedInput&) = delete;
  CodedInput& operator=(const CodedInput&) = delete;

  // Copies up to `count` bytes; fewer only where the data ends.
  uint32_t read(uint8_t* out, uint32_t count) {
    uint32_t done = 0;
    while (done < count) {
      if (position_ == fill_ && !refill()) break;
      const uint32_t n = std::min(count - done, fill_ - position_);
      std::memcpy(out + done, buffer_.data() + position_, n);
      position_ += n;
      done += n;
    }
    return done;
  }
  // The next byte; false at the end of the data.
  bool next(uint8_t& byte) {
    if (position_ == fill_ && !refill()) return false;
    byte = buffer_[position_++];
    return true;
  }

 private:
  bool refill() {
    if (left_ == 0 || ended_) return false;
    const int32_t want = static_cast<int32_t>(std::min<uint32_t>(left_, kBufferSize));
    const int32_t got = in_.read(buffer_.data(), want);
    if (got <= 0) {
      ended_ = true;
      return false;
    }
    left_ -= static_cast<uint32_t>(got);
    position_ = 0;
    fill_ = static_cast<uint32_t>(got);
    return true;
  }

  static constexpr uint32_t kBufferSize = 4096;
  InputStream& in_;
  uint32_t left_;  // bytes that may still be taken from the stream
  bool ended_ = false;
  std::array<uint8_t, kBufferSize> buffer_;
  uint32_t position_ = 0;
  uint32_t fill_ = 0;
};

}  // namespace orvex
