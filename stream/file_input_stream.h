// A stream over a file of the file system.
#pragma once

#include <filesystem>

#include "platform/file.h"
#include "stream/input_stream.h"

namespace orvex {

class FileInputStream : public InputStream {
 public:
  // Opens an existing file for reading, closing a file opened before.
  // Returns 0 or the system's error code; on failure no file is attached
  // and the stream's own error code is left alone.
  ErrorCode open(const std::filesystem::path& path);
  bool isOpen() const { return file_.isOpen(); }

  // Returns the bytes read, 0 at the end of the file. A failed read keeps
  // the system error code in the stream and returns 0, not -1.
  int32_t read(void* buffer, int32_t count) override;

 private:
  platform::File file_;
};

}  // namespace orvex
