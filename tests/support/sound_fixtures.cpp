/*
 * Builds coded sound fixtures. tone synthesizes interleaved PCM, and encodeMp3 and
 * encodeSpeexPackets turn it into MPEG audio and Speex wideband packets through the codec
 * libraries' encoders. mp3Frames splits an MPEG stream back into per-frame byte vectors by reading
 * each frame header. encodeSpeex joins the packets into one byte string, and decodeSpeexPackets
 * runs them back through the Speex decoder. samples16 and snr let a test compare decoded output
 * with the source tone. Each encoder or decoder handle is created and destroyed within its own
 * call, so no state is shared between calls.
 */
#include "tests/support/sound_fixtures.h"

#include <lame/lame.h>
#include <speex/speex.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvex::test {

// Produces frames * channels samples, frame by frame: channel 0 gets 440 Hz and every other
// channel 660 Hz. The amplitude of 8000 keeps the sine well inside the int16 range. Sample i of a
// channel is 8000 * sin(2*pi*pitch*i/rate), so sample 0 is always 0.
std::vector<int16_t> tone(uint32_t frames, unsigned channels, uint32_t rate) {
  std::vector<int16_t> out;
  out.reserve(size_t{frames} * channels);
  for (uint32_t i = 0; i < frames; ++i)
    for (unsigned c = 0; c < channels; ++c) {
      const double pitch = c == 0 ? 440.0 : 660.0;
      out.push_back(static_cast<int16_t>(8000 * std::sin(2 * std::numbers::pi * pitch * i / rate)));
    }
  return out;
}

std::vector<uint8_t> encodeMp3(const std::vector<int16_t>& pcm, unsigned channels, uint32_t rate, bool withInfoFrame) {
  lame_t lame = lame_init();
  lame_set_num_channels(lame, static_cast<int>(channels));
  lame_set_in_samplerate(lame, static_cast<int>(rate));
  lame_set_out_samplerate(lame, static_cast<int>(rate));
  lame_set_mode(lame, channels == 1 ? MONO : JOINT_STEREO);
  lame_set_brate(lame, 128);
  lame_set_bWriteVbrTag(lame, withInfoFrame ? 1 : 0);
  lame_set_quality(lame, 7);
  lame_init_params(lame);
  const int frames = static_cast<int>(pcm.size() / channels);
  // Leaves room for 1.25 bytes per sample plus a fixed margin, and the encode and flush calls
  // share this one buffer. For example, 2304 stereo samples ask for 2880 + 7200 + 4096 = 14176
  // bytes.
  std::vector<uint8_t> out(pcm.size() * 5 / 4 + 7200 + 4096);
  int n;
  if (channels == 2) {
    n = lame_encode_buffer_interleaved(lame, const_cast<short*>(pcm.data()), frames, out.data(),
                                       static_cast<int>(out.size()));
  } else {
    // The same buffer is passed as both channel arguments of the non-interleaved call.
    n = lame_encode_buffer(lame, pcm.data(), pcm.data(), frames, out.data(), static_cast<int>(out.size()));
  }
  // The flush appends the encoder's remaining buffered output after the n bytes already written,
  // into the space that is left.
  n += lame_encode_flush(lame, out.data() + n, static_cast<int>(out.size()) - n);
  out.resize(static_cast<size_t>(n));
  // The information frame is written empty at the start and filled in at
  // the end.
  if (withInfoFrame) lame_get_lametag_frame(lame, out.data(), out.size());
  lame_close(lame);
  return out;
}

// Walks frames from the start while each position begins with the 11 set sync bits. It stops at
// the first non-header byte, at a zero table entry or at a frame that would run past the end, and
// returns the whole frames seen so far. Byte 2 holds the bit-rate index in its top four bits, the
// sample-rate index in bits 3-2 and the padding bit in bit 1. So 0x90 gives 128 kbit/s at 44100 Hz
// with no padding, a frame of 144 * 128000 / 44100 = 417 bytes.
std::vector<std::vector<uint8_t>> mp3Frames(const std::vector<uint8_t>& stream) {
  // MPEG-1 layer III only: 144 * bit rate / sample rate + padding bytes.
  static constexpr int kBitRates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  static constexpr int kRates[4] = {44100, 48000, 32000, 0};
  std::vector<std::vector<uint8_t>> frames;
  size_t at = 0;
  while (at + 4 <= stream.size() && stream[at] == 0xFF && (stream[at + 1] & 0xE0) == 0xE0) {
    const int bitRate = kBitRates[stream[at + 2] >> 4] * 1000;
    const int rate = kRates[(stream[at + 2] >> 2) & 3];
    if (bitRate == 0 || rate == 0) break;
    const size_t length = static_cast<size_t>(144 * bitRate / rate + ((stream[at + 2] >> 1) & 1));
    if (at + length > stream.size()) break;
    frames.emplace_back(stream.begin() + static_cast<ptrdiff_t>(at), stream.begin() + static_cast<ptrdiff_t>(at + length));
    at += length;
  }
  return frames;
}

// Encodes only whole 320-sample frames, so trailing samples short of a frame are dropped, and the
// last packet may hold fewer than framesPerPacket frames. For 1000 samples and framesPerPacket 2,
// three frames give one packet of two frames and one of a single frame, and the last 40 samples
// are lost. The bits are reset for each packet so that packets never share bits.
SpeexPackets encodeSpeexPackets(const std::vector<int16_t>& pcm, int framesPerPacket, int quality, bool vbr) {
  void* encoder = speex_encoder_init(speex_lib_get_mode(SPEEX_MODEID_WB));
  int on = vbr ? 1 : 0;
  speex_encoder_ctl(encoder, SPEEX_SET_VBR, &on);
  if (vbr) {
    float vbrQuality = static_cast<float>(quality);
    speex_encoder_ctl(encoder, SPEEX_SET_VBR_QUALITY, &vbrQuality);
  } else {
    speex_encoder_ctl(encoder, SPEEX_SET_QUALITY, &quality);
  }
  // A buffer of our own: the library's default one is too small for long
  // packets and says so each time it grows.
  std::vector<char> buffer(1 << 16);
  SpeexBits bits;
  speex_bits_init_buffer(&bits, buffer.data(), static_cast<int>(buffer.size()));
  SpeexPackets out;
  std::vector<spx_int16_t> frame(320);
  const size_t frames = pcm.size() / 320;
  for (size_t f = 0; f < frames;) {
    speex_bits_reset(&bits);
    for (int i = 0; i < framesPerPacket && f < frames; ++i, ++f) {
      std::copy_n(pcm.begin() + static_cast<ptrdiff_t>(f * 320), 320, frame.begin());
      speex_encode_int(encoder, frame.data(), &bits);
    }
    speex_bits_insert_terminator(&bits);
    // The packet is sized from the byte count after the terminator, then trimmed to what
    // speex_bits_write reports.
    std::vector<char> packet(static_cast<size_t>(speex_bits_nbytes(&bits)));
    const int n = speex_bits_write(&bits, packet.data(), static_cast<int>(packet.size()));
    out.emplace_back(packet.begin(), packet.begin() + n);
  }
  speex_bits_destroy(&bits);
  speex_encoder_destroy(encoder);
  return out;
}

std::vector<uint8_t> encodeSpeex(const std::vector<int16_t>& pcm, int framesPerPacket, int quality, bool vbr) {
  std::vector<uint8_t> out;
  for (const auto& packet : encodeSpeexPackets(pcm, framesPerPacket, quality, vbr))
    out.insert(out.end(), packet.begin(), packet.end());
  return out;
}

// One decoder serves all packets in order, so its state carries from packet to packet, while each
// packet's bit buffer is set on its own. Frames are decoded while at least 5 bits remain, so the
// terminator and padding at a packet's end stop the loop, as does a nonzero decode result. Every
// decoded frame adds 320 samples.
std::vector<int16_t> decodeSpeexPackets(const SpeexPackets& packets) {
  void* decoder = speex_decoder_init(speex_lib_get_mode(SPEEX_MODEID_WB));
  SpeexBits bits{};
  std::vector<int16_t> out;
  std::vector<spx_int16_t> frame(320);
  for (auto packet : packets) {
    speex_bits_set_bit_buffer(&bits, packet.data(), static_cast<int>(packet.size()));
    while (speex_bits_remaining(&bits) >= 5 && speex_decode_int(decoder, &bits, frame.data()) == 0)
      out.insert(out.end(), frame.begin(), frame.end());
  }
  speex_decoder_destroy(decoder);
  return out;
}

// Reads each chunk as little-endian byte pairs, low byte first. An odd last byte of a chunk is
// skipped, and pairs never span two chunks.
std::vector<int16_t> samples16(const Sound& sound) {
  std::vector<int16_t> out;
  for (const Sound::Chunk& chunk : sound.chunks())
    for (size_t i = 0; i + 1 < chunk.size(); i += 2) out.push_back(static_cast<int16_t>(chunk[i] | chunk[i + 1] << 8));
  return out;
}

// Sums over the shorter length only. Expected {100} against actual {90} gives signal 10000 and
// noise 100, so 10 * log10(100) = 20 dB. Equal inputs, or empty ones, have zero noise and return
// 999.
double snr(const std::vector<int16_t>& actual, const std::vector<int16_t>& expected) {
  const size_t n = std::min(actual.size(), expected.size());
  double signal = 0, noise = 0;
  for (size_t i = 0; i < n; ++i) {
    signal += double(expected[i]) * expected[i];
    noise += (double(actual[i]) - expected[i]) * (double(actual[i]) - expected[i]);
  }
  return noise == 0 ? 999.0 : 10 * std::log10(signal / noise);
}

}  // namespace orvex::test
