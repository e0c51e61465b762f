// Byte streams that movie data is read through. Failures are reported
// through the stream's error code, never by exceptions.
#pragma once

#include <cstdint>

#include "platform/error_code.h"

namespace orvex {

class InputStream {
 public:
  InputStream() = default;
  virtual ~InputStream() = default;
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;

  // Copies up to `count` bytes into `buffer` and returns how many were
  // delivered, or -1 on a failure that the stream reports that way.
  virtual int32_t read(void* buffer, int32_t count) = 0;

  // 0, a system error code or one of the importer's codes. Once set, the
  // code stays: later failures do not replace the first.
  ErrorCode errorCode() const { return errorCode_; }
  void fail(ErrorCode code) {
    if (errorCode_ == kNoError) errorCode_ = code;
  }

 private:
  ErrorCode errorCode_ = kNoError;
};

}  // namespace orvex
