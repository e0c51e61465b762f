// Decoding SWF sound data (DefineSound, the stream blocks of a timeline)
// to linear PCM.
#pragma once

#include <cstdint>

#include "base/string.h"
#include "model/sound.h"
#include "stream/input_stream.h"

namespace orvex {

// SoundFormat values of the format byte.
enum SoundCoding : uint8_t {
  kCodingNativePcm = 0,  // uncompressed; little-endian in every movie that exists
  kCodingAdpcm = 1,
  kCodingMp3 = 2,
  kCodingLittleEndianPcm = 3,
  kCodingNellymoser16k = 4,
  kCodingNellymoser8k = 5,
  kCodingNellymoser = 6,
  kCodingALaw = 7,
  kCodingMuLaw = 8,
  kCodingSpeex = 11,
};

// The format byte of DefineSound and SoundStreamHead: SoundFormat (bits
// 4-7), SoundRate (2-3), SoundSize (1), SoundType (0), read into the PCM
// format the sound decodes to.
struct SoundFormat {
  uint8_t coding = 0;
  uint32_t sampleRate = 5512;
  uint8_t channels = 1;
  uint8_t bytesPerSample = 2;
};
SoundFormat soundFormat(uint8_t formatByte);
// Gives `sound` the PCM format.
void applySoundFormat(const SoundFormat& format, Sound& sound);

// Decodes at most `n` bytes of `coding` data from `in` and appends the PCM
// to `sound`, whose format is set. Returns an empty text when the data
// decoded, otherwise what went wrong; the sound keeps whatever decoded
// before. Each call starts a fresh decoder.
String decodeSound(uint32_t n, InputStream& in, uint8_t coding, Sound& sound);

}  // namespace orvex
