// The sound decoders on coded data stated in the test or made by the codec
// libraries' encoders.
#include "media/audio/sound_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "stream/block_input_stream.h"
#include "tests/support/sound_fixtures.h"
#include "tests/support/swf_builder.h"

namespace orvex {
namespace {

using test::Bytes;
using test::SwfWriter;

struct Decoded {
  std::unique_ptr<Sound> owned = std::make_unique<Sound>(u"sound");
  String problem;
  Sound& sound() const { return *owned; }
};

Decoded decode(const Bytes& data, uint8_t formatByte) {
  Decoded out;
  const SoundFormat format = soundFormat(formatByte);
  applySoundFormat(format, out.sound());
  BlockInputStream in;
  in.addBlock(data);
  out.problem = decodeSound(static_cast<uint32_t>(data.size()), in, format.coding, out.sound());
  return out;
}

std::vector<uint32_t> chunkCounts(const Sound& sound) {
  std::vector<uint32_t> out;
  for (const auto& chunk : sound.chunks()) out.push_back(static_cast<uint32_t>(chunk.size() / sound.bytesPerSample));
  return out;
}

TEST(SoundFormat, FormatByte) {
  const struct {
    uint8_t byte;
    uint32_t rate;
    uint8_t channels, bytesPerSample;
  } cases[] = {
      {0x00, 5512, 1, 1},   {0x3F, 44100, 2, 2}, {0x0B, 22050, 2, 2}, {0x17, 11025, 2, 2},
      {0x2D, 44100, 2, 2},  {0x40, 16000, 1, 2}, {0x5F, 8000, 1, 2},  {0x6D, 44100, 1, 2},
      {0x72, 5512, 1, 2},   {0xB1, 16000, 1, 2}, {0xD4, 11025, 1, 2},
  };
  for (const auto& c : cases) {
    const SoundFormat f = soundFormat(c.byte);
    EXPECT_EQ(f.coding, c.byte >> 4);
    EXPECT_EQ(f.sampleRate, c.rate) << int(c.byte);
    EXPECT_EQ(f.channels, c.channels) << int(c.byte);
    EXPECT_EQ(f.bytesPerSample, c.bytesPerSample) << int(c.byte);
  }
}

TEST(SoundDecoder, UncompressedAndG711) {
  Bytes eightBit(1000);
  for (size_t i = 0; i < eightBit.size(); ++i) eightBit[i] = static_cast<uint8_t>(i);
  // Format 0 ("native") is little-endian like format 3; a cut-off sample
  // frame at the end is dropped.
  const Bytes stereo16 = {0x34, 0x12, 0xFE, 0xFF, 0x00, 0x80, 0x01, 0x00, 0x99};
  const struct {
    const char* what;
    Bytes data;
    uint8_t formatByte;
    std::vector<uint32_t> chunks;
    std::vector<int16_t> first;  // 16-bit samples from the start
  } cases[] = {
      {"8-bit mono", eightBit, 0x00, {1000}, {}},
      {"format 0, 16-bit stereo", stereo16, 0x03, {4}, {0x1234, -2, -32768, 1}},
      {"format 3, 16-bit stereo", stereo16, 0x33, {4}, {0x1234, -2, -32768, 1}},
      {"exactly one chunk", Bytes(2048 * 2), 0x3B, {2048}, {}},
      {"nothing", Bytes(), 0x3B, {}, {}},
      {"mu-law", {0x80, 0x00, 0xFF, 0x7F, 0xEF}, 0x80, {5}, {32124, -32124, 0, 0, 132}},
      {"A-law", {0xD5, 0x55, 0xAA, 0x2A}, 0x70, {4}, {8, -8, 32256, -32256}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Decoded d = decode(c.data, c.formatByte);
    EXPECT_TRUE(d.problem.empty());
    EXPECT_EQ(chunkCounts(d.sound()), c.chunks);
    const std::vector<int16_t> got = test::samples16(d.sound());
    EXPECT_EQ(std::vector<int16_t>(got.begin(), got.begin() + std::min(got.size(), c.first.size())), c.first);
  }
  // 8-bit samples stay unsigned, as stored.
  EXPECT_EQ(decode(eightBit, 0x00).sound().chunks().at(0), eightBit);
}

// ADPCMSOUNDDATA: code size, then per packet the channels' 16-bit samples
// and 6-bit indexes, then codes.
SwfWriter adpcmStart(unsigned codeBits, std::initializer_list<std::pair<int16_t, uint8_t>> channelStarts) {
  SwfWriter w;
  w.bits(codeBits - 2, 2);
  for (auto [sample, index] : channelStarts) w.sbits(sample, 16).bits(index, 6);
  return w;
}

TEST(SoundDecoder, AdpcmCodeSizes) {
  // Index 40 has the step 337. The magnitude bits weigh step, step/2, ...
  // and half the lowest weight is always added; the top bit negates.
  const struct {
    unsigned codeBits;
    std::vector<uint32_t> codes;
    std::vector<int16_t> samples;
  } cases[] = {
      // 01: 337/2 + 337 = 505, index 42 (step 408); 11: -(204 + 408), index
      // 44 (494); 00: 494/2, index 43.
      {2, {0b01, 0b11, 0b00}, {1000, 1505, 893, 1140}},
      {3, {0b011}, {1000, 1589}},
      {4, {0b0101, 0b1000}, {1000, 1463, 1402}},
      {5, {0b01000}, {1000, 1358}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codeBits);
    SwfWriter w = adpcmStart(c.codeBits, {{1000, 40}});
    for (uint32_t code : c.codes) w.bits(code, c.codeBits);
    const Decoded d = decode(w.data(), 0x12);  // ADPCM 5.5 kHz mono
    // (The padding of the last byte may hold more codes.)
    std::vector<int16_t> got = test::samples16(d.sound());
    got.resize(std::min(got.size(), c.samples.size()));
    EXPECT_EQ(got, c.samples);
  }
}

TEST(SoundDecoder, AdpcmPacketsChannelsAndEnds) {
  // 4096 frames make a packet; the next starts with its header sample
  // (2 + 22 + 4095 * 2 + 22 + 2 * 2 bits: no padding).
  SwfWriter two = adpcmStart(2, {{-5, 0}});
  for (int i = 1; i < 4096; ++i) two.bits(0, 2);
  two.sbits(777, 16).bits(10, 6).bits(0, 2).bits(0, 2);
  Decoded d = decode(two.data(), 0x12);
  EXPECT_EQ(chunkCounts(d.sound()), (std::vector<uint32_t>{4096, 3}));
  EXPECT_EQ(test::samples16(d.sound()).at(4096), 777);

  // Stereo: the channels alternate in the header and in every frame.
  SwfWriter stereo = adpcmStart(4, {{100, 40}, {-100, 40}});
  stereo.bits(0b0101, 4).bits(0b1101, 4);
  d = decode(stereo.data(), 0x13);
  EXPECT_EQ(test::samples16(d.sound()), (std::vector<int16_t>{100, -100, 563, -563}));

  // Data that ends inside a packet: frames stop at the last whole code;
  // padding shorter than a code adds nothing (2 + 22 + 5 * 3 = 39 bits).
  SwfWriter cut = adpcmStart(3, {{0, 0}});
  for (int i = 0; i < 5; ++i) cut.bits(0b001, 3);
  d = decode(cut.data(), 0x12);
  EXPECT_EQ(d.sound().sampleCount(), 6u);
  EXPECT_TRUE(d.problem.empty());
  // A header cut short gives no packet at all.
  d = decode({0x40, 0x00}, 0x12);
  EXPECT_EQ(d.sound().sampleCount(), 0u);
}

TEST(SoundDecoder, Mp3) {
  const std::vector<int16_t> pcm = test::tone(10000, 2, 44100);
  const Bytes plain = test::encodeMp3(pcm, 2, 44100);
  Decoded d = decode(plain, 0x2F);
  EXPECT_TRUE(d.problem.empty()) << d.problem.toUtf8();
  // Whole frames of 1152, the encoder's delay and padding included.
  EXPECT_EQ(d.sound().sampleCount() % (1152 * 2), 0u);
  EXPECT_GE(d.sound().sampleCount(), 2u * (10000 + 576));

  // An encoder-information frame: its delay and padding are cut once, at
  // the start and the end, leaving exactly the encoded samples.
  d = decode(test::encodeMp3(pcm, 2, 44100, true), 0x2F);
  EXPECT_EQ(d.sound().sampleCount(), 2u * 10000);

  // A mono stream in a sound whose header says stereo plays on both
  // channels; frames at another rate are dropped.
  Bytes mixed = test::encodeMp3(test::tone(4608, 1, 44100), 1, 44100);
  const Bytes other = test::encodeMp3(test::tone(4608, 1, 22050), 1, 22050);
  mixed.insert(mixed.end(), other.begin(), other.end());
  d = decode(mixed, 0x2F);
  const std::vector<int16_t> got = test::samples16(d.sound());
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.size() % 2, 0u);
  for (size_t i = 0; i < got.size(); i += 2) ASSERT_EQ(got[i], got[i + 1]) << i;
  EXPECT_LE(got.size(), 2u * (4608 + 576 + 1152 * 2));

  // Not MP3 at all: nothing decodes, and the decoder says so.
  d = decode(Bytes(3000, 0x55), 0x2F);
  EXPECT_EQ(d.sound().sampleCount(), 0u);
  EXPECT_FALSE(d.problem.empty());
}

TEST(SoundDecoder, Mp3DecodesAlikeInParallel) {
  // LAME's decoder writes every frame to one static buffer: imports that
  // decode at the same time must still get their own samples.
  const Bytes a = test::encodeMp3(test::tone(44100, 2, 44100), 2, 44100);
  const Bytes b = test::encodeMp3(test::tone(22050, 1, 22050), 1, 22050);
  const std::vector<int16_t> expectA = test::samples16(decode(a, 0x2F).sound());
  const std::vector<int16_t> expectB = test::samples16(decode(b, 0x2A).sound());
  bool sameA = true, sameB = true;
  std::thread first([&] {
    for (int i = 0; i < 4; ++i) sameA = sameA && test::samples16(decode(a, 0x2F).sound()) == expectA;
  });
  std::thread second([&] {
    for (int i = 0; i < 8; ++i) sameB = sameB && test::samples16(decode(b, 0x2A).sound()) == expectB;
  });
  first.join();
  second.join();
  EXPECT_TRUE(sameA);
  EXPECT_TRUE(sameB);
}

TEST(SoundDecoder, Nellymoser) {
  Bytes data(100);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 37 + 11);
  // 64-byte blocks of 256 samples; the short last block is decoded too.
  const Decoded first = decode(data, 0x40);
  EXPECT_EQ(chunkCounts(first.sound()), (std::vector<uint32_t>{256, 256}));
  EXPECT_TRUE(first.problem.empty());
  // The noise filling is the decoder's own and starts the same way each
  // time.
  const Decoded second = decode(data, 0x40);
  EXPECT_EQ(test::samples16(first.sound()), test::samples16(second.sound()));
  EXPECT_EQ(decode(Bytes(), 0x60).sound().sampleCount(), 0u);
}

// Speex as encoders store it: packets of one or more frames, each padded to
// a whole byte with a terminator, one after the other. Every frame decodes,
// to the very samples the packets give when decoded apart, whatever the
// padding (1 to 7 bits, or none) and however many frames a packet holds.
TEST(SoundDecoder, SpeexPacketsOfFrames) {
  const std::vector<int16_t> pcm = test::tone(16000, 1, 16000);  // a second: 50 frames
  const struct {
    int framesPerPacket, quality;
    bool vbr;
    const char* what;
  } cases[] = {
      {1, 0, false, "79-bit frames: 1 bit of padding, a 0 like the next frame's first bit"},
      {2, 0, false, "2 bits of padding"},
      {3, 0, false, "3 bits of padding"},
      {1, 8, false, "556-bit frames: 4 bits of padding"},
      {1, 1, false, "5 bits of padding: a whole terminator"},
      {6, 0, false, "6 bits of padding"},
      {3, 1, false, "7 bits of padding"},
      {1, 4, false, "frames of whole bytes"},
      {8, 8, false, "8 frames a packet"},
      {50, 8, false, "one packet"},
      {1, 8, true, "variable bit rate"},
      {3, 4, true, "variable bit rate, 3 frames a packet"},
  };
  for (const auto& c : cases) {
    const test::SpeexPackets packets = test::encodeSpeexPackets(pcm, c.framesPerPacket, c.quality, c.vbr);
    Bytes data;
    for (const auto& packet : packets) data.insert(data.end(), packet.begin(), packet.end());
    const Decoded d = decode(data, 0xB2);
    EXPECT_TRUE(d.problem.empty()) << c.what << ": " << d.problem.toUtf8();
    EXPECT_EQ(d.sound().sampleRate, 16000u);
    EXPECT_EQ(d.sound().sampleCount(), pcm.size()) << c.what;
    EXPECT_EQ(test::samples16(d.sound()), test::decodeSpeexPackets(packets)) << c.what;
  }
}

TEST(SoundDecoder, DamagedSpeexKeepsWhatDecoded) {
  const test::SpeexPackets packets = test::encodeSpeexPackets(test::tone(3200, 1, 16000), 1);
  Bytes data;
  for (const auto& packet : packets) data.insert(data.end(), packet.begin(), packet.end());
  // 1 then 111: a wideband layer of a mode that does not exist (the last
  // packet's padding may take its first bit as a terminator's).
  data.insert(data.end(), 10, 0xFF);
  const Decoded d = decode(data, 0xB2);
  EXPECT_EQ(d.sound().sampleCount(), 3200u);
  EXPECT_TRUE(d.problem.view().starts_with(u"the Speex data could not be decoded at byte 70")) << d.problem.toUtf8();
  EXPECT_TRUE(d.problem.view().ends_with(u" of 710")) << d.problem.toUtf8();
  // Data that is not Speex ends without a crash, keeping what decoded.
  Bytes noise(500);
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 97 + 3);
  EXPECT_LE(decode(noise, 0xB2).sound().sampleCount(), 500u * 8 / 5 * 320);
}

TEST(SoundDecoder, UnknownFormatsDecodeNothing) {
  for (uint8_t coding : {9, 10, 12, 15}) {
    const Decoded d = decode(Bytes(64, 1), static_cast<uint8_t>(coding << 4));
    EXPECT_EQ(d.sound().sampleCount(), 0u);
    EXPECT_EQ(d.problem.toUtf8(), "the sound format " + std::to_string(coding) + " is not known");
  }
}

TEST(Sound, TrimAndSplit) {
  Sound sound(u"s");
  sound.bytesPerSample = 2;
  for (uint32_t count : {4u, 4u, 4u}) {
    uint8_t* out = sound.appendChunk(count);
    for (uint32_t i = 0; i < count; ++i) out[2 * i] = static_cast<uint8_t>(sound.sampleCount() - count + i);
  }
  // 5 from the front crosses the first chunk; the limit cuts the last.
  sound.trim(5, 5);
  ASSERT_EQ(sound.sampleCount(), 5u);
  EXPECT_EQ(chunkCounts(sound), (std::vector<uint32_t>{3, 2}));
  EXPECT_EQ(test::samples16(sound), (std::vector<int16_t>{5, 6, 7, 8, 9}));
  // Splitting copies the head of the chunk that straddles the cut.
  std::unique_ptr<Sound> head = sound.splitFront(4, u"head");
  EXPECT_EQ(test::samples16(*head), (std::vector<int16_t>{5, 6, 7, 8}));
  EXPECT_EQ(test::samples16(sound), (std::vector<int16_t>{9}));
  EXPECT_EQ(head->sampleCount() + sound.sampleCount(), 5u);
  sound.trim(100, 100);
  EXPECT_EQ(sound.sampleCount(), 0u);
  EXPECT_TRUE(sound.chunks().empty());
}

}  // namespace
}  // namespace orvex
