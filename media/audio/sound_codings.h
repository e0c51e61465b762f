// The decoder of each SWF sound coding (one file each). Each appends PCM to
// a sound whose format is set and returns an empty text, or what went wrong.
#pragma once

#include "base/string.h"
#include "media/audio/coded_input.h"
#include "model/sound.h"

namespace orvex {

// Uncompressed samples, 8-bit unsigned or 16-bit little-endian.
String decodePcm(CodedInput& in, Sound& sound);
// SWF ADPCM: 2- to 5-bit codes in packets of 4096 sample frames.
String decodeAdpcm(CodedInput& in, Sound& sound);
// MPEG audio layers I to III.
String decodeMp3(CodedInput& in, Sound& sound);
// Nellymoser Asao: 64-byte blocks of 256 mono samples.
String decodeNellymoser(CodedInput& in, Sound& sound);
// G.711 A-law or mu-law: a byte per sample.
String decodeG711(CodedInput& in, bool aLaw, Sound& sound);
// Speex wideband packets.
String decodeSpeex(CodedInput& in, Sound& sound);

// Writes a 16-bit sample little-endian.
inline void putSample16(uint8_t* out, int32_t value) {
  out[0] = static_cast<uint8_t>(value & 0xFF);
  out[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

}  // namespace orvex
