// An output stream for tests: keeps every write, and can fail from a given
// byte on.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "xfl/output_stream.h"

namespace orvex::test {

class RecordingStream : public OutputStream {
 public:
  RecordingStream() = default;
  // Fails every write that would take the total beyond `limit` bytes.
  RecordingStream(size_t limit, ErrorCode code) : limit_(limit), code_(code) {}

  bool write(const void* bytes, size_t count) override {
    if (total_ + count > limit_) {
      fail(code_);
      return false;
    }
    writes.emplace_back(static_cast<const char*>(bytes), count);
    total_ += count;
    return true;
  }

  std::string all() const {
    std::string s;
    for (const auto& w : writes) s += w;
    return s;
  }

  std::vector<std::string> writes;

 private:
  size_t total_ = 0;
  size_t limit_ = std::numeric_limits<size_t>::max();
  ErrorCode code_ = 0;
};

}  // namespace orvex::test
