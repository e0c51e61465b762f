// Sinks of bytes that output files are written through. Failures are kept
// as an error code in the stream: the first one stays, operations return
// false, and callers check at their checkpoints.
#pragma once

#include <cstddef>

#include "platform/error_code.h"

namespace orvex {

class OutputStream {
 public:
  OutputStream() = default;
  virtual ~OutputStream() = default;
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;

  // Writes all `count` bytes. On failure returns false with errorCode() set.
  virtual bool write(const void* bytes, size_t count) = 0;

  // 0, a system error code or one of the importer's codes.
  ErrorCode errorCode() const { return errorCode_; }
  void fail(ErrorCode code) {
    if (errorCode_ == kNoError) errorCode_ = code;
  }

 private:
  ErrorCode errorCode_ = kNoError;
};

}  // namespace orvex
