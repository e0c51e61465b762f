// The sound and video tags through whole imports of built movies: sounds
// in the library, event sounds and the stream sound cut into runs on the
// timeline, videos with their frames.
#include <gtest/gtest.h>

#include "model/sound.h"
#include "model/video.h"
#include "swf/tag_codes.h"
#include "tests/support/sound_fixtures.h"
#include "tests/swf/import_helpers.h"

namespace orvex {
namespace {

using test::Bytes;
using test::Import;
using test::SwfWriter;
using Spans = std::vector<std::pair<int, int>>;

struct Movie {
  Movie& tag(uint16_t code, const SwfWriter& body) {
    tags.tag(code, body);
    return *this;
  }
  Movie& show(int frames = 1) {
    for (int i = 0; i < frames; ++i) tags.tag(kTagShowFrame, Bytes());
    return *this;
  }
  // SoundStreamHead2 with the format byte and sample count (and, for MP3,
  // LatencySeek).
  Movie& streamHead(uint8_t formatByte, uint16_t samplesPerBlock = 0, int16_t latencySeek = 0) {
    SwfWriter body;
    body.u8(formatByte & 0x0F).u8(formatByte).u16(samplesPerBlock);
    if (formatByte >> 4 == 2) body.s16(latencySeek);
    return tag(kTagSoundStreamHead2, body);
  }
  Movie& block(const Bytes& data) { return tag(kTagSoundStreamBlock, SwfWriter().bytes(data)); }
  SwfWriter tags;
};

struct Imported : Import {
  explicit Imported(const Movie& movie, uint16_t frameRate = 24 << 8)
      : Import(test::buildMovie({.frameRate = frameRate}, SwfWriter(movie.tags).endTag())) {}
  const Sound* sound(LibraryNumber number) const { return dynamic_cast<const Sound*>(document.findSymbol(number)); }
  std::vector<std::string> warnings() const {
    std::vector<std::string> out;
    for (const String& text : document.warnings.texts()) out.push_back(text.toUtf8());
    return out;
  }
};

SwfWriter defineSound(uint16_t id, uint8_t formatByte, uint32_t sampleCount, const Bytes& data, int seekSamples = -1) {
  SwfWriter body;
  body.u16(id).u8(formatByte).u32(sampleCount);
  if (seekSamples >= 0) body.s16(static_cast<int16_t>(seekSamples));
  return std::move(body.bytes(data));
}

TEST(SoundTags, DefineSoundIsTrimmedToItsLength) {
  // SoundSampleCount cuts what decodes beyond it; MP3 SeekSamples cuts
  // the front.
  const Bytes mp3 = test::encodeMp3(test::tone(5000, 2, 44100), 2, 44100);
  Movie movie;
  movie.tag(kTagDefineSound, defineSound(1, 0x00, 600, Bytes(1000, 0x80)));
  movie.tag(kTagDefineSound, defineSound(2, 0x2F, 100000, mp3, 0));
  movie.tag(kTagDefineSound, defineSound(3, 0x2F, 4000, mp3, 576));
  Imported import(movie);
  ASSERT_TRUE(import.run());
  EXPECT_EQ(import.sound(1)->sampleCount(), 600u);
  EXPECT_EQ(import.sound(1)->name.toUtf8(), "Symbol 00001");
  const std::vector<int16_t> whole = test::samples16(*import.sound(2));
  const std::vector<int16_t> cut = test::samples16(*import.sound(3));
  ASSERT_EQ(cut.size(), 8000u);
  EXPECT_TRUE(std::equal(cut.begin(), cut.end(), whole.begin() + 1152));
  EXPECT_TRUE(import.warnings().empty());
}

TEST(SoundTags, UndecodableSoundsAreKeptWithAWarning) {
  Movie movie;
  movie.tag(kTagDefineSound, defineSound(7, 0xD2, 100, Bytes(40, 1)));
  movie.tag(kTagDefineSound, defineSound(8, 0x2E, 100, Bytes(400, 0x33), 0));
  movie.tag(kTagDefineSound, defineSound(9, 0x3E, 8, Bytes(16, 0)));
  Imported import(movie);
  ASSERT_TRUE(import.run()) << std::hex << import.error();
  ASSERT_NE(import.sound(1), nullptr);
  ASSERT_NE(import.sound(2), nullptr);
  EXPECT_EQ(import.sound(1)->sampleCount(), 0u);
  EXPECT_EQ(import.sound(3)->sampleCount(), 8u);
  EXPECT_EQ(import.warnings(),
            (std::vector<std::string>{"sound \"Symbol 00001\" (character 7): the sound format 13 is not known",
                                      "sound \"Symbol 00002\" (character 8): no MP3 frame was found in the data"}));
}

TEST(SoundTags, EventSounds) {
  Movie movie;
  movie.tag(kTagDefineSound, defineSound(5, 0x02, 1, Bytes(2)));
  movie.show();
  // Sync stop, in and out points, loops and a two-point envelope.
  movie.tag(kTagStartSound, SwfWriter().u16(5).u8(0x2F).u32(10).u32(2000).u16(3).u8(2).u32(0).u16(100).u16(200).u32(
                                44100).u16(300).u16(400));
  movie.tag(kTagStartSound, SwfWriter().u16(6).u8(0x10));  // never defined
  movie.show();
  movie.tag(kTagStartSound2, SwfWriter().string("pkg.Snd").u8(0));
  movie.show();
  Imported import(movie);
  ASSERT_TRUE(import.run());
  EXPECT_EQ(import.document.findSymbol(1)->useCount, 1u);
  const Layer& first = *import.scene().findLayer(u"Event Sound Layer 1");
  ASSERT_EQ(test::spans(first), (Spans{{0, 1}, {1, 1}, {2, 1}}));
  const FrameClip& played = *first.clipAt(1);
  EXPECT_EQ(played.sound, 1);
  EXPECT_EQ(played.soundInfo->sync, SoundSync::Stop);
  EXPECT_EQ(played.soundInfo->inPoint, 10u);
  EXPECT_EQ(played.soundInfo->outPoint, 2000u);
  EXPECT_EQ(played.soundInfo->loopCount, 3);
  EXPECT_EQ(played.soundInfo->envelope,
            (std::vector<EnvelopePoint>{{0, 100, 200}, {44100, 300, 400}}));
  EXPECT_EQ(import.scene().findLayer(u"Event Sound Layer 2")->clipAt(1)->sound, kNoSymbol);
  EXPECT_EQ(first.clipAt(2)->sound, 0);  // StartSound2 names a class, not a character
  EXPECT_EQ(first.clipAt(2)->soundInfo->sync, SoundSync::Event);

  // A SOUNDINFO cut short is a broken tag.
  Movie cut;
  cut.tag(kTagStartSound, SwfWriter().u16(5).u8(0x08).u8(3).u32(0));
  Imported broken(cut);
  EXPECT_FALSE(broken.run());
  EXPECT_EQ(broken.error(), kErrorBadFormat);
}

// The stream sound layer's clips and the sound of each.
struct StreamRuns {
  Spans spans;
  std::vector<uint32_t> sampleCounts;
};
StreamRuns streamRuns(const Imported& import) {
  StreamRuns out;
  const Layer* layer = import.scene().findLayer(u"Stream Sound Layer");
  if (!layer) return out;
  out.spans = test::spans(*layer);
  for (const auto& clip : layer->clips()) {
    if (clip->sound == 0) continue;
    EXPECT_EQ(clip->soundInfo->sync, SoundSync::Stream);
    EXPECT_EQ(clip->soundInfo->loopCount, 1);
    out.sampleCounts.push_back(import.sound(clip->sound)->sampleCount());
  }
  return out;
}

TEST(SoundTags, StreamRunsOfUncompressedSound) {
  // Blocks in frames 0 to 2 and 5 to 6: two runs. The sound is shared out
  // by frames, each run against the blocks still to come.
  Movie movie;
  movie.streamHead(0x30);
  for (int frame = 0; frame < 7; ++frame) {
    if (frame < 3 || frame >= 5) movie.block(Bytes(100, static_cast<uint8_t>(frame)));
    movie.show();
  }
  Imported import(movie);
  ASSERT_TRUE(import.run());
  const StreamRuns runs = streamRuns(import);
  EXPECT_EQ(runs.spans, (Spans{{0, 3}, {3, 2}, {5, 2}}));
  EXPECT_EQ(runs.sampleCounts, (std::vector<uint32_t>{300, 200}));
  EXPECT_EQ(import.sound(2)->chunks().back().back(), 6);

  // A block before any head is dropped; a head without blocks makes no
  // layer.
  Movie none;
  none.block(Bytes(10)).show().streamHead(0x30).show();
  Imported empty(none);
  ASSERT_TRUE(empty.run());
  EXPECT_EQ(empty.scene().findLayer(u"Stream Sound Layer"), nullptr);
  EXPECT_EQ(empty.document.library.size(), 0u);
}

TEST(SoundTags, StreamRunsOfMp3FollowTheSampleCounts) {
  // One MPEG frame (1152 samples) per block: frames 0 to 2, then 6 to 9.
  // The block headers (SampleCount, SeekSamples) are not MP3 data.
  const auto frames = test::mp3Frames(test::encodeMp3(test::tone(1152 * 6, 1, 44100), 1, 44100));
  ASSERT_GE(frames.size(), 7u);
  Movie movie;
  movie.streamHead(0x2E, 1152, 0);
  for (int frame = 0, next = 0; frame < 10; ++frame) {
    if (frame < 3 || frame >= 6) movie.block(SwfWriter().u16(1152).s16(0).bytes(frames[next++]).data());
    movie.show();
  }
  Imported import(movie);
  ASSERT_TRUE(import.run());
  const StreamRuns runs = streamRuns(import);
  EXPECT_EQ(runs.spans, (Spans{{0, 3}, {3, 3}, {6, 4}}));
  EXPECT_EQ(runs.sampleCounts, (std::vector<uint32_t>{3 * 1152, 4 * 1152}));

  // LatencySeek comes off the front; too short blocks are dropped.
  Movie late;
  late.streamHead(0x2E, 1152, 100);
  late.block(Bytes{1, 2, 3}).show();
  for (size_t i = 0; i < 3; ++i) late.block(SwfWriter().u16(1152).s16(0).bytes(frames[i]).data()).show();
  Imported seek(late);
  ASSERT_TRUE(seek.run());
  EXPECT_EQ(streamRuns(seek).spans, (Spans{{0, 1}, {1, 3}}));
  EXPECT_EQ(streamRuns(seek).sampleCounts, (std::vector<uint32_t>{3 * 1152 - 100}));
}

TEST(SoundTags, AdpcmStreamBlocksDecodeOnTheirOwn) {
  // Each block is a whole ADPCMSOUNDDATA: code size, packet header, codes
  // and padding.
  auto block = [](int16_t start) {
    SwfWriter w;
    w.bits(2, 2).sbits(start, 16).bits(20, 6);
    for (int i = 0; i < 8; ++i) w.bits(0b0000, 4);
    return w.data();  // 56 bits: no padding
  };
  Movie movie;
  movie.streamHead(0x16);  // ADPCM 11 kHz mono
  movie.block(block(1000)).show().block(block(-3000)).show();
  Imported import(movie);
  ASSERT_TRUE(import.run());
  const std::vector<int16_t> samples = test::samples16(*import.sound(1));
  ASSERT_EQ(samples.size(), 18u);
  EXPECT_EQ(samples[0], 1000);
  EXPECT_EQ(samples[9], -3000);
  EXPECT_GT(samples[17], -3000);
}

TEST(SoundTags, SpeexStreamBlocksArePackets) {
  const std::vector<int16_t> pcm = test::tone(320 * 6, 1, 16000);
  Movie movie;
  movie.streamHead(0xB2);
  for (int i = 0; i < 3; ++i)
    movie.block(test::encodeSpeex(std::vector<int16_t>(pcm.begin() + i * 640, pcm.begin() + (i + 1) * 640), 2)).show();
  Imported import(movie);
  ASSERT_TRUE(import.run());
  EXPECT_EQ(import.sound(1)->sampleRate, 16000u);
  EXPECT_EQ(import.sound(1)->sampleCount(), pcm.size());
}

SwfWriter defineVideo(uint16_t id, uint8_t codec) {
  return std::move(SwfWriter().u16(id).u16(0).u16(160).u16(120).u8(0x07).u8(codec));
}
SwfWriter videoFrame(uint16_t id, uint16_t frame, uint8_t payload) {
  return std::move(SwfWriter().u16(id).u16(frame).u8(payload).u8(payload));
}

TEST(VideoTags, FramesInTimestampOrder) {
  Movie movie;
  movie.tag(kTagDefineVideoStream, defineVideo(4, 3));
  for (auto [frame, payload] : std::initializer_list<std::pair<uint16_t, uint8_t>>{{3, 30}, {1, 10}, {2, 20}, {2, 21}})
    movie.tag(kTagVideoFrame, videoFrame(4, frame, payload));
  // A movie frame rate of 0 counts as one frame a second.
  for (uint16_t frameRate : {uint16_t(24 << 8), uint16_t(0)}) {
    Imported import(movie, frameRate);
    ASSERT_TRUE(import.run());
    const auto* video = dynamic_cast<const Video*>(import.document.findSymbol(1));
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->width, 160);
    EXPECT_EQ(video->height, 120);
    EXPECT_EQ(video->deblocking, 3);
    EXPECT_TRUE(video->smoothing);
    EXPECT_EQ(video->codecID, 3);
    EXPECT_EQ(video->frameRate, frameRate ? 24.0 : 1.0);
    EXPECT_EQ(video->useCount, 4u);
    std::vector<std::pair<uint32_t, uint8_t>> frames;
    for (const auto& [timestamp, payload] : video->frames()) frames.emplace_back(timestamp, payload.at(0));
    // FrameNum * 1000 / frames a second, truncated; ties keep their order.
    const std::vector<std::pair<uint32_t, uint8_t>> expected =
        frameRate ? std::vector<std::pair<uint32_t, uint8_t>>{{41, 10}, {83, 20}, {83, 21}, {125, 30}}
                  : std::vector<std::pair<uint32_t, uint8_t>>{{1000, 10}, {2000, 20}, {2000, 21}, {3000, 30}};
    EXPECT_EQ(frames, expected);
  }

  // A frame of a stream that is not a video breaks the movie.
  Movie stray;
  stray.tag(kTagVideoFrame, videoFrame(9, 0, 1));
  Imported bad(stray);
  EXPECT_FALSE(bad.run());
  EXPECT_EQ(bad.error(), kErrorBadFormat);
}

TEST(SoundTags, TruncatedTagsBreakTheMovie) {
  const std::pair<uint16_t, SwfWriter> cases[] = {
      {kTagDefineSound, SwfWriter().u16(1).u8(0x3F)},
      {kTagDefineSound, SwfWriter().u16(1).u8(0x2F).u32(5)},  // no SeekSamples
      {kTagSoundStreamHead, SwfWriter().u8(0).u8(0x3F)},
      {kTagDefineVideoStream, SwfWriter().u16(1).u16(0).u16(4)},
  };
  for (const auto& [code, body] : cases) {
    SCOPED_TRACE(code);
    Movie movie;
    movie.tag(code, body);
    Imported import(movie);
    EXPECT_FALSE(import.run());
    EXPECT_EQ(import.document.library.size(), 0u);
  }
}

}  // namespace
}  // namespace orvex
