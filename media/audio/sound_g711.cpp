// G.711 A-law and mu-law: each byte expands to a 16-bit sample.
#include <array>

#include "media/audio/sound_codings.h"

namespace orvex {
namespace {

// A-law: sign, 3-bit segment and 4-bit step, with every other bit
// inverted on the line.
constexpr int16_t expandALaw(uint8_t code) {
  code ^= 0x55;
  int32_t magnitude = (code & 0x0F) << 4;
  const int segment = (code & 0x70) >> 4;
  if (segment == 0) {
    magnitude += 8;
  } else {
    magnitude += 0x108;
    magnitude <<= segment - 1;
  }
  return static_cast<int16_t>((code & 0x80) ? magnitude : -magnitude);
}

// mu-law: the inverted byte holds sign, segment and step over a bias of
// 0x84.
constexpr int16_t expandMuLaw(uint8_t code) {
  code = static_cast<uint8_t>(~code);
  int32_t magnitude = ((code & 0x0F) << 3) + 0x84;
  magnitude <<= (code & 0x70) >> 4;
  return static_cast<int16_t>((code & 0x80) ? 0x84 - magnitude : magnitude - 0x84);
}

template <int16_t (*expand)(uint8_t)>
constexpr std::array<int16_t, 256> makeTable() {
  std::array<int16_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = expand(static_cast<uint8_t>(i));
  return table;
}

constexpr std::array<int16_t, 256> kALaw = makeTable<expandALaw>();
constexpr std::array<int16_t, 256> kMuLaw = makeTable<expandMuLaw>();

}  // namespace

String decodeG711(CodedInput& in, bool aLaw, Sound& sound) {
  const std::array<int16_t, 256>& table = aLaw ? kALaw : kMuLaw;
  const uint32_t chunkValues = 1024u * sound.channels;
  std::array<uint8_t, 2048> codes;
  for (;;) {
    const uint32_t got = in.read(codes.data(), chunkValues);
    const uint32_t values = got / sound.channels * sound.channels;
    if (values > 0) {
      uint8_t* out = sound.appendChunk(values);
      for (uint32_t i = 0; i < values; ++i) putSample16(out + 2 * i, table[codes[i]]);
    }
    if (got < chunkValues) return {};
  }
}

}  // namespace orvex
