/*
 * Adapts platform::File to OutputStream: each failure is passed to fail() with the system's error
 * code, and the call returns false.
 */
#include "xfl/file_output_stream.h"

namespace orvex {

bool FileOutputStream::open(const std::filesystem::path& path) {
  const ErrorCode error = file_.createForWriting(path);
  if (error != kNoError) {
    fail(error);
    return false;
  }
  return true;
}

bool FileOutputStream::write(const void* bytes, size_t count) {
  if (count == 0) return true;
  ErrorCode error = kNoError;
  if (file_.write(bytes, count, error)) return true;
  fail(error);
  return false;
}

}  // namespace orvex
