// Packs media made by another encoder into a movie, with the SWF builder:
//
//   make_media_movie OUT.swf picture GIF [ALPHA]
//       a DefineBitsJPEG2 holding the GIF file as it is (DefineBitsJPEG3
//       with a zlib alpha plane of the byte ALPHA when given), drawn by a
//       shape placed on the stage;
//   make_media_movie OUT.swf sound FLV FRAMES_PER_PACKET
//       a DefineSound holding the Speex packets of the FLV file's audio
//       tags one after the other, started in the first frame;
//   make_media_movie OUT.swf stream FLV FRAMES_PER_PACKET
//       the same packets as a timeline's stream sound: a SoundStreamHead2
//       and a SoundStreamBlock of two frames' worth of packets (640
//       samples) in each movie frame, at 25 frames a second.
//
// It prints the facts a test checks: the picture's size, or the samples the
// Speex packets hold (libspeex decoding each packet on its own, as the
// packets come apart in the FLV file).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "swf/tag_codes.h"
#include "tests/support/sound_fixtures.h"
#include "tests/support/swf_builder.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace orvex;
using test::Bytes;
using test::SwfWriter;

constexpr uint8_t kSpeexFormatByte = 0xB2;  // Speex, 16-bit, mono (the rate field is not used)
constexpr uint32_t kSpeexFrameSamples = 320;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "make_media_movie: %s\n", what.c_str());
  std::exit(1);
}

Bytes readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot read " + path.string());
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t bigEndian(const Bytes& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | b.at(at + static_cast<size_t>(i));
  return v;
}

// The payloads of an FLV file's audio tags (after each tag's format byte),
// which must all be Speex: one packet each.
std::vector<Bytes> speexPackets(const Bytes& flv) {
  if (flv.size() < 13 || flv[0] != 'F' || flv[1] != 'L' || flv[2] != 'V') fail("not an FLV file");
  std::vector<Bytes> packets;
  size_t at = bigEndian(flv, 5, 4) + 4;  // the header, then PreviousTagSize0
  while (at + 11 <= flv.size()) {
    const uint8_t type = flv[at];
    const size_t size = bigEndian(flv, at + 1, 3);
    const size_t data = at + 11;
    if (data + size > flv.size()) fail("an FLV tag runs past the file");
    if (type == 8 && size > 1) {
      if (flv[data] >> 4 != kSpeexFormatByte >> 4) fail("an audio tag that is not Speex");
      packets.emplace_back(flv.begin() + static_cast<ptrdiff_t>(data + 1), flv.begin() + static_cast<ptrdiff_t>(data + size));
    }
    at = data + size + 4;
  }
  if (packets.empty()) fail("no audio in the FLV file");
  return packets;
}

void writeMovie(const std::filesystem::path& path, const SwfWriter& tags, uint16_t frameCount) {
  const Bytes movie = test::buildMovie({.version = 10, .frameRate = 25 << 8, .frameCount = frameCount},
                                       SwfWriter(tags).endTag());
  test::writeFile(path, movie.data(), movie.size());
}

// A GIF's logical screen size.
std::pair<uint16_t, uint16_t> gifSize(const Bytes& gif) {
  if (gif.size() < 10 || gif[0] != 'G' || gif[1] != 'I' || gif[2] != 'F') fail("not a GIF file");
  return {static_cast<uint16_t>(gif[6] | gif[7] << 8), static_cast<uint16_t>(gif[8] | gif[9] << 8)};
}

void picture(const std::filesystem::path& out, const Bytes& gif, int alpha) {
  const auto [width, height] = gifSize(gif);
  SwfWriter tags;
  SwfWriter bits;
  bits.u16(1);
  if (alpha >= 0) {
    const Bytes plane(size_t{width} * height, static_cast<uint8_t>(alpha));
    const Bytes packed = test::zlibCompress(plane);
    bits.u32(static_cast<uint32_t>(gif.size())).bytes(gif).bytes(packed);
  } else {
    bits.bytes(gif);
  }
  tags.tag(alpha >= 0 ? kTagDefineBitsJpeg3 : kTagDefineBitsJpeg2, bits);
  // A rectangle the picture's size filled with it (clipped, 20 twips a
  // pixel), placed at depth 1.
  const int32_t w = width * 20;
  const int32_t h = height * 20;
  SwfWriter shape;
  shape.u16(2).rect({0, w, 0, h});
  shape.u8(1).u8(0x41).u16(1).matrix({20 << 16, 20 << 16, 0, 0, 0, 0});  // a clipped bitmap fill of character 1
  shape.u8(0);                                                // no line styles
  shape.bits(1, 4).bits(0, 4);
  shape.styleChange({.moveTo = Point{0, 0}, .fill1 = 1}, 1, 0);
  shape.straightEdge(w, 0).straightEdge(0, h).straightEdge(-w, 0).straightEdge(0, -h).endShape();
  tags.tag(kTagDefineShape, shape);
  tags.tag(kTagPlaceObject2, SwfWriter().u8(0x02).u16(1).u16(2));
  tags.tag(kTagShowFrame, Bytes());
  writeMovie(out, tags, 1);
  std::printf("width=%u height=%u alpha=%d\n", width, height, alpha >= 0 ? alpha : 255);
}

uint32_t samplesOf(const std::vector<Bytes>& packets) {
  return static_cast<uint32_t>(test::decodeSpeexPackets(packets).size());
}

void sound(const std::filesystem::path& out, const std::vector<Bytes>& packets) {
  Bytes data;
  for (const Bytes& p : packets) data.insert(data.end(), p.begin(), p.end());
  const uint32_t samples = samplesOf(packets);
  SwfWriter tags;
  tags.tag(kTagDefineSound, SwfWriter().u16(1).u8(kSpeexFormatByte).u32(samples).bytes(data));
  tags.tag(kTagStartSound, SwfWriter().u16(1).u8(0));
  tags.tag(kTagShowFrame, Bytes());
  writeMovie(out, tags, 1);
  std::printf("samples=%u\n", samples);
}

void stream(const std::filesystem::path& out, const std::vector<Bytes>& packets, uint32_t framesPerPacket) {
  // 25 movie frames a second: 640 samples, two Speex frames, a block.
  constexpr uint32_t kBlockSamples = 640;
  const uint32_t perBlock = kBlockSamples / (framesPerPacket * kSpeexFrameSamples);
  if (perBlock == 0 || kBlockSamples % (framesPerPacket * kSpeexFrameSamples) != 0)
    fail("a block must hold whole packets");
  SwfWriter tags;
  tags.tag(kTagSoundStreamHead2,
           SwfWriter().u8(kSpeexFormatByte & 0x0F).u8(kSpeexFormatByte).u16(static_cast<uint16_t>(kBlockSamples)));
  uint16_t frames = 0;
  for (size_t i = 0; i < packets.size(); i += perBlock, ++frames) {
    Bytes block;
    for (size_t j = i; j < i + perBlock && j < packets.size(); ++j) block.insert(block.end(), packets[j].begin(), packets[j].end());
    tags.tag(kTagSoundStreamBlock, block);
    tags.tag(kTagShowFrame, Bytes());
  }
  writeMovie(out, tags, frames);
  std::printf("samples=%u\n", samplesOf(packets));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) fail("usage: make_media_movie OUT.swf picture GIF [ALPHA] | sound|stream FLV FRAMES_PER_PACKET");
  const std::filesystem::path out = argv[1];
  const std::string kind = argv[2];
  const Bytes input = readFile(argv[3]);
  if (kind == "picture") {
    picture(out, input, argc > 4 ? std::atoi(argv[4]) : -1);
  } else if (kind == "sound" || kind == "stream") {
    const int framesPerPacket = argc > 4 ? std::atoi(argv[4]) : 1;
    if (framesPerPacket < 1 || framesPerPacket > 8) fail("frames per packet: 1 to 8");
    if (kind == "sound")
      sound(out, speexPackets(input));
    else
      stream(out, speexPackets(input), static_cast<uint32_t>(framesPerPacket));
  } else {
    fail("unknown kind " + kind);
  }
  return 0;
}
