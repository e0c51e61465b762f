// Input streams for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "stream/input_stream.h"

namespace orvex::test {

// Owns its bytes and hands them out at most `chunk` at a time, so tests can
// also check that readers cope with short deliveries.
class MemoryStream : public InputStream {
 public:
  explicit MemoryStream(std::vector<uint8_t> bytes, int32_t chunk = 0x7FFFFFFF)
      : bytes_(std::move(bytes)), chunk_(chunk) {}
  int32_t read(void* buffer, int32_t count) override;
  size_t position() const { return position_; }
  int readCalls() const { return readCalls_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
  int32_t chunk_;
  int readCalls_ = 0;
};

// Delivers `good` bytes, then fails with `code` and -1.
class FailingStream : public InputStream {
 public:
  FailingStream(std::vector<uint8_t> good, ErrorCode code) : good_(std::move(good)), code_(code) {}
  int32_t read(void* buffer, int32_t count) override;

 private:
  std::vector<uint8_t> good_;
  size_t position_ = 0;
  ErrorCode code_;
};

}  // namespace orvex::test
