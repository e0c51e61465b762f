/*
 * Exercises SwfReader from the file header down to single bits: signature and truncation checks,
 * LZMA bodies, bit-packed records read by hand and round-tripped through SwfWriter, limits,
 * version-dependent strings, ABC variable-length integers and tag record headers. Most cases go
 * through Body, which attaches a reader to an in-memory uncompressed body, so a test can read
 * records without a header. Byte reads beyond the data or the limit end in kErrorBadFormat, while
 * bit reads and ABC strings past the limit end in kErrorOutOfLimit, and each case checks which
 * code it ends with.
 */
#include "swf/swf_reader.h"

#include <gtest/gtest.h>

#include "tests/support/swf_builder.h"
#include "tests/support/test_streams.h"

namespace orvex {
namespace {

using test::Bytes;
using test::SwfWriter;

// A reader attached to an uncompressed body whose limit is its length.
struct Body {
  // The limit equals the body length, so reading past the last byte reaches the limit and the end
  // of the data together. Tests that need another limit call setLimit afterwards.
  explicit Body(Bytes bytes, uint8_t version = 10)
      : stream(bytes, 7) /* short deliveries on purpose */, size(static_cast<uint32_t>(bytes.size())) {
    reader.attach(stream, version, false, size);
  }
  test::MemoryStream stream;
  uint32_t size;
  SwfReader reader;
};

struct HeaderCase {
  const char* name;
  Bytes file;
  bool ok;
  bool compressed;
};

TEST(SwfReaderHeader, SignaturesAndShortFiles) {
  const Bytes body = {0x00, 0x01, 0x02};
  const HeaderCase cases[] = {
      {"FWS", test::buildMovie({.version = 10}, SwfWriter()), true, false},
      {"CWS", test::buildMovie({.version = 6, .compressed = true}, SwfWriter()), true, true},
      {"ZWS", test::buildMovie({.version = 13, .lzma = true}, SwfWriter()), true, true},
      {"GWS", {'G', 'W', 'S', 10, 8, 0, 0, 0}, false, false},
      {"FWX", {'F', 'W', 'X', 10, 8, 0, 0, 0}, false, false},
      {"ZWS without its LZMA header", {'Z', 'W', 'S', 13, 8, 0, 0, 0, 9, 0, 0, 0, 0x5D}, false, false},
      {"7 bytes", {'F', 'W', 'S', 10, 8, 0, 0}, false, false},
      {"4 bytes", {'F', 'W', 'S', 10}, false, false},
      {"3 bytes", {'C', 'W', 'S'}, false, false},
      {"2 bytes", {'F', 'W'}, false, false},
      {"empty", {}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::MemoryStream file(c.file);
    SwfReader reader;
    EXPECT_EQ(reader.readHeader(file), c.ok);
    if (c.ok) {
      EXPECT_EQ(reader.errorCode(), kNoError);
      EXPECT_EQ(reader.compressed(), c.compressed);
      EXPECT_EQ(reader.version(), c.file[3]);
      // Only the two low bytes of the little-endian FileLength are compared, which is enough for
      // these small movies: bytes 8, 0 give a limit of 8.
      EXPECT_EQ(reader.limit(), c.file[4] | c.file[5] << 8);
    } else {
      // A file too short for a header is no movie: the file itself was
      // read without fault.
      EXPECT_EQ(reader.errorCode(), kErrorBadFormat);
      // The stream's own code stays kNoError, which separates a file too short for a header from a
      // failing read.
      EXPECT_EQ(file.errorCode(), kNoError);
    }
  }
}

TEST(SwfReaderHeader, LzmaBodyWithAndWithoutEndMarker) {
  SwfWriter tags;
  // Multiplying by 2654435761 scatters the values, so the 12000 body bytes do not shrink to a few
  // repeats and decoding spans many 300-byte deliveries.
  for (int i = 0; i < 3000; ++i) tags.u32(static_cast<uint32_t>(i * 2654435761u));
  for (bool endMarker : {true, false}) {
    SCOPED_TRACE(endMarker ? "end marker" : "no end marker");
    const Bytes movie = test::buildMovie({.version = 13, .lzma = true, .lzmaEndMarker = endMarker}, tags);
    test::MemoryStream file(movie, 300);
    SwfReader reader;
    ASSERT_TRUE(reader.readHeader(file));
    EXPECT_EQ(reader.limit(), test::buildMovie({}, tags).size());  // FileLength: the movie uncompressed
    // The frame rectangle and two 16-bit header fields come between the header and the values
    // written above.
    reader.readRect();
    reader.readU16();
    reader.readU16();
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(reader.readU32(), static_cast<uint32_t>(i * 2654435761u));
    EXPECT_EQ(reader.errorCode(), kNoError);
    // The data ends where the movie does.
    reader.readU8();
    EXPECT_EQ(reader.errorCode(), kErrorBadFormat);
    // Running off the end of a complete body counts as a format error, not as a cut-off file.
    EXPECT_FALSE(reader.cutOff());
  }
  // A dictionary size far beyond the movie's (4 GB) costs no more memory
  // than the movie: it decodes as before.
  Bytes huge = test::buildMovie({.version = 13, .lzma = true}, tags);
  // Bytes 13 to 16 hold the LZMA dictionary size. They follow the 8-byte header, the 4-byte
  // compressed length and the 1-byte properties value, and setting all four to 0xFF asks for 4 GB.
  huge[13] = huge[14] = huge[15] = huge[16] = 0xFF;
  test::MemoryStream file(huge);
  SwfReader reader;
  ASSERT_TRUE(reader.readHeader(file));
  reader.skip(reader.limit());
  // skip is clamped at the limit, and the limit includes the 8 header bytes already read, so the
  // body yields FileLength minus 8.
  EXPECT_EQ(reader.consumed(), test::buildMovie({}, tags).size() - 8);
  EXPECT_EQ(reader.errorCode(), kNoError);
}

TEST(SwfReaderBits, RecordsFromTheFileFormat) {
  {
    // 0x08 begins with the 5-bit field size 00001, so four 1-bit fields follow, all 0. The 5 + 4 =
    // 9 bits span two bytes.
    Body b({0x08, 0x00});
    EXPECT_EQ(b.reader.readRect(), (Rect{0, 0, 0, 0}));
    EXPECT_EQ(b.reader.consumed(), 2u);
  }
  {
    // A field size of 0 makes the whole rectangle five bits, all inside the single byte, so no
    // read runs short.
    Body b({0x00});
    EXPECT_EQ(b.reader.readRect(), Rect{});
    EXPECT_EQ(b.reader.errorCode(), kNoError);
  }
  {
    Body b({0x00});  // no scale, no rotation, 0 translate bits
    EXPECT_TRUE(b.reader.readMatrix().isIdentity());
  }
  {
    // The top three bits 101 read as two's complement give -4 + 1 = -3. Read unsigned in the next
    // block, they give 5.
    Body b({0b10100000});
    EXPECT_EQ(b.reader.readSignedBits(3), -3);
  }
  {
    Body b({0b10100000});
    EXPECT_EQ(b.reader.readBits(3), 5u);
  }
  {
    Body b({0xFF, 0x42});
    b.reader.readBits(3);
    EXPECT_EQ(b.reader.readU8(), 0x42);  // a byte read starts at the next whole byte
  }
  {
    Body b({0xAB, 0xCD, 0xEF, 0x12, 0xFF, 0xFF, 0xFF, 0xFE});
    // A zero-width read consumes nothing, so the 32-bit field starts at the first byte. FF FF FF
    // FE read as a signed 32-bit field is -2.
    EXPECT_EQ(b.reader.readBits(0), 0u);
    EXPECT_EQ(b.reader.readBits(32), 0xABCDEF12u);
    EXPECT_EQ(b.reader.readSignedBits(32), -2);
    EXPECT_EQ(b.reader.readSignedBits(0), 0);
  }
}

TEST(SwfReaderBits, WrittenRecordsReadBack) {
  const Rect rect{-200, 11000, -1, 8000};
  const Matrix matrix{-65536 * 3, 32768, 12345, -99999, -400, 20};
  const Matrix translateOnly{65536, 65536, 0, 0, 1, -1};
  const ColorTransform noAlpha{-256, 128, 256, 256, 255, -255, 0, 0};
  const ColorTransform withAlpha{256, 256, 256, 100, 0, 0, 0, -50};
  SwfWriter w;
  // The records are written back to back, so consumed() equal to b.size at the end shows that the
  // reader used exactly the bytes the writer produced for each record.
  w.rect(rect).matrix(matrix).matrix(translateOnly).cxform(noAlpha, false).cxform(withAlpha, true);
  w.rgb({1, 2, 3, 255}).rgba({4, 5, 6, 7});
  w.u8(0x80).s16(-2).s32(-3).f32(1.5f).f64(-0.1).u16(0xBEEF);
  Body b(w.data());
  SwfReader& r = b.reader;
  EXPECT_EQ(r.readRect(), rect);
  EXPECT_EQ(r.readMatrix(), matrix);
  EXPECT_EQ(r.readMatrix(), translateOnly);
  EXPECT_EQ(r.readColorTransform(false), noAlpha);
  EXPECT_EQ(r.readColorTransform(true), withAlpha);
  EXPECT_EQ(r.readColor(false), (Color{1, 2, 3, 255}));
  EXPECT_EQ(r.readColor(true), (Color{4, 5, 6, 7}));
  EXPECT_EQ(r.readU8(), 0x80);
  EXPECT_EQ(r.readS16(), -2);
  EXPECT_EQ(r.readS32(), -3);
  EXPECT_EQ(r.readFloat(), 1.5f);
  EXPECT_EQ(r.readDouble(), -0.1);
  EXPECT_EQ(r.readU16(), 0xBEEF);
  EXPECT_EQ(r.errorCode(), kNoError);
  EXPECT_EQ(r.consumed(), b.size);
}

TEST(SwfReaderLimit, BitAndByteReadsStopAtTheLimit) {
  {
    Body b({0x12, 0x34});
    // With a limit of 0, a bit read returns 0 with kErrorOutOfLimit, while the byte read in the
    // next block reports kErrorBadFormat for the same situation.
    b.reader.setLimit(0);
    EXPECT_EQ(b.reader.readBits(1), 0u);
    EXPECT_EQ(b.reader.errorCode(), kErrorOutOfLimit);
  }
  {
    Body b({0x12, 0x34});
    b.reader.setLimit(0);
    EXPECT_EQ(b.reader.readU16(), 0);
    EXPECT_EQ(b.reader.errorCode(), kErrorBadFormat);
  }
  {
    Body b({0x12, 0x34, 0x56, 0x78});
    b.reader.setLimit(3);
    EXPECT_EQ(b.reader.skip(10), 3u);  // clamped silently
    EXPECT_EQ(b.reader.errorCode(), kNoError);
    b.reader.setLimit(4);
    // Limit 4 leaves one byte, 0x78, which becomes the low byte. The high byte past the limit
    // reads as 0, giving 0x0078.
    EXPECT_EQ(b.reader.readU16(), 0x78);  // the missing byte counts as 0
    EXPECT_EQ(b.reader.errorCode(), kErrorBadFormat);
  }
  {
    // A bit field that runs past the limit in the middle of a record.
    SwfWriter w;
    // 100000 needs 18 signed bits, so this rectangle takes 5 + 4 × 18 = 77 bits, about ten bytes,
    // far past the limit of 3. consumed() stops at the limit.
    w.rect({0, 100000, 0, 100000});
    Bytes bytes = w.data();
    Body b(bytes);
    b.reader.setLimit(3);
    b.reader.readRect();
    EXPECT_EQ(b.reader.errorCode(), kErrorOutOfLimit);
    EXPECT_EQ(b.reader.consumed(), 3u);
  }
}

TEST(SwfReaderStrings, TerminatedAndFixedLength) {
  const Bytes text = {'c', 'a', 'f', 0xC3, 0xA9, 0, 'x'};
  {
    Body b(text, 5);
    // Version 5 maps each byte to one character, so the two UTF-8 bytes become U+00C3 and U+00A9.
    // The terminator is consumed, which leaves 'x' next.
    EXPECT_EQ(b.reader.readString(), u"caf\u00c3\u00a9");  // ANSI code page
    EXPECT_EQ(b.reader.readU8(), 'x');
  }
  {
    Body b(text, 6);
    // From version 6 the same bytes decode as UTF-8 to one é. consumed() of 6 includes the
    // terminating zero.
    EXPECT_EQ(b.reader.readString(), u"caf\u00e9");  // UTF-8
    EXPECT_EQ(b.reader.consumed(), 6u);
  }
  {
    Body b({'a', 'b', 'c'}, 6);
    EXPECT_EQ(b.reader.readString(), u"abc");  // no terminator before the end
    EXPECT_EQ(b.reader.errorCode(), kErrorBadFormat);
  }
  {
    Body b({'a', 'b', 'c', 'd'}, 6);
    EXPECT_EQ(b.reader.readString(2), u"ab");
    EXPECT_EQ(b.reader.errorCode(), kNoError);
    // The requested length is clamped to the two bytes left, and the shortfall is reported as a
    // format error.
    EXPECT_EQ(b.reader.readString(0x7FFFFFFF), u"cd");  // a hostile length costs nothing
    EXPECT_EQ(b.reader.errorCode(), kErrorBadFormat);
  }
  {
    // A long string that crosses several buffer refills.
    std::string big(10000, 'q');
    SwfWriter w;
    w.string(big);
    Body b(w.data(), 8);
    EXPECT_EQ(b.reader.readString().length(), 10000);
    EXPECT_EQ(b.reader.errorCode(), kNoError);
  }
}

TEST(SwfReaderAbc, VariableLengthIntegersAndStrings) {
  {
    Body b({0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
    // The four bytes with the continuation bit carry 28 one-bits, and 0x0F adds four more, so all
    // 32 bits are set. readU30 keeps the low 30 (0x3FFFFFFF), while readU32Encoded in the next
    // block keeps all 32.
    EXPECT_EQ(b.reader.readU30(), 0x3FFFFFFFu);
  }
  {
    Body b({0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
    EXPECT_EQ(b.reader.readU32Encoded(), 0xFFFFFFFFu);
  }
  {
    Body b({0x7F, 0x80, 0x01, 0x05});
    EXPECT_EQ(b.reader.readU30(), 0x7Fu);
    // For 0x80 0x01, the first byte contributes 0 with the continuation bit set and the second
    // adds 1 << 7, which gives 0x80.
    EXPECT_EQ(b.reader.readU30(), 0x80u);
    EXPECT_EQ(b.reader.readU30(), 5u);
  }
  {
    SwfWriter w;
    w.encodedU32(600);
    for (int i = 0; i < 600; ++i) w.u8('a' + i % 26);
    w.encodedU32(2).bytes({0xC3, 0xA9});
    Body b(w.data());
    // A length of 600 needs a two-byte prefix. The next string's bytes C3 A9 come back as é.
    EXPECT_EQ(b.reader.readAbcString().length(), 600);
    EXPECT_EQ(b.reader.readAbcString(), u"\u00e9");
    EXPECT_EQ(b.reader.errorCode(), kNoError);
  }
  {
    // A length far beyond the tag stops at the limit.
    Body b({0xFF, 0xFF, 0xFF, 0xFF, 0x03, 'a', 'b', 'n', 'e', 'x', 't'});
    b.reader.setLimit(7);
    // After the five length bytes, only two bytes remain under the limit of 7, so the string stops
    // at "ab".
    EXPECT_EQ(b.reader.readAbcString(), u"ab");
    EXPECT_EQ(b.reader.errorCode(), kErrorOutOfLimit);
  }
}

TEST(SwfReaderTags, RecordHeaders) {
  SwfWriter w;
  w.tag(9, Bytes{1, 2, 3});
  // A 100-byte body is more than the 6-bit short length can carry, so this header takes the long
  // form.
  w.tag(39, Bytes(100, 0));
  w.tag(1, Bytes{}, true);
  // 2 << 6 | 63 puts code 2 in the upper ten bits and 63 in the short length, which announces a
  // 32-bit length. 0x80000000 is negative as a signed value.
  w.u16(static_cast<uint16_t>(2 << 6 | 63)).u32(0x80000000u);
  Body b(w.data());
  SwfReader& r = b.reader;
  TagHeader t = r.readTagHeader();
  EXPECT_EQ(t.code, 9);
  EXPECT_EQ(t.length, 3u);
  r.skip(t.length);
  t = r.readTagHeader();
  EXPECT_EQ(t.code, 39);
  EXPECT_EQ(t.length, 100u);
  r.skip(t.length);
  t = r.readTagHeader();
  EXPECT_EQ(t.code, 1);
  EXPECT_EQ(t.length, 0u);
  EXPECT_EQ(r.errorCode(), kNoError);
  r.readTagHeader();
  EXPECT_EQ(r.errorCode(), kErrorBadFormat);  // negative long length
}

TEST(SwfReaderSource, ReadsPastTheEndStayCheap) {
  Body b({1, 2});
  // The limit is lifted so that reads stop only at the end of the data. After those two bytes, the
  // 1000 further reads must not each ask the stream again, hence fewer than 5 read calls.
  b.reader.setLimit(0xFFFFFFFF);
  b.reader.readU16();
  for (int i = 0; i < 1000; ++i) b.reader.readU32();
  EXPECT_EQ(b.reader.errorCode(), kErrorBadFormat);
  EXPECT_LT(b.stream.readCalls(), 5);
}

TEST(SwfReaderSource, AFailedFileReadIsNotTheEndOfTheMovie) {
  // A stream that delivers nothing but holds an error code, as a file
  // stream does after a failed read.
  struct BrokenFile : InputStream {
    // fail(5) leaves an error code on the stream while no bytes are delivered.
    int32_t read(void*, int32_t) override {
      fail(5);
      return 0;
    }
  } file;
  SwfReader reader;
  reader.attach(file, 10, false, 100);
  uint8_t b;
  // The read delivers nothing, and the reader reports kErrorBadFormat.
  EXPECT_EQ(reader.read(&b, 1), 0);
  EXPECT_EQ(reader.errorCode(), kErrorBadFormat);
}

}  // namespace
}  // namespace orvex
