// Coded sound for tests and benchmarks: tones encoded with the encoders of
// the codec libraries, and the ADPCM bit stream written by hand.
#pragma once

#include <cstdint>
#include <vector>

#include "model/sound.h"

namespace orvex::test {

// `frames` sample frames of a tone (a different pitch on the second
// channel), interleaved.
std::vector<int16_t> tone(uint32_t frames, unsigned channels, uint32_t rate);

// MPEG audio of `pcm` at 128 kbit/s, without an encoder-information frame
// unless `withInfoFrame`.
std::vector<uint8_t> encodeMp3(const std::vector<int16_t>& pcm, unsigned channels, uint32_t rate,
                               bool withInfoFrame = false);
// The MPEG frames of a stream, each as its bytes.
std::vector<std::vector<uint8_t>> mp3Frames(const std::vector<uint8_t>& stream);

// Speex wideband packets of `pcm` (mono, 16 kHz), `framesPerPacket`
// frames of 320 samples each, every packet padded to a whole byte with a
// terminator, at `quality` (0 to 10) and a variable bit rate when `vbr`.
using SpeexPackets = std::vector<std::vector<uint8_t>>;
SpeexPackets encodeSpeexPackets(const std::vector<int16_t>& pcm, int framesPerPacket, int quality = 8,
                                bool vbr = false);
// The same packets one after the other, as a DefineSound holds them.
std::vector<uint8_t> encodeSpeex(const std::vector<int16_t>& pcm, int framesPerPacket, int quality = 8,
                                 bool vbr = false);
// Decodes each packet on its own, as a decoder that is handed the packets
// apart does: what the packets hold.
std::vector<int16_t> decodeSpeexPackets(const SpeexPackets& packets);

// The samples of a 16-bit sound, in order.
std::vector<int16_t> samples16(const Sound& sound);

// Signal to noise ratio in dB of `actual` against `expected` over the
// common length.
double snr(const std::vector<int16_t>& actual, const std::vector<int16_t>& expected);

}  // namespace orvex::test
