/*
 * Tests three input streams. ZlibInputStream inflates data pulled from another stream,
 * BlockInputStream joins blocks the caller adds, and FileInputStream reads a file. Each read
 * returns the bytes delivered and 0 at a clean end. ZlibInputStream returns -1 after a failure,
 * while FileInputStream returns 0 and keeps the system code. errorCode() holds the cause in both
 * cases. Sources and compressed data come from the tests/support helpers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "stream/block_input_stream.h"
#include "stream/file_input_stream.h"
#include "stream/zlib_input_stream.h"
#include "tests/support/swf_builder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_streams.h"

namespace orvex {
namespace {

using test::Bytes;

// i*7 repeats every 256 bytes, and adding i/256 shifts each new cycle (byte 256 is 1, not 0), so
// inflated output put in the wrong place does not compare equal by chance.
Bytes counting(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + i / 256);
  return b;
}

TEST(ZlibInputStream, InflatesInPiecesAndEndsCleanly) {
  const Bytes plain = counting(10000);
  test::MemoryStream source(test::zlibCompress(plain), 100);  // the source trickles
  ZlibInputStream z(source);
  Bytes out(plain.size() + 50);
  int32_t got = 0;
  got += z.read(out.data(), 3000);
  EXPECT_EQ(got, 3000);
  // 3000 plus 7050 asks for 50 bytes more than the 10000 held, and out was made 50 bytes larger so
  // the request fits; the read stops at the end of the data.
  got += z.read(out.data() + got, 7050);  // more than the stream holds
  EXPECT_EQ(got, 10000);
  out.resize(got);
  EXPECT_EQ(out, plain);
  uint8_t b;
  // Once the stream has ended, reads give 0 and set no error code.
  EXPECT_EQ(z.read(&b, 1), 0);
  EXPECT_EQ(z.errorCode(), kNoError);
}

TEST(ZlibInputStream, TruncatedOrCorruptDataFails) {
  const Bytes plain = counting(5000);
  Bytes packed = test::zlibCompress(plain);
  {
    // What inflated before the data stopped is delivered, then -1.
    test::MemoryStream source(Bytes(packed.begin(), packed.begin() + packed.size() / 2));
    ZlibInputStream z(source);
    Bytes out(5000);
    const int32_t got = z.read(out.data(), 5000);
    ASSERT_GT(got, 0);
    ASSERT_LT(got, 5000);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + got, plain.begin()));
    EXPECT_EQ(z.read(out.data(), 5000), -1);
    EXPECT_EQ(z.errorCode(), kErrorReadData);
    // truncated() tells data that stopped early apart from data zlib rejects, as in the case
    // below.
    EXPECT_TRUE(z.truncated());
  }
  {
    Bytes corrupt = packed;
    corrupt[0] = 0x12;  // not a zlib header
    test::MemoryStream source(corrupt);
    ZlibInputStream z(source);
    uint8_t out[16];
    EXPECT_EQ(z.read(out, 16), -1);
    EXPECT_EQ(z.errorCode(), kErrorReadData);
    EXPECT_FALSE(z.truncated());
  }
}

TEST(ZlibInputStream, FailingSourcePassesItsCodeAndSurvivesTheStream) {
  // The source lives on the heap outside the block, so its errorCode can still be checked after z
  // is destroyed.
  auto source = std::make_unique<test::FailingStream>(Bytes{}, 0x1234);
  {
    ZlibInputStream z(*source);
    uint8_t out[4];
    EXPECT_EQ(z.read(out, 4), -1);
    EXPECT_EQ(z.errorCode(), 0x1234u);
  }
  // The zlib stream did not own its source.
  EXPECT_EQ(source->errorCode(), 0x1234u);
}

TEST(BlockInputStream, ReadsAcrossBlocksSkippingEmptyOnes) {
  const uint8_t a[] = {1, 2, 3}, c[] = {4, 5, 6, 7, 8};
  BlockInputStream s;
  s.addBlock(a, 3);
  // An empty block adds nothing, and the read moves on to c within the same call.
  s.addBlock(nullptr, 0);
  s.addBlock(c, 5);
  uint8_t out[10] = {};
  EXPECT_EQ(s.read(out, 10), 8);
  EXPECT_EQ(Bytes(out, out + 8), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(s.read(out, 10), 0);
  EXPECT_EQ(s.read(out, 0), 0);
}

TEST(FileInputStream, EndOfFileAndReadErrors) {
  test::TempDir dir;
  const Bytes data = counting(100);
  test::writeFile(dir / "m.swf", data.data(), data.size());
  FileInputStream f;
  ASSERT_EQ(f.open(dir / "m.swf"), kNoError);
  Bytes out(200);
  EXPECT_EQ(f.read(out.data(), 200), 100);
  EXPECT_EQ(f.read(out.data(), 200), 0);
  EXPECT_EQ(f.errorCode(), kNoError);

  FileInputStream missing;
  EXPECT_NE(missing.open(dir / "none.swf"), kNoError);
  // A failed open reports its code only through the return value; errorCode() stays kNoError.
  EXPECT_EQ(missing.errorCode(), kNoError);

#ifdef __linux__
  // Reading address 0 of the process's own memory fails with EIO: the
  // stream keeps the code and returns 0.
  FileInputStream mem;
  // The file may be missing or refuse to open, and in that case nothing is checked.
  if (mem.open("/proc/self/mem") == kNoError) {
    EXPECT_EQ(mem.read(out.data(), 16), 0);
    EXPECT_NE(mem.errorCode(), kNoError);
  }
#endif
}

}  // namespace
}  // namespace orvex
