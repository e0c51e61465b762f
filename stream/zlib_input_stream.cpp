#include "stream/zlib_input_stream.h"

#include <zlib.h>

namespace orvex {

ZlibInputStream::ZlibInputStream(InputStream& source) : source_(source), zs_(std::make_unique<z_stream>()) {
  zs_->next_in = nullptr;
  zs_->avail_in = 0;
  zs_->zalloc = Z_NULL;
  zs_->zfree = Z_NULL;
  zs_->opaque = Z_NULL;
  if (inflateInit(zs_.get()) != Z_OK) fail(kErrorReadData);
}

ZlibInputStream::~ZlibInputStream() { inflateEnd(zs_.get()); }

int32_t ZlibInputStream::read(void* buffer, int32_t count) {
  if (count <= 0 || ended_) return 0;
  if (errorCode() != kNoError) return -1;
  zs_->next_out = static_cast<Bytef*>(buffer);
  zs_->avail_out = static_cast<uInt>(count);
  // The bytes inflated so far by this call: handed out even when the data
  // stops, so that a cut-off movie keeps everything before the cut.
  auto delivered = [&] {
    const int32_t n = count - static_cast<int32_t>(zs_->avail_out);
    return n > 0 ? n : -1;
  };
  while (zs_->avail_out > 0) {
    if (zs_->avail_in == 0) {
      const int32_t n = source_.read(input_.data(), kInputSize);
      if (n < 0 || source_.errorCode() != kNoError) {
        fail(source_.errorCode() ? source_.errorCode() : kErrorReadData);
        truncated_ = source_.truncated();
        return delivered();
      }
      zs_->next_in = input_.data();
      zs_->avail_in = static_cast<uInt>(n);
    }
    const uInt before = zs_->avail_in;
    const int result = inflate(zs_.get(), Z_NO_FLUSH);
    if (result == Z_STREAM_END) {
      ended_ = true;
      return count - static_cast<int32_t>(zs_->avail_out);
    }
    if (result != Z_OK) {
      // Z_BUF_ERROR with no input left: the source ran dry before the
      // stream ended. Anything else is damaged data.
      truncated_ = result == Z_BUF_ERROR && before == 0;
      fail(kErrorReadData);
      return delivered();
    }
  }
  return count;
}

}  // namespace orvex
