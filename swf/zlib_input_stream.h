// Inflates a zlib stream read from another stream, 1024 bytes at a time.
#pragma once

#include <array>
#include <memory>

#include "swf/input_stream.h"

struct z_stream_s;

namespace orvex {

class ZlibInputStream : public InputStream {
 public:
  // `source` supplies the compressed bytes; it is not owned.
  explicit ZlibInputStream(InputStream& source);
  ~ZlibInputStream() override;

  // Returns the bytes inflated, fewer than `count` only at the end of the
  // zlib stream (then 0 on every further read), or -1: with the source's
  // code when the source failed, with 0xE0000FA5 when the data is corrupt
  // or ends before the zlib stream does.
  int32_t read(void* buffer, int32_t count) override;

 private:
  static constexpr int kInputSize = 1024;

  InputStream& source_;
  std::unique_ptr<z_stream_s> zs_;
  std::array<unsigned char, kInputSize> input_;
  bool ended_ = false;
};

}  // namespace orvex
