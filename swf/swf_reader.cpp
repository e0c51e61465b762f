#include "swf/swf_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "stream/encoded_integer.h"
#include "stream/lzma_input_stream.h"
#include "stream/zlib_input_stream.h"

namespace orvex {
namespace {

// Reads until `count` bytes came or the stream delivers nothing more.
int32_t readFully(InputStream& stream, uint8_t* out, int32_t count) {
  int32_t got = 0;
  while (got < count) {
    const int32_t n = stream.read(out + got, count - got);
    if (n <= 0) break;
    got += n;
  }
  return got;
}

// Chunk in which long strings and byte runs are gathered.
constexpr uint32_t kChunk = 64 * 1024;

}  // namespace

SwfReader::SwfReader() { scratch_.reserve(512); }

SwfReader::~SwfReader() = default;

bool SwfReader::readHeader(InputStream& file) {
  // "FWS" (plain), "CWS" (zlib, version 6 and later) or "ZWS" (LZMA, 13 and
  // later), the version, and FileLength: the length of the whole movie
  // uncompressed, these 8 bytes included. A file too short to hold them is
  // no movie, whatever came of reading it.
  uint8_t header[8] = {};
  const bool whole = readFully(file, header, 8) == 8;
  const uint8_t kind = header[0];
  const bool goodSignature = whole && (kind == 'F' || kind == 'C' || kind == 'Z') && header[1] == 'W' &&
                             header[2] == 'S';
  if (file.errorCode() != kNoError || !goodSignature) {
    fail(kErrorBadFormat);
    return false;
  }
  const uint32_t fileLength = header[4] | header[5] << 8 | header[6] << 16 | uint32_t(header[7]) << 24;
  if (kind != 'Z') {
    attach(file, header[3], kind == 'C', fileLength);
    return true;
  }
  // ZWS: the length of the LZMA data (not needed: the data ends where the
  // movie does) and the LZMA properties.
  uint8_t lzma[4 + LzmaInputStream::kPropertiesSize] = {};
  if (readFully(file, lzma, sizeof lzma) != sizeof lzma || file.errorCode() != kNoError) {
    fail(kErrorBadFormat);
    return false;
  }
  const uint32_t bodySize = fileLength > 8 ? fileLength - 8 : 0;
  attachDecoder(std::make_unique<LzmaInputStream>(
                    file, std::span<const uint8_t, LzmaInputStream::kPropertiesSize>(lzma + 4, 5), bodySize),
                header[3], fileLength);
  return true;
}

void SwfReader::attach(InputStream& stream, uint8_t version, bool compressed, uint32_t fileLength) {
  if (compressed) {
    attachDecoder(std::make_unique<ZlibInputStream>(stream), version, fileLength);
    return;
  }
  decoder_.reset();
  version_ = version;
  compressed_ = false;
  limit_ = fileLength_ = fileLength;
  source_ = &stream;
}

void SwfReader::attachDecoder(std::unique_ptr<InputStream> decoder, uint8_t version, uint32_t fileLength) {
  decoder_ = std::move(decoder);
  version_ = version;
  compressed_ = true;
  limit_ = fileLength_ = fileLength;
  source_ = decoder_.get();
}

bool SwfReader::refill() {
  // A source that has once come up empty or failed is not asked again, so
  // that reads past the end stay cheap however often a decoder retries.
  if (!source_ || sourceDone_) return false;
  const int32_t n = source_->read(buffer_.data(), kBufferSize);
  position_ = 0;
  bitPosition_ = 8;
  if (n <= 0) {
    fill_ = 0;
    sourceDone_ = true;
    // A file stream reports a failed read as 0 bytes with its code set; that
    // is a failure too, not the end of the movie, unless the source failed
    // only because its own data was cut off.
    if ((n < 0 || source_->errorCode() != kNoError) && !source_->truncated()) {
      sourceFailed_ = true;
    } else {
      dataEnded_ = true;
      dataEnd_ = consumed_;
      errorBeforeEnd_ = errorCode();
    }
  } else {
    fill_ = static_cast<uint16_t>(n);
  }
  if (sourceFailed_) fail(kErrorBadFormat);
  return n > 0;
}

int32_t SwfReader::read(void* buffer, int32_t count) {
  bitPosition_ = 8;
  if (count <= 0) return 0;
  auto* out = static_cast<uint8_t*>(buffer);
  int32_t delivered = 0;
  while (delivered < count) {
    if (position_ >= fill_ && !refill()) break;
    uint32_t k = std::min<uint32_t>(fill_ - position_, static_cast<uint32_t>(count - delivered));
    k = std::min(k, remaining());
    if (k == 0) break;
    if (out) std::memcpy(out + delivered, buffer_.data() + position_, k);
    position_ = static_cast<uint16_t>(position_ + k);
    consumed_ += k;
    delivered += static_cast<int32_t>(k);
  }
  return delivered;
}

uint32_t SwfReader::skip(uint32_t count) {
  uint32_t skipped = 0;
  while (skipped < count) {
    const int32_t chunk = static_cast<int32_t>(std::min<uint32_t>(count - skipped, 0x40000000));
    const int32_t n = read(nullptr, chunk);
    skipped += static_cast<uint32_t>(n);
    if (n < chunk) break;
  }
  return skipped;
}

uint32_t SwfReader::readBits(unsigned n) {
  uint32_t result = 0;
  while (n > 0) {
    if (bitPosition_ >= 8) {
      if (position_ >= fill_) {
        if (!refill()) {
          fail(kErrorBadFormat);
          return result;
        }
      }
      if (consumed_ >= limit_) {
        fail(kErrorOutOfLimit);
        return 0;
      }
      currentByte_ = buffer_[position_++];
      bitPosition_ = 0;
      ++consumed_;
    }
    const unsigned c = std::min(n, 8u - bitPosition_);
    const uint32_t bits = static_cast<uint8_t>(currentByte_ << bitPosition_) >> (8 - c);
    result = (c == 32 ? 0 : result << c) | bits;
    bitPosition_ = static_cast<uint8_t>(bitPosition_ + c);
    n -= c;
  }
  return result;
}

int32_t SwfReader::readSignedBits(unsigned n) {
  uint32_t v = readBits(n);
  if (n > 0 && n < 32 && (v >> (n - 1)) & 1) v |= ~uint32_t(0) << n;
  return static_cast<int32_t>(v);
}

uint8_t SwfReader::readU8() {
  uint8_t b = 0;
  if (read(&b, 1) != 1) fail(kErrorBadFormat);
  return b;
}

uint16_t SwfReader::readU16() {
  uint8_t b[2] = {};
  if (read(b, 2) != 2) fail(kErrorBadFormat);
  return static_cast<uint16_t>(b[0] | b[1] << 8);
}

uint32_t SwfReader::readU32() {
  uint8_t b[4] = {};
  if (read(b, 4) != 4) fail(kErrorBadFormat);
  return b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24;
}

float SwfReader::readFloat() { return std::bit_cast<float>(readU32()); }

double SwfReader::readDouble() {
  const uint64_t low = readU32();
  const uint64_t high = readU32();
  return std::bit_cast<double>(high << 32 | low);
}

Color SwfReader::readColor(bool withAlpha) {
  uint8_t b[4] = {0, 0, 0, 255};
  const int32_t want = withAlpha ? 4 : 3;
  if (read(b, want) != want) fail(kErrorBadFormat);
  return Color{b[0], b[1], b[2], b[3]};
}

Rect SwfReader::readRect() {
  Rect r;
  const unsigned nBits = readBits(5);
  r.xMin = readSignedBits(nBits);
  r.xMax = readSignedBits(nBits);
  r.yMin = readSignedBits(nBits);
  r.yMax = readSignedBits(nBits);
  alignToByte();
  return r;
}

Matrix SwfReader::readMatrix() {
  Matrix m;
  if (readBits(1)) {
    const unsigned nScaleBits = readBits(5);
    m.scaleX = readSignedBits(nScaleBits);
    m.scaleY = readSignedBits(nScaleBits);
  }
  if (readBits(1)) {
    const unsigned nRotateBits = readBits(5);
    m.rotateSkew0 = readSignedBits(nRotateBits);
    m.rotateSkew1 = readSignedBits(nRotateBits);
  }
  const unsigned nTranslateBits = readBits(5);
  m.translateX = readSignedBits(nTranslateBits);
  m.translateY = readSignedBits(nTranslateBits);
  alignToByte();
  return m;
}

ColorTransform SwfReader::readColorTransform(bool withAlpha) {
  ColorTransform cx;
  const bool hasAdd = readBits(1);
  const bool hasMult = readBits(1);
  const unsigned nBits = readBits(4);
  // Fields are at most 15 bits wide, so the values fit in 16 bits.
  auto field = [&] { return static_cast<int16_t>(readSignedBits(nBits)); };
  if (hasMult) {
    cx.redMultiplier = field();
    cx.greenMultiplier = field();
    cx.blueMultiplier = field();
    if (withAlpha) cx.alphaMultiplier = field();
  }
  if (hasAdd) {
    cx.redAddend = field();
    cx.greenAddend = field();
    cx.blueAddend = field();
    if (withAlpha) cx.alphaAddend = field();
  }
  alignToByte();
  return cx;
}

String SwfReader::convert(const std::string& bytes) const {
  return version_ <= 5 ? String::fromAnsi(bytes) : String::fromUtf8(bytes);
}

String SwfReader::readString(int32_t length) {
  scratch_.clear();
  if (length < 0) {
    // NUL-terminated: scan the buffer for the terminator instead of taking
    // one byte at a time.
    bitPosition_ = 8;
    for (;;) {
      if (position_ >= fill_ && !refill()) {
        fail(kErrorBadFormat);
        break;
      }
      const uint32_t avail = std::min<uint32_t>(fill_ - position_, remaining());
      if (avail == 0) {
        fail(kErrorBadFormat);
        break;
      }
      const uint8_t* start = buffer_.data() + position_;
      const auto* nul = static_cast<const uint8_t*>(std::memchr(start, 0, avail));
      const uint32_t take = nul ? static_cast<uint32_t>(nul - start) : avail;
      scratch_.append(reinterpret_cast<const char*>(start), take);
      position_ = static_cast<uint16_t>(position_ + take + (nul ? 1 : 0));
      consumed_ += take + (nul ? 1 : 0);
      if (nul) break;
    }
  } else {
    readChunked(scratch_, static_cast<uint32_t>(length));
  }
  return convert(scratch_);
}

template <typename Buffer>
bool SwfReader::readChunked(Buffer& out, uint32_t length) {
  // Grown only as data arrives, so that a length the file cannot back costs
  // no more memory than the data there is.
  while (length > 0) {
    const uint32_t chunk = std::min(length, kChunk);
    const size_t at = out.size();
    out.resize(at + chunk);
    const int32_t n = read(out.data() + at, static_cast<int32_t>(chunk));
    out.resize(at + static_cast<size_t>(n));
    length -= static_cast<uint32_t>(n);
    if (static_cast<uint32_t>(n) < chunk) {
      fail(kErrorBadFormat);
      return false;
    }
  }
  return true;
}

bool SwfReader::readBytes(std::vector<uint8_t>& out, uint32_t length) {
  out.clear();
  return readChunked(out, length);
}

uint32_t SwfReader::readEncoded(bool full32) {
  return decodeEncodedInteger([this] { return readBits(8); }, full32);
}

uint32_t SwfReader::readU30() { return readEncoded(false); }

uint32_t SwfReader::readU32Encoded() { return readEncoded(true); }

String SwfReader::readAbcString() {
  const uint32_t length = readU30();
  scratch_.clear();
  for (uint32_t i = 0; i < length; ++i) {
    if (bitPosition_ >= 8 && ((position_ >= fill_ && !refill()) || consumed_ >= limit_)) {
      readBits(8);  // records why no byte came; the rest would all be zeros
      break;
    }
    scratch_.push_back(static_cast<char>(readBits(8)));
  }
  return String::fromUtf8(scratch_);
}

TagHeader SwfReader::readTagHeader() {
  TagHeader tag;
  const uint16_t word = readU16();
  tag.code = static_cast<uint16_t>(word >> 6);
  tag.length = word & 0x3F;
  if (tag.length == 0x3F) {
    tag.length = readU32();
    if (tag.length >= 0x80000000u) fail(kErrorBadFormat);
  }
  return tag;
}

}  // namespace orvex
