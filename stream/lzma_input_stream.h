// Decodes the LZMA data of a "ZWS" movie read from another stream, 1024
// bytes at a time.
//
// A ZWS file has, after "ZWS", the version and FileLength, a 4-byte length
// of the compressed data and the 5 bytes of LZMA properties (lc/lp/pb and
// the dictionary size), then raw LZMA data, with or without an end marker,
// that decodes to the FileLength - 8 bytes of the movie body.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "stream/input_stream.h"

namespace orvex {

class LzmaInputStream : public InputStream {
 public:
  static constexpr size_t kPropertiesSize = 5;

  // `source` supplies the LZMA data after the properties; it is not owned.
  // `size` is the number of bytes the data should decode to: no dictionary
  // larger than that is needed.
  LzmaInputStream(InputStream& source, std::span<const uint8_t, kPropertiesSize> properties, uint32_t size);
  ~LzmaInputStream() override;

  // As ZlibInputStream::read: the bytes decoded, fewer than `count` at the
  // end of the data (then 0), or when the data stops: what was decoded so
  // far, then -1 with 0xE0000FA5 (or the source's code).
  int32_t read(void* buffer, int32_t count) override;
  bool truncated() const override { return truncated_; }

 private:
  static constexpr int kInputSize = 1024;

  struct Decoder;  // liblzma's stream state

  InputStream& source_;
  std::unique_ptr<Decoder> decoder_;
  std::array<uint8_t, 13> header_;  // of an .lzma file, made from the properties
  std::array<uint8_t, kInputSize> input_;
  bool sourceEnded_ = false;
  bool ended_ = false;
  bool truncated_ = false;
};

}  // namespace orvex
