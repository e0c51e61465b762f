/*
 * Tests the SWF importer from end to end. Each test builds a movie in memory from tag bodies and
 * runs it through Import, which reads the header and then converts it into a Document. The test
 * then checks the library, scenes, layers, warnings, error code and progress reports. Client
 * records each progress report and can answer "stop" on a chosen one. The cases cover where the
 * tag stream ends (End tag, FileLength, cut or damaged data, zlib and LZMA bodies), sprite nesting
 * that needs no call depth, library numbering and its limit, file settings, linkage and frame
 * labels.
 */
#include "swf/swf_converter.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "model/binary_data.h"
#include "model/movie_clip.h"
#include "model/scene.h"
#include "swf/tag_codes.h"
#include "tests/support/swf_builder.h"
#include "tests/support/test_streams.h"

namespace orvex {
namespace {

using test::Bytes;
using test::SwfWriter;

// Three distinct colours, so a test can tell which SetBackgroundColor tag took effect last.
const Color kRed{255, 0, 0, 255};
const Color kGreen{0, 255, 0, 255};
const Color kBlue{0, 0, 255, 255};

// The tags go in as they are, so a caller adds endTag() itself where the movie should have an End
// tag.
Bytes movie(const SwfWriter& tags, test::MovieHeader header = {}) { return test::buildMovie(header, tags); }

// The chained call returns a reference into the temporary, so std::move lets the result be built
// from it without a copy.
SwfWriter rgb(const Color& c) { return std::move(SwfWriter().rgb(c)); }

// A DefineSprite body: id, frame count, then the sprite's own tags.
SwfWriter sprite(uint16_t id, const SwfWriter& tags = SwfWriter()) {
  // The frame count is always written as 1, yet a sprite's timeline follows its ShowFrame tags:
  // sprite 300 in SpritesAreNumberedInDefinitionOrder ends at frame 2.
  SwfWriter body;
  body.u16(id).u16(1).bytes(tags.data());
  return body;
}

// string() ends the name with the terminator the reader needs; the unterminated case in
// FrameLabelsGoToLabelLayers fails for the lack of it.
SwfWriter label(const char* text) { return std::move(SwfWriter().string(text)); }

// ExportAssets / SymbolClass body.
SwfWriter names(std::initializer_list<std::pair<uint16_t, const char*>> entries) {
  SwfWriter body;
  // A 16-bit entry count, then one id and name per entry, in the given order.
  body.u16(static_cast<uint16_t>(entries.size()));
  for (const auto& [id, name] : entries) body.u16(id).string(name);
  return body;
}

class Client : public ClientProxy {
 public:
  // The report is pushed before the check, so reports are counted from 1 and cancelAt 2 stops on
  // the second one. With cancelAt 0 the size is at least 1 after the push and never matches, so
  // the import is never cancelled.
  bool progress(uint32_t current, uint32_t total, const String* text) override {
    reports.emplace_back(current, total);
    EXPECT_EQ(text, nullptr);
    return reports.size() != cancelAt;
  }
  std::vector<std::pair<uint32_t, uint32_t>> reports;
  size_t cancelAt = 0;  // the report that answers "stop"; 0: none
};

struct Import {
  // The members are built in declaration order, so stream and document exist before converter
  // takes document by reference.
  explicit Import(Bytes file, ClientProxy* client = nullptr) : stream(std::move(file)), converter(document, client) {}
  // The && skips convert() when the header cannot be read, so error() then reports the header
  // failure.
  bool run() { return converter.readHeader(stream) && converter.convert(); }
  ErrorCode error() const { return converter.errorCode(); }
  // at(0) throws if the import made no scene.
  Scene& scene() const { return *document.scenes.at(0); }
  // Null both when the number names no symbol and when it names a symbol that is not a MovieClip.
  MovieClip* clip(LibraryNumber number) const { return dynamic_cast<MovieClip*>(document.findSymbol(number)); }

  test::MemoryStream stream;
  Document document{u"movie"};
  SwfConverter converter;
};

TEST(SwfConverter, MovieHeaderAndProgress) {
  const test::MovieHeader header{.version = 9, .frameSize = {0, 5500, 0, 4000}, .frameRate = 0x1E00};
  SwfWriter tags;
  // Tag 0x3FF is not known to the importer and is skipped, but its bytes still move the progress
  // count.
  tags.tag(kTagSetBackgroundColor, rgb(Color{1, 2, 3, 255})).tag(0x3FF, Bytes(5)).endTag();
  const Bytes file = movie(tags, header);
  Client client;
  Import import(file, &client);
  ASSERT_TRUE(import.run());
  EXPECT_EQ(import.error(), kNoError);

  const Document& doc = import.document;
  EXPECT_EQ(doc.stage, (Rect{0, 5500, 0, 4000}));
  EXPECT_EQ(doc.frameRate, 0x1E00);
  EXPECT_EQ(doc.swfVersion, 9);
  EXPECT_TRUE(doc.hasBackgroundColor);
  EXPECT_EQ(doc.backgroundColor, (Color{1, 2, 3, 255}));
  ASSERT_EQ(doc.scenes.size(), 1u);
  EXPECT_EQ(import.scene().name, u"Scene 1");

  // One report per tag before End with the body bytes read, then the end;
  // the total is the header's FileLength.
  const auto total = static_cast<uint32_t>(file.size());
  // Worked numbers: the first report lands 5 bytes past body, after the SetBackgroundColor tag
  // (2-byte header and 3 colour bytes). The second lands 7 bytes further, after the unknown tag
  // (2-byte header and 5 bytes). The last report is at total.
  const auto body = static_cast<uint32_t>(SwfWriter().rect(header.frameSize).size() + 4);
  using Report = std::pair<uint32_t, uint32_t>;
  EXPECT_EQ(client.reports,
            (std::vector<Report>{{body + 5, total}, {body + 5 + 7, total}, {total, total}}));
}

struct EndCase {
  const char* name;
  Bytes file;
  ErrorCode error;
  bool background;  // whether the SetBackgroundColor tag took effect
  // How many warnings the import should add.
  size_t warnings = 0;
};

TEST(SwfConverter, WhereTheTagsEnd) {
  const SwfWriter background = std::move(SwfWriter().tag(kTagSetBackgroundColor, rgb(kRed)));
  // Drops the last n bytes, so the data ends inside the final tag.
  auto cut = [](Bytes b, size_t n) {
    b.resize(b.size() - n);
    return b;
  };
  // Adds raw bytes after a complete tag, so the data ends inside the next tag's record header or
  // its 4-byte long length.
  auto withTail = [&](std::initializer_list<uint8_t> tail) {
    return movie(SwfWriter().bytes(background.data()).bytes(tail));
  };
  const Bytes plain = movie(background);
  // Ends that fall between tags, or after End, are whole movies; the one warning comes where data
  // ends early without an End tag. An end inside a header, a length or a body is a format error.
  // The background flag shows whether the complete tag before the break was still applied.
  const EndCase cases[] = {
      // The data ends right after a tag: a complete movie without End tag.
      {"no End tag", plain, kNoError, true},
      {"no End tag, compressed", movie(background, {.compressed = true}), kNoError, true},
      {"no End tag, FileLength too large", movie(background, {.fileLength = 5000}), kNoError, true, 1},
      {"End tag, FileLength too large", movie(SwfWriter(background).endTag(), {.fileLength = 5000}), kNoError, true},
      {"no tags at all", movie(SwfWriter()), kNoError, false},
      {"bytes after End are ignored",
       movie(SwfWriter().endTag().tag(kTagSetBackgroundColor, rgb(kRed)).u8(0xFF)), kNoError, false},
      // Anything cut off in the middle is a broken movie.
      {"tag cut off", cut(plain, 1), kErrorBadFormat, false},
      {"record header cut off", withTail({0x40}), kErrorBadFormat, true},
      {"long length cut off", withTail({0x7F, 0x02, 0x10, 0x00}), kErrorBadFormat, true},
      {"negative long length", withTail({0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 0, 0}), kErrorBadFormat, true},
      {"tag past FileLength", movie(background, {.fileLength = static_cast<int64_t>(plain.size()) - 10}),
       kErrorBadFormat, false},
      {"movie header cut off", Bytes(plain.begin(), plain.begin() + 10), kErrorBadFormat, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Import import(c.file);
    // run() succeeds exactly when the case expects no error.
    EXPECT_EQ(import.run(), c.error == kNoError);
    EXPECT_EQ(import.error(), c.error);
    EXPECT_EQ(import.document.hasBackgroundColor, c.background);
    EXPECT_EQ(import.document.warnings.count(), c.warnings);
  }
}

TEST(SwfConverter, EveryTagIsReadWithinItsOwnBytes) {
  SwfWriter tags;
  // Unknown codes, a body longer than its reader needs, and an empty long-form tag. Each is
  // bounded by its own length, so the colour's 2 extra bytes are skipped instead of being read as
  // the next header.
  tags.tag(0x3FF, Bytes(5))                                              // unlisted code
      .tag(16, Bytes{0xFF, 0xFF, 0xFF, 0xFF})                            // unlisted
      .tag(0x200, Bytes())                                               // unlisted, empty
      .tag(kTagSetBackgroundColor, SwfWriter().rgb(kRed).u16(0xFFFF))    // read in part
      .tag(kTagSetBackgroundColor, Bytes(), true)                        // long form, empty...
      ;
  // ...reads nothing of the next tag: it fails alone.
  Import short_(movie(tags));
  EXPECT_FALSE(short_.run());
  EXPECT_EQ(short_.error(), kErrorBadFormat);
  // The tag read in part still set red before the empty one failed.
  EXPECT_EQ(short_.document.backgroundColor, kRed);

  SwfWriter good;
  // The same stream with a complete long-form tag and an End: the later green tag wins.
  good.tag(0x3FF, Bytes(5))
      .tag(16, Bytes{0xFF, 0xFF, 0xFF, 0xFF})
      .tag(0x200, Bytes())
      .tag(kTagSetBackgroundColor, SwfWriter().rgb(kRed).u16(0xFFFF))
      .tag(kTagSetBackgroundColor, rgb(kGreen), true)
      .endTag();
  Import import(movie(good));
  ASSERT_TRUE(import.run());
  EXPECT_EQ(import.document.backgroundColor, kGreen);
}

TEST(SwfConverter, SpritesAreNumberedInDefinitionOrder) {
  SwfWriter inner;
  inner.tag(kTagShowFrame, Bytes()).tag(kTagFrameLabel, label("inner")).tag(kTagShowFrame, Bytes()).endTag();
  SwfWriter tags;
  // Id 7 is defined twice; the second definition still takes a library number.
  tags.tag(kTagDefineSprite, sprite(300, inner))
      .tag(kTagDefineSprite, sprite(7, SwfWriter().endTag()))
      .tag(kTagDefineSprite, sprite(7))  // a second definition of 7 takes a number but not the id
      .tag(kTagExportAssets, names({{7, "seven"}}))
      .endTag();
  Import import(movie(tags));
  ASSERT_TRUE(import.run());

  // 300 became 1 and 7 became 2; the repeated 7 took number 3 but did not take the id. Id 8 was
  // never defined, and the next free number is 4.
  EXPECT_EQ(import.converter.lookupCharacter(300), 1);
  EXPECT_EQ(import.converter.lookupCharacter(7), 2);
  EXPECT_EQ(import.converter.lookupCharacter(8), kNoSymbol);
  EXPECT_EQ(import.converter.nextLibraryNumber(), 4);
  ASSERT_EQ(import.document.library.size(), 3u);
  for (LibraryNumber n : {1, 2, 3}) {
    MovieClip* clip = import.clip(n);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->kind(), SymbolKind::MovieClip);
    EXPECT_EQ(clip->name, String::format(u"Symbol %05d", n));
    ASSERT_NE(clip->timeline(), nullptr);
  }
  // ExportAssets finds the first definition of id 7, so only symbol 2 gets the name.
  EXPECT_EQ(import.clip(2)->linkageIdentifier, u"seven");
  EXPECT_TRUE(import.clip(3)->linkageIdentifier.empty());

  // The sprite's frames and label are its own.
  const Timeline& timeline = *import.clip(1)->timeline();
  EXPECT_EQ(timeline.endFrame(), 2u);
  ASSERT_NE(timeline.findLayer(u"Label Layer 1"), nullptr);
  EXPECT_EQ(timeline.findLayer(u"Label Layer 1")->clipAt(1)->label, u"inner");
  // The sprite's ShowFrame and label stay on its own timeline. The main timeline shows no frame,
  // so the scene has no layers.
  EXPECT_EQ(import.scene().layerCount(), 0u);
  EXPECT_EQ(import.clip(2)->timeline()->layerCount(), 0u);
}

struct SpriteCase {
  const char* name;
  Bytes file;
  ErrorCode error;
  size_t symbols;
};

TEST(SwfConverter, SpriteBoundaries) {
  const SwfWriter inner = std::move(SwfWriter().tag(kTagShowFrame, Bytes()));
  const SwfWriter after = std::move(SwfWriter().tag(kTagSetBackgroundColor, rgb(kRed)));
  // A SetBackgroundColor tag always follows the sprite, to show whether reading went on past it.
  auto file = [&](const SwfWriter& spriteBody, test::MovieHeader header = {}) {
    return movie(SwfWriter().tag(kTagDefineSprite, spriteBody).bytes(after.data()), header);
  };
  // The overrun case is a ShowFrame header claiming 4 body bytes the sprite does not hold. The
  // negative case is a long length with its sign bit set. The cut-off case has the id and one byte
  // of the frame count. A sprite whose header was read stays in the library even when its tags
  // fail.
  const SpriteCase cases[] = {
      {"no End tag", file(sprite(1, inner)), kNoError, 1},
      {"bytes after End are skipped", file(sprite(1, SwfWriter(inner).endTag().u8(1).u8(2).u8(3))), kNoError, 1},
      {"nested sprite", file(sprite(1, SwfWriter().tag(kTagDefineSprite, sprite(2, inner)).endTag())), kNoError, 2},
      {"inner tag overruns the sprite", file(sprite(1, SwfWriter().u16(kTagShowFrame << 6 | 4))), kErrorBadFormat, 1},
      {"negative length inside", file(sprite(1, SwfWriter().u16(0xFFFF).u32(0xFFFFFFF0))), kErrorBadFormat, 1},
      {"sprite header cut off", file(SwfWriter().u16(1).u8(0)), kErrorBadFormat, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Import import(c.file);
    EXPECT_EQ(import.run(), c.error == kNoError);
    EXPECT_EQ(import.error(), c.error);
    EXPECT_EQ(import.document.library.size(), c.symbols);
    // Only a sprite that closed cleanly lets the tag after it be read.
    EXPECT_EQ(import.document.hasBackgroundColor, c.error == kNoError);
  }
}

// Sprites nested `depth` deep, each holding the next and an End tag; with
// `complete` false the End tags are missing and the data ends inside.
Bytes nestedSprites(uint32_t depth, bool complete) {
  // Sizes are worked out from the inside out. The innermost body is 4 bytes of id and frame count
  // plus a 2-byte End. Each outer body adds its own 4, the inner sprite's 6-byte long header, the
  // inner body and its own End. For depth 2: body[1] = 6 and body[0] = 4 + 6 + 6 + 2 = 18.
  std::vector<uint32_t> body(depth);
  body[depth - 1] = 4 + 2;
  // k-- > 0 runs k from depth - 2 down to 0, and runs no steps when depth is 1.
  for (uint32_t k = depth - 1; k-- > 0;) body[k] = 4 + 6 + body[k + 1] + 2;
  SwfWriter tags;
  // Every header is written first and every End tag after, so each sprite holds the ones after it.
  // The 0x3F length field selects the 4-byte long length.
  for (uint32_t k = 0; k < depth; ++k)
    tags.u16(kTagDefineSprite << 6 | 0x3F).u32(body[k]).u16(static_cast<uint16_t>(k + 1)).u16(1);
  if (complete)
    for (uint32_t k = 0; k < depth; ++k) tags.endTag();
  // A FileLength far past the data makes the incomplete movie one that was cut short.
  return movie(tags, {.fileLength = complete ? -1 : 0x7FFFFFFF});
}

TEST(SwfConverter, DeeplyNestedSpritesUseNoCallDepth) {
  constexpr uint32_t kDepth = 60000;  // far deeper than a call stack would take
  Client client;
  Import import(nestedSprites(kDepth, true), &client);
  ASSERT_TRUE(import.run());
  EXPECT_EQ(import.document.library.size(), kDepth);
  // The innermost sprite is defined last, so its id 60000 gets library number 60000.
  EXPECT_EQ(import.converter.lookupCharacter(kDepth), kDepth);
  EXPECT_EQ(import.clip(kDepth)->name, u"Symbol 60000");
  // Tags inside a sprite make no progress report.
  EXPECT_EQ(client.reports.size(), 2u);  // the outermost sprite, then the end

  // Cut off inside the innermost sprite: every sprite is kept.
  Import broken(nestedSprites(kDepth, false));
  EXPECT_TRUE(broken.run());
  EXPECT_EQ(broken.document.library.size(), kDepth);
  EXPECT_EQ(broken.document.warnings.count(), 1u);
}

// A square DefineShape of `id`.
SwfWriter square(uint16_t id) {
  SwfWriter body;
  // A 200-twip square: one solid red fill style, no line styles, 1 fill-index bit and 0 line-index
  // bits for the edge records.
  body.u16(id).rect({0, 200, 0, 200}).u8(1).u8(0x00).rgb(kRed).u8(0).bits(1, 4).bits(0, 4);
  body.styleChange({.moveTo = Point{0, 0}, .fill0 = 1}, 1, 0).straightEdge(200, 0).straightEdge(0, 200);
  body.straightEdge(-200, 0).straightEdge(0, -200).endShape();
  return body;
}

SwfWriter placeAndShow(uint16_t id, uint16_t depth) {
  SwfWriter tags;
  // Flag 0x02 alone places a character at the depth; the ShowFrame then ends the frame.
  tags.tag(kTagPlaceObject2, SwfWriter().u8(0x02).u16(depth).u16(id)).tag(kTagShowFrame, Bytes());
  return tags;
}

// Bytes that do not compress.
Bytes noise(size_t size) {
  Bytes out(size);
  uint32_t x = 12345;
  // Each byte is the top byte of the next step of a linear congruential sequence, so the output
  // has no runs a compressor could use.
  for (uint8_t& b : out) b = static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 24);
  return out;
}

struct CutCase {
  const char* name;
  SwfWriter before;  // complete tags
  SwfWriter cut;     // the tag the data ends in; its last 5 bytes are missing
  size_t symbols;     // the cut tag's own is dropped
  std::string where;  // in the warning, before the tag's offset
  std::string after;  // in the warning, after it
};

TEST(SwfConverter, CutOffMoviesKeepWhatCameBefore) {
  SwfWriter shown;
  shown.tag(kTagDefineShape, square(1)).bytes(placeAndShow(1, 1).data());
  SwfWriter spriteStart;  // a sprite whose tags run past the end of the data
  // A long-form DefineSprite claiming 400 bytes, with id 7 and 2 frames. Its two shown frames are
  // followed by the cut tag, so the data ends inside the sprite.
  spriteStart.bytes(shown.data()).u16(kTagDefineSprite << 6 | 0x3F).u32(400).u16(7).u16(2);
  spriteStart.bytes(placeAndShow(1, 1).data()).bytes(placeAndShow(1, 2).data());
  CutCase cases[] = {
      {"inside a definition", shown, std::move(SwfWriter().tag(kTagDefineShape, square(2))), 1,
       "a DefineShape tag at byte ", "; what came before was converted"},
      {"inside a sprite", spriteStart, std::move(SwfWriter().tag(kTagDefineShape, square(3))), 2,
       "a DefineShape tag at byte ", " in sprite Symbol 00002;"},
      {"inside a tag header", shown, std::move(SwfWriter().u16(kTagDefineShape << 6 | 0x3F).u32(0)), 1,
       "the header of a tag at byte ", ";"},
  };
  for (auto& c : cases) {
    // A movie holding only the earlier tags is as long as the offset where the cut tag starts.
    // Offsets therefore count from the start of the file.
    const uint32_t tagAt = static_cast<uint32_t>(movie(c.before).size());
    // Where the data ends: 5 bytes short of the cut tag's end.
    const uint32_t end = tagAt + static_cast<uint32_t>(c.cut.size()) - 5;
    // FileLength lies 1000 bytes past the data, so the importer sees a movie cut short rather than
    // one that ended.
    const uint32_t fileLength = end + 1000;  // the whole movie went on
    // Each case runs uncompressed, zlib-compressed (CWS) and LZMA-compressed (ZWS); the LZMA case
    // uses version 13.
    for (const test::MovieHeader& header : {test::MovieHeader{}, test::MovieHeader{.compressed = true},
                                            test::MovieHeader{.version = 13, .lzma = true}}) {
      SCOPED_TRACE(std::string(c.name) + (header.lzma ? ", ZWS" : header.compressed ? ", CWS" : ""));
      // The bytes before the cut, under the whole movie's FileLength (for
      // a compressed movie, packed alone).
      Bytes kept = c.cut.data();
      kept.resize(kept.size() - 5);
      test::MovieHeader cutHeader = header;
      cutHeader.fileLength = fileLength;
      Import import(movie(SwfWriter(c.before).bytes(kept), cutHeader));
      ASSERT_TRUE(import.run()) << std::hex << import.error();
      // The shape before the cut, plus the sprite in the sprite case. The tag the data ends in
      // adds nothing.
      EXPECT_EQ(import.document.library.size(), c.symbols);
      EXPECT_NE(import.document.findSymbol(1), nullptr);
      EXPECT_EQ(import.scene().endFrame(), 1u);
      ASSERT_EQ(import.document.warnings.texts().size(), 1u);
      const std::string warning = import.document.warnings.texts()[0].toUtf8();
      // rfind(..., 0) == 0 is a prefix test.
      EXPECT_EQ(warning.rfind("the file is cut off: its data ends at byte ", 0), 0u) << warning;
      EXPECT_NE(warning.find("ends at byte " + std::to_string(end) + " of " + std::to_string(fileLength) +
                             ", inside " + c.where + std::to_string(tagAt) + c.after),
                std::string::npos)
          << warning;
      // A sprite keeps the frames it showed before the cut.
      if (MovieClip* clip = import.clip(2)) {
        EXPECT_EQ(clip->timeline()->endFrame(), 2u);
      }
    }
  }

  // A last tag longer than what is left of the movie by its FileLength.
  const uint32_t tagAt = static_cast<uint32_t>(movie(shown).size());
  // The last tag claims 5000 bytes but only 20 follow, and the header's FileLength matches the
  // data. The import succeeds with the "runs past it" warning instead of the cut-off one.
  const Bytes pastEnd = movie(SwfWriter(shown).u16(kTagDefineShape << 6 | 0x3F).u32(5000).bytes(Bytes(20, 1)));
  Import import(pastEnd);
  ASSERT_TRUE(import.run()) << std::hex << import.error();
  EXPECT_EQ(import.document.library.size(), 1u);
  EXPECT_EQ(import.document.warnings.texts().at(0).toUtf8(),
            "the movie ends at byte " + std::to_string(pastEnd.size()) + ", inside a DefineShape tag at byte " +
                std::to_string(tagAt) + ", which runs past it; what came before was converted");
}

TEST(SwfConverter, CutOffCompressedData) {
  // The compressed data itself stops in the middle: what was decoded before
  // the cut is kept.
  SwfWriter tags;
  tags.tag(kTagDefineShape, square(1)).bytes(placeAndShow(1, 1).data());
  // 40000 bytes that do not compress keep the packed stream long, so halving the file cuts inside
  // the binary data tag.
  tags.tag(kTagDefineBinaryData, SwfWriter().u16(2).u32(0).bytes(noise(40000))).bytes(placeAndShow(1, 2).data());
  for (const test::MovieHeader& header : {test::MovieHeader{.compressed = true}, test::MovieHeader{.version = 13, .lzma = true}}) {
    SCOPED_TRACE(header.lzma ? "ZWS" : "CWS");
    Bytes file = movie(tags, header);
    file.resize(file.size() / 2);
    Import import(file);
    ASSERT_TRUE(import.run()) << std::hex << import.error();
    // Only the shape survives; the binary data tag the cut falls in is dropped.
    EXPECT_EQ(import.document.library.size(), 1u);
    EXPECT_EQ(import.scene().endFrame(), 1u);
    ASSERT_EQ(import.document.warnings.texts().size(), 1u);
    EXPECT_NE(import.document.warnings.texts()[0].toUtf8().find("inside a DefineBinaryData tag at byte "),
              std::string::npos);
  }
}

TEST(SwfConverter, CutOffMovieWithNothingUsableFails) {
  // Settings, then the data ends inside the first definition: no frame, no
  // symbol.
  SwfWriter tags;
  tags.tag(kTagSetBackgroundColor, rgb(kRed)).tag(kTagDefineShape, square(1));
  Bytes kept = tags.data();
  // Dropping 4 bytes ends the data inside the square's body.
  kept.resize(kept.size() - 4);
  for (bool compressed : {false, true}) {
    Import import(movie(SwfWriter().bytes(kept), {.compressed = compressed, .fileLength = 1000}));
    // The background colour alone is not enough to keep. With no frame and no symbol before the
    // cut, the movie fails even with a FileLength that marks it as cut off.
    EXPECT_FALSE(import.run());
    EXPECT_EQ(import.error(), kErrorBadFormat);
  }
  // Damaged compressed data is no cut: the movie fails, although a frame
  // came before the damage.
  SwfWriter shown;
  shown.tag(kTagDefineShape, square(1)).bytes(placeAndShow(1, 1).data());
  shown.tag(kTagDefineBinaryData, SwfWriter().u16(2).u32(0).bytes(noise(20000)));
  Bytes damaged = movie(shown, {.compressed = true});
  // Flipping a bit in the middle of the packed stream makes a decode error, not an early end of
  // data.
  damaged[damaged.size() / 2] ^= 0x10;
  Import import(damaged);
  EXPECT_FALSE(import.run());
  EXPECT_EQ(import.error(), kErrorBadFormat);
}

TEST(SwfConverter, AMillionTinyTags) {
  SwfWriter tags;
  // 500000 frames and 1000000 tags in all.
  for (int i = 0; i < 500000; ++i) tags.tag(kTagShowFrame, Bytes()).tag(0x3FF, Bytes());
  Client client;
  Import import(movie(tags), &client);
  ASSERT_TRUE(import.run());
  // One report per tag plus the final one.
  EXPECT_EQ(client.reports.size(), 1000001u);
  // Frame numbers are 16-bit: the frames past the last one fold into it.
  const Layer* layer = import.scene().firstLayer();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->name, u"Layer 1");
  // 500000 ShowFrames, but the layer ends at frame 0xFFFF.
  EXPECT_EQ(layer->endFrame(), 0xFFFFu);
  EXPECT_EQ(import.scene().layerCount(), 1u);
}

TEST(SwfConverter, CancelStopsAfterTheCurrentTag) {
  SwfWriter tags;
  tags.tag(kTagSetBackgroundColor, rgb(kRed))
      .tag(kTagDefineSprite, sprite(1, SwfWriter().tag(kTagShowFrame, Bytes()).tag(kTagShowFrame, Bytes())))
      .tag(kTagSetBackgroundColor, rgb(kGreen))
      .endTag();
  Client client;
  // The first report follows the background tag and the second the sprite. Returning false there
  // stops before the green tag is read.
  client.cancelAt = 2;  // after the sprite; its own tags report nothing
  Import import(movie(tags), &client);
  EXPECT_FALSE(import.run());
  EXPECT_EQ(import.error(), kErrorCancelled);
  EXPECT_EQ(client.reports.size(), 2u);
  // Work done before the cancel stays in the document.
  EXPECT_EQ(import.document.backgroundColor, kRed);
  EXPECT_EQ(import.document.scenes.size(), 1u);
}

struct AttributesCase {
  uint8_t flags;  // the first byte of FileAttributes
  RenderMode renderMode;
  uint8_t actionScript;
  bool network;
};

TEST(SwfConverter, MovieSettings) {
  const AttributesCase cases[] = {
      {0x00, RenderMode::Auto, 2, false},
      {0x60, RenderMode::Direct, 2, false},  // direct blit wins over GPU
      {0x20, RenderMode::Gpu, 2, false},
      {0x18, RenderMode::Auto, 3, false},  // metadata flag, ActionScript 3
      {0x81, RenderMode::Auto, 2, true},   // reserved bit, network
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    // A FileAttributes body is 4 bytes; only its first byte carries these flags.
    Import import(movie(SwfWriter().tag(kTagFileAttributes, Bytes{c.flags, 0, 0, 0})));
    ASSERT_TRUE(import.run());
    EXPECT_EQ(import.document.renderMode, c.renderMode);
    EXPECT_EQ(import.document.actionScriptVersion, c.actionScript);
    EXPECT_EQ(import.document.networkAccess, c.network);
  }

  for (uint16_t code : {kTagEnableDebugger, kTagEnableDebugger2}) {
    // debuggingPermitted is cleared before run, so the tag is what sets it again.
    Import import(movie(SwfWriter().tag(code, SwfWriter().u16(0).string("$1$digest"))));
    import.document.debuggingPermitted = false;
    ASSERT_TRUE(import.run());
    EXPECT_TRUE(import.document.debuggingPermitted);
  }

  // A zero byte and a byte above 0x7F show that the body is not read as text.
  const Bytes xmp = {'<', 'x', '/', '>', 0, 0xC3};
  Import withMetadata(movie(SwfWriter().tag(kTagMetadata, xmp).tag(kTagMetadata, Bytes())));
  ASSERT_TRUE(withMetadata.run());
  EXPECT_EQ(withMetadata.document.metadata, xmp);  // raw bytes; an empty tag changes nothing

  // A length the data cannot back fails without claiming that much memory
  // (and without reading it: it runs past what an import reads).
  Import huge(movie(SwfWriter().u16(kTagMetadata << 6 | 0x3F).u32(0x7FFFFFF0).bytes(xmp), {.fileLength = 0xFFFFFFFF}));
  // A length of 0x7FFFFFF0 is beyond what the import takes, even under a FileLength of 0xFFFFFFFF,
  // so it fails with the limit error.
  EXPECT_FALSE(huge.run());
  EXPECT_EQ(huge.error(), kErrorOutOfLimit);
  EXPECT_TRUE(huge.document.metadata.empty());
  // A length that passes the limit check fails only when its data runs out. Nothing was converted
  // before it, so the error is a format error.
  Import backed(movie(SwfWriter().u16(kTagMetadata << 6 | 0x3F).u32(0x30000000).bytes(xmp), {.fileLength = 0x7FFFFFFF}));
  EXPECT_FALSE(backed.run());
  EXPECT_EQ(backed.error(), kErrorBadFormat);
}

TEST(SwfConverter, LinkageAndBinaryData) {
  SwfWriter tags;
  // ExportAssets and SymbolClass entries for undefined ids (99, 77) are ignored. SymbolClass id 0
  // names the document class. Of the three scaling grids, only the one for the sprite applies.
  tags.tag(kTagDefineSprite, sprite(10))
      .tag(kTagDefineBinaryData, SwfWriter().u16(20).u32(0).bytes({9, 8, 7}))
      .tag(kTagDefineBinaryData, SwfWriter().u16(21).u32(0))
      .tag(kTagExportAssets, names({{10, "clip"}, {99, "missing"}, {20, "data"}}))
      .tag(kTagExportAssets, names({}))
      .tag(kTagSymbolClass, names({{0, "Main"}, {10, "pkg.Clip"}, {77, "Nope"}}))
      .tag(kTagDefineScalingGrid, SwfWriter().u16(10).rect({20, 200, 40, 400}))
      .tag(kTagDefineScalingGrid, SwfWriter().u16(20).rect({1, 2, 3, 4}))  // not a clip
      .tag(kTagDefineScalingGrid, SwfWriter().u16(55).rect({1, 2, 3, 4}))  // undefined
      .endTag();
  Import import(movie(tags));
  ASSERT_TRUE(import.run());
  const Document& doc = import.document;
  EXPECT_EQ(doc.documentClass, u"Main");

  MovieClip* clip = import.clip(1);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->linkageIdentifier, u"clip");
  EXPECT_EQ(clip->linkageClassName, u"pkg.Clip");
  EXPECT_EQ(clip->scaleGrid, (Rect{20, 200, 40, 400}));

  auto* data = dynamic_cast<BinaryData*>(doc.findSymbol(2));
  ASSERT_NE(data, nullptr);
  // A binary data symbol gets no generated "Symbol" name, unlike a clip.
  EXPECT_TRUE(data->name.empty());
  EXPECT_EQ(data->data, (std::vector<uint8_t>{9, 8, 7}));
  EXPECT_EQ(data->linkageIdentifier, u"data");
  EXPECT_TRUE(data->linkageExportForAS);
  EXPECT_TRUE(data->linkageExportInFirstFrame);
  auto* empty = dynamic_cast<BinaryData*>(doc.findSymbol(3));
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->data.empty());
  // The sprite and the two binary data tags; the ignored entries made no symbols.
  EXPECT_EQ(doc.library.size(), 3u);
}

TEST(SwfConverter, FrameLabelsGoToLabelLayers) {
  SwfWriter tags;
  // Two labels in one frame need two layers. The later label goes to a new layer, padded by a
  // blank clip up to its frame.
  tags.tag(kTagFrameLabel, label("start"))
      .tag(kTagShowFrame, Bytes())
      .tag(kTagShowFrame, Bytes())
      .tag(kTagFrameLabel, SwfWriter().string("a").u8(0))  // any trailing byte makes an anchor
      .tag(kTagFrameLabel, SwfWriter().string("b").u8(1))
      .tag(kTagShowFrame, Bytes())
      .endTag();
  Import import(movie(tags));
  ASSERT_TRUE(import.run());
  const Scene& scene = import.scene();
  EXPECT_EQ(scene.layerCount(), 2u);
  EXPECT_EQ(scene.endFrame(), 3u);
  // The layer made last is on top.
  const Layer* second = scene.firstLayer();
  const Layer* first = second->nextSibling();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(second->name, u"Label Layer 2");
  EXPECT_EQ(first->name, u"Label Layer 1");

  ASSERT_EQ(first->clipCount(), 3u);
  EXPECT_EQ(first->clipAt(0)->label, u"start");
  // A plain label has kind 0; an anchor has kAnchorLabel.
  EXPECT_EQ(first->clipAt(0)->labelKind, 0u);
  EXPECT_TRUE(first->clipAt(1)->isBlank());
  // A blank clip fills frame 1, between the two labels on the first layer.
  EXPECT_EQ(first->clipAt(1)->start, 1);
  EXPECT_EQ(first->clipAt(2)->label, u"a");
  EXPECT_EQ(first->clipAt(2)->labelKind, FrameClip::kAnchorLabel);
  ASSERT_EQ(second->clipCount(), 2u);
  // The second layer starts with a blank clip covering frames 0 and 1.
  EXPECT_EQ(second->clipAt(0)->duration, 2);
  EXPECT_EQ(second->clipAt(1)->label, u"b");
  EXPECT_EQ(second->clipAt(1)->start, 2);

  // Frames with nothing in them: one blank layer spanning them. A label
  // after the last ShowFrame adds a frame.
  Import blank(movie(SwfWriter().tag(kTagShowFrame, Bytes()).tag(kTagShowFrame, Bytes()).tag(kTagShowFrame, Bytes())));
  // Three ShowFrames with nothing in them.
  ASSERT_TRUE(blank.run());
  ASSERT_EQ(blank.scene().layerCount(), 1u);
  EXPECT_EQ(blank.scene().firstLayer()->name, u"Layer 1");
  ASSERT_EQ(blank.scene().firstLayer()->clipCount(), 1u);
  EXPECT_EQ(blank.scene().firstLayer()->clipAt(0)->duration, 3);

  Import late(movie(SwfWriter().tag(kTagShowFrame, Bytes()).tag(kTagFrameLabel, label("end"))));
  ASSERT_TRUE(late.run());
  // The trailing label adds a frame after the one shown.
  EXPECT_EQ(late.scene().endFrame(), 2u);

  Import unterminated(movie(SwfWriter().tag(kTagFrameLabel, Bytes{'a', 'b'}).tag(kTagShowFrame, Bytes())));
  // A label with no terminator is a format error.
  EXPECT_FALSE(unterminated.run());
  EXPECT_EQ(unterminated.error(), kErrorBadFormat);
}

TEST(SwfConverter, UnusedPackagesClipsAreDropped) {
  SwfWriter tags;
  for (uint16_t id = 1; id <= 4; ++id) tags.tag(kTagDefineSprite, sprite(id));
  // The names test the prefix "__Packages": both of the first two names are dropped, but the name
  // without the underscores and the lower-case name are kept.
  tags.tag(kTagExportAssets, names({{1, "__Packages.a.B"}, {2, "__PackagesX"}, {3, "Packages.c"}, {4, "__packages.d"}}));

  for (bool actionScript3 : {false, true}) {
    SCOPED_TRACE(actionScript3);
    SwfWriter file;
    // Flag 0x08 marks ActionScript 3, and no clip is dropped then.
    if (actionScript3) file.tag(kTagFileAttributes, Bytes{0x08, 0, 0, 0});
    file.bytes(tags.data());
    Import import(movie(file));
    // A clip of the tree that something uses stays.
    auto used = std::make_unique<MovieClip>(SymbolKind::MovieClip, u"used");
    used->linkageIdentifier = u"__Packages.used";
    used->useCount = 1;
    import.document.addSymbol(60000, std::move(used));
    ASSERT_TRUE(import.run());

    std::vector<LibraryNumber> left;
    for (const auto& [number, symbol] : import.document.library) left.push_back(number);
    if (actionScript3)
      EXPECT_EQ(left, (std::vector<LibraryNumber>{1, 2, 3, 4, 60000}));
    else
      EXPECT_EQ(left, (std::vector<LibraryNumber>{3, 4, 60000}));
  }
}

TEST(SwfConverter, LibraryNumbersRunOut) {
  // Numbers stop below 0xFFFF, which stands for "undefined".
  SwfWriter tags;
  // Every tag uses id 1, yet each takes a new library number, so 0xFFFE tags fill the numbers from
  // 1 to 0xFFFE.
  for (uint32_t i = 0; i < 0xFFFE; ++i) tags.tag(kTagDefineBinaryData, SwfWriter().u16(1).u32(0));
  Import full(movie(tags));
  ASSERT_TRUE(full.run());
  EXPECT_EQ(full.document.library.size(), 0xFFFEu);

  // One tag more has no number left and fails the movie; kNoSymbol never names a symbol.
  tags.tag(kTagDefineBinaryData, SwfWriter().u16(1).u32(0));
  Import over(movie(tags));
  EXPECT_FALSE(over.run());
  EXPECT_EQ(over.error(), kErrorBadFormat);
  EXPECT_EQ(over.document.findSymbol(kNoSymbol), nullptr);
}

}  // namespace
}  // namespace orvex
