/*
 * Implements the two test streams: MemoryStream serves its bytes in pieces of at most chunk_, and
 * FailingStream serves its good bytes, then fails.
 */
#include "tests/support/test_streams.h"

#include <algorithm>
#include <cstring>

namespace orvex::test {

int32_t MemoryStream::read(void* buffer, int32_t count) {
  ++readCalls_;
  if (count <= 0) return 0;
  // Every call counts in readCalls_, even one with a non-positive count. At the end of the bytes,
  // read returns 0.
  const size_t n = std::min({static_cast<size_t>(count), static_cast<size_t>(chunk_), bytes_.size() - position_});
  if (n == 0) return 0;
  std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += n;
  return static_cast<int32_t>(n);
}

int32_t FailingStream::read(void* buffer, int32_t count) {
  if (position_ < good_.size()) {
    const size_t n = std::min(static_cast<size_t>(count), good_.size() - position_);
    std::memcpy(buffer, good_.data() + position_, n);
    position_ += n;
    return static_cast<int32_t>(n);
  }
  // Every read past the good bytes reports code_ through fail and returns -1.
  fail(code_);
  return -1;
}

}  // namespace orvex::test
