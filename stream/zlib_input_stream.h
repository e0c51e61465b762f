// Inflates a zlib stream read from another stream, 1024 bytes at a time.
#pragma once

#include <array>
#include <memory>

#include "stream/input_stream.h"

struct z_stream_s;

namespace orvex {

class ZlibInputStream : public InputStream {
 public:
  // `source` supplies the compressed bytes; it is not owned.
  explicit ZlibInputStream(InputStream& source);
  ~ZlibInputStream() override;

  // Returns the bytes inflated: fewer than `count` at the end of the zlib
  // stream (then 0 on every further read), or when the data stops: then
  // what was inflated so far, and -1 on the next read, with the source's
  // code when the source failed, else 0xE0000FA5 (corrupt data, or a source
  // that ran dry before the zlib stream ended, which truncated() tells).
  int32_t read(void* buffer, int32_t count) override;
  bool truncated() const override { return truncated_; }

 private:
  static constexpr int kInputSize = 1024;

  InputStream& source_;
  std::unique_ptr<z_stream_s> zs_;
  std::array<unsigned char, kInputSize> input_;
  bool ended_ = false;
  bool truncated_ = false;
};

}  // namespace orvex
