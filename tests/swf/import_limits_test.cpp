// What one import reads and holds at most (the document's limits, made
// small here): a movie longer than an import reads is refused, a piece
// larger than one piece may be, or past what the import may hold, is left
// out or cut, each with a warning that names the limit, and the rest of the
// movie converts. Large binary data streams to a scratch file instead of
// being held.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "model/binary_data.h"
#include "model/bitmap.h"
#include "model/sound.h"
#include "model/video.h"
#include "swf/tag_codes.h"
#include "tests/support/temp_dir.h"
#include "tests/swf/import_helpers.h"

namespace orvex {
namespace {

using test::Bytes;
using test::SwfWriter;

SwfWriter binaryData(uint16_t id, size_t size, uint8_t fill = 7) {
  return std::move(SwfWriter().u16(id).u32(0).bytes(Bytes(size, fill)));
}

struct LimitedImport : test::Import {
  LimitedImport(const SwfWriter& tags, ImportLimits limits) : Import(SwfWriter(tags).endTag()) {
    document.limits = limits;
  }
  std::vector<std::string> warnings() const {
    std::vector<std::string> out;
    for (const String& text : document.warnings.texts()) out.push_back(text.toUtf8());
    return out;
  }
  template <typename T>
  const T* find(LibraryNumber number) const {
    return dynamic_cast<const T*>(document.findSymbol(number));
  }
};

TEST(ImportLimits, AMovieLongerThanAnImportReadsStopsThere) {
  const std::string limit = "more than the 2000 bytes an import reads: ";
  {
    // Its first tag runs past the limit: refused, without inflating it.
    SwfWriter tags;
    tags.tag(kTagDefineBinaryData, binaryData(1, 3000));
    LimitedImport import(tags, {.movieBytes = 2000});
    EXPECT_FALSE(import.run());
    EXPECT_EQ(import.error(), kErrorOutOfLimit);
    EXPECT_EQ(import.warnings(), (std::vector<std::string>{"the movie's header says it inflates to 3035 bytes, " +
                                                           limit + "a DefineBinaryData tag at byte 21 runs past that"}));
  }
  {
    // What comes before is kept.
    SwfWriter tags;
    tags.tag(kTagDefineBinaryData, binaryData(1, 100));
    tags.tag(kTagDefineBinaryData, binaryData(2, 3000));
    LimitedImport import(tags, {.movieBytes = 2000});
    ASSERT_TRUE(import.run());
    EXPECT_NE(import.find<BinaryData>(1), nullptr);
    EXPECT_EQ(import.find<BinaryData>(2), nullptr);
    EXPECT_EQ(import.warnings(),
              (std::vector<std::string>{"the movie's header says it inflates to 3147 bytes, " + limit +
                                        "a DefineBinaryData tag at byte 133 runs past that; what came before was "
                                        "converted"}));
  }
  {
    // The tags end right at the limit: the rest is left out.
    SwfWriter tags;
    tags.tag(kTagDefineBinaryData, binaryData(1, 1957));
    tags.tag(kTagDefineBinaryData, binaryData(2, 100));
    LimitedImport import(tags, {.movieBytes = 1990});
    ASSERT_TRUE(import.run());
    EXPECT_NE(import.find<BinaryData>(1), nullptr);
    EXPECT_EQ(import.warnings(), (std::vector<std::string>{"the movie's header says it inflates to 2104 bytes, more "
                                                           "than the 1990 bytes an import reads: the tags after "
                                                           "byte 1990 were left out"}));
  }
  {
    // Within the limit nothing changes.
    SwfWriter tags;
    tags.tag(kTagDefineBinaryData, binaryData(1, 3000));
    LimitedImport import(tags, {.movieBytes = 4000});
    EXPECT_TRUE(import.run());
    EXPECT_EQ(import.warnings(), std::vector<std::string>());
  }
}

TEST(ImportLimits, PiecesPastTheLimitsAreLeftOutAndTheRestConverts) {
  // Binary data held in memory: one piece at most 1000 bytes, all of them
  // together at most 1500.
  SwfWriter tags;
  tags.tag(kTagDefineBinaryData, binaryData(1, 1001));
  tags.tag(kTagDefineBinaryData, binaryData(2, 1000));
  tags.tag(kTagDefineBinaryData, binaryData(3, 600));
  tags.tag(kTagDefineBinaryData, binaryData(4, 500));
  LimitedImport import(tags, {.pieceBytes = 1000, .heldBytes = 1500});
  ASSERT_TRUE(import.run());
  EXPECT_EQ(import.find<BinaryData>(1), nullptr);
  ASSERT_NE(import.find<BinaryData>(2), nullptr);
  EXPECT_EQ(import.find<BinaryData>(2)->data, Bytes(1000, 7));
  EXPECT_EQ(import.find<BinaryData>(3), nullptr);
  EXPECT_NE(import.find<BinaryData>(4), nullptr);
  EXPECT_EQ(import.warnings(),
            (std::vector<std::string>{
                "binary data (character 1): left out: its 1001 bytes are more than the 1000 bytes one piece of a "
                "movie may take",
                "binary data (character 3): left out: its 600 bytes would take the pieces this import holds in "
                "memory past the 1500 bytes it may hold",
            }));
}

TEST(ImportLimits, ASoundIsCutAtTheLimitOfAPiece) {
  // 8-bit PCM, a byte a sample, decoded 1024 samples at a time: the first
  // sound keeps the two chunks that fit in 3000 bytes; the second fits.
  SwfWriter tags;
  tags.tag(kTagDefineSound, SwfWriter().u16(1).u8(0x00).u32(5000).bytes(Bytes(5000, 0x80)));
  tags.tag(kTagDefineSound, SwfWriter().u16(2).u8(0x00).u32(900).bytes(Bytes(900, 0x90)));
  LimitedImport import(tags, {.pieceBytes = 3000});
  ASSERT_TRUE(import.run());
  ASSERT_NE(import.find<Sound>(1), nullptr);
  EXPECT_EQ(import.find<Sound>(1)->sampleCount(), 2048u);
  ASSERT_NE(import.find<Sound>(2), nullptr);
  EXPECT_EQ(import.find<Sound>(2)->sampleCount(), 900u);
  EXPECT_EQ(import.warnings(), (std::vector<std::string>{"sound \"Symbol 00001\" (character 1): cut after 2048 bytes "
                                                          "of samples: one piece of a movie may take 3000 bytes"}));
}

TEST(ImportLimits, VideoFramesPastWhatTheImportHoldsAreLeftOut) {
  SwfWriter tags;
  tags.tag(kTagDefineVideoStream, SwfWriter().u16(4).u16(3).u16(160).u16(120).u8(0).u8(2));
  for (uint16_t frame = 0; frame < 3; ++frame) tags.tag(kTagVideoFrame, SwfWriter().u16(4).u16(frame).bytes(Bytes(400, 1)));
  LimitedImport import(tags, {.heldBytes = 1000});
  ASSERT_TRUE(import.run());
  ASSERT_NE(import.find<Video>(1), nullptr);
  EXPECT_EQ(import.find<Video>(1)->frames().size(), 2u);
  ASSERT_EQ(import.warnings().size(), 1u);
  EXPECT_EQ(import.warnings()[0].find("frame 2 of video \"Symbol 00001\": left out"), 0u) << import.warnings()[0];
}

TEST(ImportLimits, ABitmapLargerThanOnePieceIsLeftOut) {
  // 8200 x 8200 pixels with alpha take 269 MB, which data of 262 KB could
  // inflate to: the picture is refused before any of it is inflated.
  SwfWriter tags;
  tags.tag(kTagDefineBitsLossless2, SwfWriter().u16(1).u8(5).u16(8200).u16(8200).bytes(Bytes(262000, 0)));
  tags.tag(kTagDefineBinaryData, binaryData(2, 10));
  LimitedImport import(tags, {});
  ASSERT_TRUE(import.run());
  EXPECT_EQ(import.find<Bitmap>(1), nullptr);
  EXPECT_NE(import.find<BinaryData>(2), nullptr);
  EXPECT_EQ(import.warnings(), (std::vector<std::string>{"bitmap \"Symbol 00001\" (character 1): the bitmap takes more "
                                                          "memory than one piece of a movie may (256 MiB), or than "
                                                          "there is"}));
}

TEST(ImportLimits, LargeBinaryDataStreamsToAScratchFile) {
  test::TempDir dir;
  const size_t size = (size_t{1} << 20) + 5;
  Bytes bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 13 + i / 4096);
  SwfWriter tags;
  tags.tag(kTagDefineBinaryData, SwfWriter().u16(1).u32(0).bytes(bytes));
  tags.tag(kTagDefineBinaryData, binaryData(2, 100));
  // Streamed data is not held: it counts against no limit of memory.
  LimitedImport import(tags, {.pieceBytes = 1000, .heldBytes = 1000});
  import.document.scratchFolder = dir / "scratch";
  ASSERT_TRUE(import.run());
  EXPECT_EQ(import.warnings(), std::vector<std::string>());
  const auto* streamed = import.find<BinaryData>(1);
  ASSERT_NE(streamed, nullptr);
  EXPECT_TRUE(streamed->data.empty());
  EXPECT_EQ(streamed->size(), size);
  ASSERT_EQ(import.document.scratchFiles, std::vector<std::filesystem::path>{streamed->file});
  EXPECT_EQ(streamed->file.parent_path(), dir / "scratch");
  std::ifstream in(streamed->file, std::ios::binary);
  EXPECT_TRUE(Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == bytes);
  // Small data stays in memory.
  ASSERT_NE(import.find<BinaryData>(2), nullptr);
  EXPECT_TRUE(import.find<BinaryData>(2)->file.empty());
}

}  // namespace
}  // namespace orvex
