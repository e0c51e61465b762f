// Nellymoser Asao: every 64-byte block holds two frames of 128 mono
// samples. A block starts with the energies of 23 bands (6 bits, then a
// 5-bit change per band); the bits of each frame's 124 coded coefficients
// are allocated from those energies alone, so the allocation is computed
// the same way on both sides. Coefficients that get no bits are filled with
// noise at their band's level. Each frame goes through an inverse MDCT and
// overlaps the previous one under a sine window. Bits are read least
// significant first.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

#include "media/audio/nellymoser_tables.h"
#include "media/audio/sound_codings.h"

namespace orvex {
namespace {

using namespace nellymoser;

// ---- Integer helpers of the bit allocation, which works in 32-bit
// arithmetic; results wrap where the data would overflow them.

int32_t wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }

int32_t shiftSigned(int32_t value, int shift) {
  if (shift >= 32) return 0;
  if (shift > 0) return wrap(static_cast<int64_t>(value) * (int64_t{1} << shift));
  return value >> std::min(-shift, 31);
}

// Shifts `value` left until its top bit is bit 30; returns the shift (31
// for 0).
int headroom(int32_t& value) {
  if (value == 0) return 31;
  const uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  const int shift = std::max(0, 30 - static_cast<int>(std::bit_width(magnitude) - 1));
  value = shiftSigned(value, shift);
  return shift;
}

// Bits of each coefficient for an offset, and their sum.
int bitsFor(int32_t level, int shift, int32_t offset) {
  const int32_t b = wrap(int64_t{level} - offset);
  return std::clamp(((b >> std::clamp(shift - 1, 0, 31)) + 1) >> 1, 0, kMaxCoefficientBits);
}

int sumBits(const int16_t* levels, int shift, int32_t offset) {
  int sum = 0;
  for (int i = 0; i < kCodedCoefficients; ++i) sum += bitsFor(levels[i], shift, offset);
  return sum;
}

// The bits of each coefficient: a common offset is searched so that the
// levels above it, at one bit per 6 dB, sum to the frame's detail bits.
void allocateBits(const float* energy, int* bits) {
  constexpr int32_t kBaseOffset = 4228;
  constexpr int kBaseShift = 19;

  int32_t top = 0;
  for (int i = 0; i < kCodedCoefficients; ++i) top = std::max(top, static_cast<int32_t>(energy[i]));
  int shift = -16 + headroom(top);

  int16_t levels[kCodedCoefficients];
  int32_t sum = 0;
  for (int i = 0; i < kCodedCoefficients; ++i) {
    levels[i] = static_cast<int16_t>(shiftSigned(static_cast<int32_t>(energy[i]), shift));
    levels[i] = static_cast<int16_t>((3 * levels[i]) >> 2);
    sum += levels[i];
  }

  shift += 11;
  const int levelShift = shift;
  sum = wrap(int64_t{sum} - shiftSigned(kDetailBits, shift));
  shift += headroom(sum);
  int32_t lowOffset = (kBaseOffset * (sum >> 16)) >> 15;
  shift = levelShift - (kBaseShift + shift - 31);
  lowOffset = shiftSigned(lowOffset, shift);

  int bitsum = sumBits(levels, levelShift, lowOffset);
  if (bitsum != kDetailBits) {
    // Step the offset until the sum crosses the target, then halve the
    // interval.
    int32_t step = bitsum - kDetailBits;
    for (shift = 0; std::abs(step) <= 16383; ++shift) step *= 2;
    step = (step * kBaseOffset) >> 15;
    shift = levelShift - (kBaseShift + shift - 15);
    step = shiftSigned(step, shift);

    int32_t lastOffset = lowOffset;
    int lastBitsum = bitsum;
    int round = 1;
    for (; round < 20; ++round) {
      lastOffset = lowOffset;
      lowOffset = wrap(int64_t{lowOffset} + step);
      lastBitsum = bitsum;
      bitsum = sumBits(levels, levelShift, lowOffset);
      if ((bitsum - kDetailBits) * (lastBitsum - kDetailBits) <= 0) break;
    }
    int32_t highOffset;
    int highBitsum, lowBitsum;
    if (bitsum > kDetailBits) {
      highOffset = lowOffset;
      lowOffset = lastOffset;
      highBitsum = bitsum;
      lowBitsum = lastBitsum;
    } else {
      highOffset = lastOffset;
      highBitsum = lastBitsum;
      lowBitsum = bitsum;
    }
    while (bitsum != kDetailBits && round <= 19) {
      const int32_t middle = static_cast<int32_t>((int64_t{highOffset} + lowOffset) >> 1);
      bitsum = sumBits(levels, levelShift, middle);
      if (bitsum > kDetailBits) {
        highOffset = middle;
        highBitsum = bitsum;
      } else {
        lowOffset = middle;
        lowBitsum = bitsum;
      }
      ++round;
    }
    if (std::abs(highBitsum - kDetailBits) < std::abs(lowBitsum - kDetailBits)) lowOffset = highOffset;
  }

  int total = 0;
  for (int i = 0; i < kCodedCoefficients; ++i) {
    bits[i] = bitsFor(levels[i], levelShift, lowOffset);
    total += bits[i];
  }
  // Too many: the coefficients past the frame's bits get none.
  if (total > kDetailBits) {
    int used = 0, i = 0;
    while (i < kCodedCoefficients && used < kDetailBits) used += bits[i++];
    bits[i - 1] -= used - kDetailBits;
    for (; i < kCodedCoefficients; ++i) bits[i] = 0;
  }
}

// ---- The transform

// -cos(pi/128 (n + 128.5)(k + 0.5)): the middle half (samples 64 to 191)
// of the 256-sample inverse MDCT of 128 coefficients; the outer quarters
// mirror it.
struct TransformTables {
  float cosines[kHalfSamples][kHalfSamples];
  float window[kHalfSamples];  // sin(pi/256 (n + 0.5)), the rising half
  TransformTables() {
    for (int n = 0; n < kHalfSamples; ++n)
      for (int k = 0; k < kHalfSamples; ++k)
        cosines[n][k] = static_cast<float>(-std::cos(std::numbers::pi / kHalfSamples * (n + 128.5) * (k + 0.5)));
    for (int n = 0; n < kHalfSamples; ++n)
      window[n] = static_cast<float>(std::sin(std::numbers::pi / (2 * kHalfSamples) * (n + 0.5)));
  }
};

const TransformTables& transformTables() {
  static const TransformTables tables;
  return tables;
}

class BlockBits {
 public:
  explicit BlockBits(const uint8_t* block) : block_(block) {}
  void seek(int bit) { position_ = bit; }
  uint32_t take(int n) {
    uint32_t value = 0;
    for (int i = 0; i < n && position_ < kBlockBytes * 8; ++i, ++position_)
      value |= uint32_t((block_[position_ >> 3] >> (position_ & 7)) & 1) << i;
    return value;
  }

 private:
  const uint8_t* block_;
  int position_ = 0;
};

class NellymoserDecoder {
 public:
  // Decodes one block into 256 samples.
  void decodeBlock(const uint8_t* block, float* out) {
    BlockBits in(block);
    float energy[kCodedCoefficients];
    float scale[kCodedCoefficients];
    float level = kFirstEnergy[in.take(6)];
    for (int band = 0, i = 0; band < kBands; ++band) {
      if (band > 0) level += kEnergyDelta[in.take(5)];
      // Energies are log2 at 2048 per octave; output is on the 16-bit scale.
      const float bandScale = static_cast<float>(-std::exp2(level / 2048.0) / 8.0);
      for (int j = 0; j < kBandSizes[band]; ++j, ++i) {
        energy[i] = level;
        scale[i] = bandScale;
      }
    }
    int bits[kCodedCoefficients];
    allocateBits(energy, bits);

    for (int half = 0; half < 2; ++half) {
      float coefficients[kHalfSamples] = {};
      in.seek(kHeaderBits + half * kDetailBits);
      for (int j = 0; j < kCodedCoefficients; ++j) {
        if (bits[j] <= 0) {
          coefficients[j] = static_cast<float>(std::numbers::sqrt2 / 2) * scale[j] * (nextSign() ? -1.0f : 1.0f);
        } else {
          const uint32_t code = in.take(bits[j]);
          coefficients[j] = kLevels[(1u << bits[j]) - 1 + code] * scale[j];
        }
      }
      synthesize(coefficients, out + half * kHalfSamples);
    }
  }

 private:
  // The noise signs come from a generator of this decoder with a fixed
  // seed, so a sound decodes the same every time.
  bool nextSign() {
    random_ = random_ * 1664525u + 1013904223u;
    return (random_ >> 31) != 0;
  }

  // Inverse transform of one frame, windowed and overlapped with the
  // previous frame.
  void synthesize(const float* coefficients, float* out) {
    const TransformTables& t = transformTables();
    float middle[kHalfSamples];
    for (int n = 0; n < kHalfSamples; ++n) {
      float sum = 0;
      for (int k = 0; k < kHalfSamples; ++k) sum += coefficients[k] * t.cosines[n][k];
      middle[n] = sum;
    }
    // The previous frame's last half, falling, meets this frame's first
    // half, rising; each half is a quarter of the middle read forwards and
    // its mirror.
    constexpr int kQuarter = kHalfSamples / 2;
    for (int m = 0; m < kQuarter; ++m) {
      const float before = previous_[kQuarter + m];
      const float now = middle[kQuarter - 1 - m];
      const float rising = t.window[m];
      const float falling = t.window[kHalfSamples - 1 - m];
      out[m] = before * falling - now * rising;
      out[kHalfSamples - 1 - m] = before * rising + now * falling;
    }
    std::memcpy(previous_, middle, sizeof middle);
  }

  float previous_[kHalfSamples] = {};
  uint32_t random_ = 0x2545F491u;
};

}  // namespace

String decodeNellymoser(CodedInput& in, Sound& sound) {
  NellymoserDecoder decoder;
  constexpr int kBlockSamples = 2 * kHalfSamples;
  uint8_t block[kBlockBytes];
  float samples[kBlockSamples];
  for (;;) {
    const uint32_t got = in.read(block, kBlockBytes);
    if (got == 0) break;
    // A short last block decodes as if padded with zero bits.
    if (got < kBlockBytes) std::memset(block + got, 0, kBlockBytes - got);
    decoder.decodeBlock(block, samples);
    uint8_t* out = sound.appendChunk(kBlockSamples);
    for (int i = 0; i < kBlockSamples; ++i) {
      // Hostile coefficients can overflow to infinities and NaNs: NaN is
      // silence, the rest is clamped to the 16-bit range.
      const float sample = std::isnan(samples[i]) ? 0.0f : std::clamp(samples[i], -32768.0f, 32767.0f);
      putSample16(out + 2 * i, static_cast<int32_t>(sample));
    }
    if (got < kBlockBytes) break;
  }
  return {};
}

}  // namespace orvex
