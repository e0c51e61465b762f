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

  // True when the stream failed because the data it decodes stopped before
  // its own end (a cut-off file), as opposed to data that is damaged: what
  // it delivered before is good.
  virtual bool truncated() const { return false; }

  // 0, a system error code or one of the importer's codes. Once set, the
  // code stays: later failures do not replace the first.
  ErrorCode errorCode() const { return errorCode_; }
  void fail(ErrorCode code) {
    if (errorCode_ == kNoError) errorCode_ = code;
  }

 protected:
  // Only for a converter that has decided that the error does not stand:
  // the end of a cut-off movie, whose tags before the cut are kept.
  void resetError() { errorCode_ = kNoError; }

 private:
  ErrorCode errorCode_ = kNoError;
};

}  // namespace orvex
