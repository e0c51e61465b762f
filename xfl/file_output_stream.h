// An output stream that writes a file.
#pragma once

#include <filesystem>

#include "platform/file.h"
#include "xfl/output_stream.h"

namespace orvex {

class FileOutputStream : public OutputStream {
 public:
  FileOutputStream() = default;
  ~FileOutputStream() override = default;

  // Creates `path`, or truncates it when it exists. On failure errorCode()
  // holds the system's code and a file opened before stays open.
  bool open(const std::filesystem::path& path);
  bool isOpen() const { return file_.isOpen(); }
  void close() { file_.close(); }

  bool write(const void* bytes, size_t count) override;

 private:
  platform::File file_;
};

}  // namespace orvex
