// SWF ADPCM (ADPCMSOUNDDATA): a 2-bit code size, then packets of 4096
// sample frames, all read as one bit stream, most significant bit first.
// Each packet starts with every channel's 16-bit sample and 6-bit step
// index; every later frame holds a code per channel.
#include <algorithm>

#include "media/audio/sound_codings.h"

namespace orvex {
namespace {

constexpr int16_t kSteps[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Index changes by code magnitude, for 2- to 5-bit codes.
constexpr int8_t kIndex2[2] = {-1, 2};
constexpr int8_t kIndex3[4] = {-1, -1, 2, 4};
constexpr int8_t kIndex4[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
constexpr int8_t kIndex5[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16};
constexpr const int8_t* kIndexTables[4] = {kIndex2, kIndex3, kIndex4, kIndex5};

constexpr uint32_t kPacketFrames = 4096;

// Bits most significant first, with a look-ahead of up to 57 bits, so a
// sample frame is only begun when all of its bits are there.
class BitSource {
 public:
  explicit BitSource(CodedInput& in) : in_(in) {}

  bool has(unsigned n) {
    uint8_t byte;
    while (count_ <= 56 && count_ < n && in_.next(byte)) {
      bits_ |= uint64_t{byte} << (56 - count_);
      count_ += 8;
    }
    return count_ >= n;
  }
  // Takes n bits (at most 32) that has() vouched for.
  uint32_t take(unsigned n) {
    const uint32_t value = static_cast<uint32_t>(bits_ >> (64 - n));
    bits_ <<= n;
    count_ -= n;
    return value;
  }

 private:
  CodedInput& in_;
  uint64_t bits_ = 0;  // pending bits, the next one at bit 63
  unsigned count_ = 0;
};

}  // namespace

String decodeAdpcm(CodedInput& in, Sound& sound) {
  BitSource bits(in);
  if (!bits.has(2)) return {};
  const unsigned codeBits = bits.take(2) + 2;
  const int8_t* indexTable = kIndexTables[codeBits - 2];
  const uint32_t signBit = 1u << (codeBits - 1);
  const unsigned channels = sound.channels;

  int32_t predictor[2] = {0, 0};
  int32_t index[2] = {0, 0};
  uint8_t* out = nullptr;
  uint32_t frame = 0;  // sample frames decoded
  for (;; ++frame) {
    const uint32_t inPacket = frame % kPacketFrames;
    if (inPacket == 0) {
      if (!bits.has(22 * channels)) break;
      out = sound.appendChunk(kPacketFrames * channels);
      for (unsigned c = 0; c < channels; ++c) {
        predictor[c] = static_cast<int16_t>(bits.take(16));
        index[c] = static_cast<int32_t>(bits.take(6));
        putSample16(out + 2 * c, predictor[c]);
      }
      continue;
    }
    if (!bits.has(codeBits * channels)) break;
    for (unsigned c = 0; c < channels; ++c) {
      const uint32_t code = bits.take(codeBits);
      const int32_t step = kSteps[index[c]];
      // The magnitude bits weigh step, step/2, step/4, ...; half of the
      // lowest weight is always added.
      int32_t difference = step >> (codeBits - 1);
      for (uint32_t bit = signBit >> 1, shift = 0; bit != 0; bit >>= 1, ++shift)
        if (code & bit) difference += step >> shift;
      if (code & signBit) difference = -difference;
      predictor[c] = std::clamp(predictor[c] + difference, -32768, 32767);
      index[c] = std::clamp(index[c] + indexTable[code & (signBit - 1)], 0, 88);
      putSample16(out + 2 * (size_t{inPacket} * channels + c), predictor[c]);
    }
  }
  // The last packet ends where the data did.
  if (frame % kPacketFrames != 0) sound.shrinkLastChunk(frame % kPacketFrames * channels);
  return {};
}

}  // namespace orvex
