/*
 * Wraps a platform file as a stream. read turns a negative result from the file into a recorded
 * error code and a return of 0.
 */
#include "stream/file_input_stream.h"

namespace orvex {

ErrorCode FileInputStream::open(const std::filesystem::path& path) {
  platform::File file;
  const ErrorCode code = file.openForReading(path);
  // The file is opened into a local first, so file_ is replaced only when opening succeeds.
  if (code == kNoError) file_ = std::move(file);
  return code;
}

int32_t FileInputStream::read(void* buffer, int32_t count) {
  if (count <= 0) return 0;
  ErrorCode code = kNoError;
  const int64_t n = file_.read(buffer, static_cast<size_t>(count), code);
  if (n < 0) {
    fail(code);
    return 0;
  }
  return static_cast<int32_t>(n);
}

}  // namespace orvex
