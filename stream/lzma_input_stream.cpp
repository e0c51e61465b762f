#include "stream/lzma_input_stream.h"

#include <lzma.h>

#include <algorithm>

namespace orvex {
namespace {

// The decoder allocates its dictionary up front. No dictionary needs to be
// larger than the data it decodes, so a larger one is cut to that size,
// and none may take more than this.
constexpr uint64_t kMemoryLimit = uint64_t{256} << 20;
constexpr uint32_t kMinDictionary = 4096;

}  // namespace

struct LzmaInputStream::Decoder {
  lzma_stream stream = LZMA_STREAM_INIT;
};

LzmaInputStream::LzmaInputStream(InputStream& source, std::span<const uint8_t, kPropertiesSize> properties,
                                 uint32_t size)
    : source_(source), decoder_(std::make_unique<Decoder>()) {
  lzma_stream* ls = &decoder_->stream;
  if (lzma_alone_decoder(ls, kMemoryLimit) != LZMA_OK) {
    fail(kErrorReadData);
    return;
  }
  // The decoder reads the header of an .lzma file first: the properties
  // byte, the dictionary size and the 64-bit size of the decoded data,
  // given as unknown. The data then ends at its end marker, or, without
  // one, where the data runs out (the movie's length says whether that is
  // early), and a FileLength that is wrong costs nothing.
  header_[0] = properties[0];
  uint32_t dictionary = properties[1] | properties[2] << 8 | properties[3] << 16 | uint32_t(properties[4]) << 24;
  dictionary = std::clamp(dictionary, kMinDictionary, std::max(size, kMinDictionary));
  for (int i = 0; i < 4; ++i) header_[1 + i] = static_cast<uint8_t>(dictionary >> (8 * i));
  for (int i = 5; i < 13; ++i) header_[i] = 0xFF;
  ls->next_in = header_.data();
  ls->avail_in = header_.size();
}

LzmaInputStream::~LzmaInputStream() { lzma_end(&decoder_->stream); }

int32_t LzmaInputStream::read(void* buffer, int32_t count) {
  if (count <= 0 || ended_) return 0;
  if (errorCode() != kNoError) return -1;
  lzma_stream* ls = &decoder_->stream;
  ls->next_out = static_cast<uint8_t*>(buffer);
  ls->avail_out = static_cast<size_t>(count);
  auto delivered = [&] {
    const int32_t n = count - static_cast<int32_t>(ls->avail_out);
    return n > 0 ? n : -1;
  };
  while (ls->avail_out > 0) {
    if (ls->avail_in == 0 && !sourceEnded_) {
      const int32_t n = source_.read(input_.data(), kInputSize);
      if (n < 0 || source_.errorCode() != kNoError) {
        fail(source_.errorCode() ? source_.errorCode() : kErrorReadData);
        truncated_ = source_.truncated();
        return delivered();
      }
      sourceEnded_ = n == 0;
      ls->next_in = input_.data();
      ls->avail_in = static_cast<size_t>(n);
    }
    const size_t inBefore = ls->avail_in, outBefore = ls->avail_out;
    const lzma_ret result = lzma_code(ls, sourceEnded_ ? LZMA_FINISH : LZMA_RUN);
    if (result == LZMA_STREAM_END) {
      ended_ = true;
      return count - static_cast<int32_t>(ls->avail_out);
    }
    const bool stuck = sourceEnded_ && ls->avail_in == inBefore && ls->avail_out == outBefore;
    if (result != LZMA_OK || stuck) {
      // LZMA_BUF_ERROR, or no progress, once the source has ended: the data
      // stopped before its end. Anything else is damaged data.
      truncated_ = sourceEnded_ && (result == LZMA_OK || result == LZMA_BUF_ERROR);
      fail(kErrorReadData);
      return delivered();
    }
  }
  return count;
}

}  // namespace orvex
