// How fast each sound coding decodes, in seconds of audio per second
// ("audio_s/s").
#include <benchmark/benchmark.h>

#include <random>

#include "media/audio/sound_decoder.h"
#include "stream/block_input_stream.h"
#include "tests/support/sound_fixtures.h"

namespace orvex {
namespace {

// Length argument of the generated inputs: the PCM, ADPCM and MP3 inputs use 44100 * 10 = 441000,
// and Speex uses 16000 * 10 = 160000.
constexpr uint32_t kSeconds = 10;

// One prepared input: the coded bytes, and the format byte that soundFormat() turns into the
// format used to decode them.
struct Coded {
  std::vector<uint8_t> data;
  uint8_t formatByte;
};

// The seed is fixed at 7, so every run benchmarks the same bytes. Each generated value is cut to
// its low 8 bits.
std::vector<uint8_t> randomBytes(size_t n) {
  std::mt19937 random(7);
  std::vector<uint8_t> out(n);
  for (auto& b : out) b = static_cast<uint8_t>(random());
  return out;
}

// 4-bit stereo ADPCM: packets of 4096 frames with random codes (the
// decoder's work does not depend on them).
std::vector<uint8_t> adpcm(uint32_t frames) {
  // Whole packets, rounding up. For 441000 frames: (441000 + 4095) / 4096 = 108 packets, and 108 *
  // 32804 / 8 + 1 = 442855 bytes.
  const uint32_t packets = (frames + 4095) / 4096;
  std::vector<uint8_t> out = randomBytes(size_t{packets} * (44 + 4095 * 8) / 8 + 1);
  // Keeps the six low random bits of the first byte and sets its top two bits to binary 10.
  out[0] = static_cast<uint8_t>((out[0] & 0x3F) | 0x80);  // code size 2: 4-bit codes
  return out;
}

const Coded& coded(uint8_t coding) {
  // Built once, on the first call, which each benchmark makes before its timed loop. The table is
  // indexed by coding number, so any coding not set here stays an empty entry.
  static const std::vector<Coded> all = [] {
    std::vector<Coded> c(12);
    const std::vector<int16_t> stereo = test::tone(44100 * kSeconds, 2, 44100);
    c[kCodingLittleEndianPcm] = {std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(stereo.data()),
                                                      reinterpret_cast<const uint8_t*>(stereo.data() + stereo.size())),
                                 0x3F};
    c[kCodingAdpcm] = {adpcm(44100 * kSeconds), 0x1F};
    c[kCodingMp3] = {test::encodeMp3(stereo, 2, 44100), 0x2F};
    // Random bytes: 441000 / 256 = 1722 blocks of 64 bytes, which is 110208 bytes.
    c[kCodingNellymoser] = {randomBytes(44100 * kSeconds / 256 * 64), 0x6E};
    // 2 * 441000 = 882000 random bytes.
    c[kCodingMuLaw] = {randomBytes(2 * 44100 * kSeconds), 0x8F};
    // Packets of one frame each, one after the other, as movies hold them.
    c[kCodingSpeex] = {test::encodeSpeex(test::tone(16000 * kSeconds, 1, 16000), 1), 0xB2};
    return c;
  }();
  return all[coding];
}

void decodeCoding(benchmark::State& state) {
  const Coded& c = coded(static_cast<uint8_t>(state.range(0)));
  const SoundFormat format = soundFormat(c.formatByte);
  double seconds = 0;
  for (auto _ : state) {
    // A fresh Sound and a fresh stream on each pass, so every pass decodes the whole input from
    // its start.
    Sound sound(u"s");
    applySoundFormat(format, sound);
    BlockInputStream in;
    in.addBlock(c.data);
    decodeSound(static_cast<uint32_t>(c.data.size()), in, format.coding, sound);
    // Length of the decoded audio in seconds: samples divided by channels, divided by rate. It is
    // the same on every pass.
    seconds = double(sound.sampleCount()) / sound.channels / sound.sampleRate;
    benchmark::DoNotOptimize(sound.chunks().data());
  }
  // This rate counter multiplies the value by the iterations and divides by the measured time,
  // giving seconds of audio decoded per second.
  state.counters["audio_s/s"] = benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(decodeCoding)
    ->ArgName("coding")
    ->Arg(kCodingLittleEndianPcm)
    ->Arg(kCodingAdpcm)
    ->Arg(kCodingMp3)
    ->Arg(kCodingNellymoser)
    ->Arg(kCodingMuLaw)
    ->Arg(kCodingSpeex)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvex

BENCHMARK_MAIN();
