// The SWF reader: the file header, a buffered bit reader with a read limit,
// and the primitive records every tag decoder uses.
//
// The reader counts the body bytes it has taken (from 0 for the first byte
// after the 8-byte file header) and never takes a byte at or beyond its
// limit. The tag loop sets the limit to the end of the current tag, which
// keeps a decoder that misreads a tag inside it. Errors are values: a
// failing primitive records a code and returns zeros or a short count, and
// the caller checks errorCode() at its checkpoints.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/string.h"
#include "model/primitives.h"
#include "stream/input_stream.h"

namespace orvex {


// RECORDHEADER: a 16-bit word, code in the high 10 bits, length in the low 6;
// a length of 63 means a 32-bit length follows.
struct TagHeader {
  uint16_t code = 0;
  uint32_t length = 0;
};

class SwfReader : public InputStream {
 public:
  static constexpr int kBufferSize = 4096;

  SwfReader();
  ~SwfReader() override;

  // Reads the file header ("FWS", "CWS" or "ZWS", version, FileLength, and
  // for "ZWS" the LZMA data length and properties) straight from `file`
  // and attaches it; a zlib inflater is put in front of a "CWS" body, an
  // LZMA decoder in front of a "ZWS" body. False with 0xE0000FA6 on a bad
  // signature or a short header.
  bool readHeader(InputStream& file);
  // Attaches the body stream. For a compressed body an owned zlib stream
  // over `stream` becomes the source. The limit becomes `fileLength`.
  void attach(InputStream& stream, uint8_t version, bool compressed, uint32_t fileLength);

  uint8_t version() const { return version_; }
  bool compressed() const { return compressed_; }

  // A cut-off file: the data ended before the length the header gives,
  // with no error recorded before that; whatever failed since failed
  // because the data ended. (Damaged compressed data is no cut.)
  bool cutOff() const {
    return dataEnded_ && !sourceFailed_ && errorBeforeEnd_ == kNoError && uint64_t{dataEnd_} + 8 < fileLength_;
  }
  // The body bytes the file held (meaningful once the data has ended).
  uint32_t dataEnd() const { return dataEnd_; }
  // The header's FileLength: the whole movie, its 8-byte header included.
  uint32_t fileLength() const { return fileLength_; }
  uint32_t limit() const { return limit_; }
  void setLimit(uint32_t limit) { limit_ = limit; }
  uint32_t consumed() const { return consumed_; }
  // Bytes that may still be taken before the limit.
  uint32_t remaining() const { return consumed_ < limit_ ? limit_ - consumed_ : 0; }

  // Byte-aligned read through the buffer. Stops silently at the limit or
  // the end of the data (the caller sees the short count); a failing source
  // records 0xE0000FA6.
  int32_t read(void* buffer, int32_t count) override;
  // As read, without copying.
  uint32_t skip(uint32_t count);
  // Drops the unread bits of the current byte.
  void alignToByte() { bitPosition_ = 8; }

  // The next n bits (0..32), most significant first. Taking a byte past the
  // limit records 0xE0000FA7 and returns 0; running out of data records
  // 0xE0000FA6.
  uint32_t readBits(unsigned n);
  int32_t readSignedBits(unsigned n);

  // Little-endian integers and floats; a short read records 0xE0000FA6 and
  // the missing bytes count as 0.
  uint8_t readU8();
  uint16_t readU16();
  uint32_t readU32();
  int16_t readS16() { return static_cast<int16_t>(readU16()); }
  int32_t readS32() { return static_cast<int32_t>(readU32()); }
  float readFloat();
  double readDouble();

  // RGB (alpha 255) or RGBA.
  Color readColor(bool withAlpha);
  Rect readRect();
  Matrix readMatrix();
  // CXFORM, or CXFORMWITHALPHA when withAlpha.
  ColorTransform readColorTransform(bool withAlpha);

  // length -1: a NUL-terminated string; otherwise exactly `length` bytes.
  // Version 5 and older movies are converted from the ANSI code page,
  // later ones from UTF-8.
  String readString(int32_t length = -1);

  // Exactly `length` bytes into `out` (replacing its content), gathered as
  // they arrive: a length the data cannot back costs no memory beyond the
  // data. False with 0xE0000FA6 when fewer came.
  bool readBytes(std::vector<uint8_t>& out, uint32_t length);

  // ActionScript 3 variable-length integers: u30 (at most 30 bits) and the
  // 32-bit variant whose fifth byte supplies bits 28 to 31.
  uint32_t readU30();
  uint32_t readU32Encoded();
  // A u30 length followed by that many bytes of UTF-8.
  String readAbcString();

  // The record header in front of every tag. A long length of 0x80000000 or
  // more records 0xE0000FA6.
  TagHeader readTagHeader();

 private:
  // Refills the buffer from the source; false when nothing came.
  bool refill();
  uint32_t readEncoded(bool full32);
  String convert(const std::string& bytes) const;
  template <typename Buffer>
  bool readChunked(Buffer& out, uint32_t length);

  // Attaches an owned decoder of the body (zlib or LZMA) as the source.
  void attachDecoder(std::unique_ptr<InputStream> decoder, uint8_t version, uint32_t fileLength);

  InputStream* source_ = nullptr;
  std::unique_ptr<InputStream> decoder_;
  uint8_t version_ = 0;
  bool compressed_ = false;
  uint32_t limit_ = 0;
  uint32_t fileLength_ = 0;
  std::array<uint8_t, kBufferSize> buffer_;
  uint8_t currentByte_ = 0;
  uint16_t fill_ = 0;
  uint16_t position_ = 0;
  uint8_t bitPosition_ = 8;  // 8: no bits pending
  uint32_t consumed_ = 0;
  bool sourceDone_ = false;    // the source delivered nothing or failed
  bool sourceFailed_ = false;  // it failed, other than by running out of data
  bool dataEnded_ = false;     // it ran out of data (or its data was cut off)
  uint32_t dataEnd_ = 0;       // consumed when the data ended
  ErrorCode errorBeforeEnd_ = kNoError;
  std::string scratch_;      // reused by the string reads
};

}  // namespace orvex
