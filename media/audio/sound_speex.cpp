// Speex wideband (16 kHz, 320-sample frames) through libspeex. The data is
// a run of packets, each a bit-packed sequence of frames padded to a whole
// byte; where a packet ends (a terminator, or too few bits for a frame)
// decoding goes on at the next byte.
#include <speex/speex.h>

#include <array>
#include <vector>

#include "media/audio/sound_codings.h"

namespace orvex {
namespace {

class SpeexDecoder {
 public:
  SpeexDecoder() : state_(speex_decoder_init(speex_lib_get_mode(SPEEX_MODEID_WB))) {}
  ~SpeexDecoder() {
    if (state_) speex_decoder_destroy(state_);
  }
  SpeexDecoder(const SpeexDecoder&) = delete;
  SpeexDecoder& operator=(const SpeexDecoder&) = delete;

  bool started() const { return state_ != nullptr; }
  int frameSize() {
    int size = 0;
    speex_decoder_ctl(state_, SPEEX_GET_FRAME_SIZE, &size);
    return size;
  }
  // Reads from `data` in place (which must outlive the decoding).
  void start(std::vector<uint8_t>& data) {
    speex_bits_set_bit_buffer(&bits_, data.data(), static_cast<int>(data.size()));
    total_ = static_cast<int>(data.size()) * 8;
  }
  // 0 for a frame, -1 at the end of a packet, -2 for corrupt data.
  int decode(spx_int16_t* out) { return speex_decode_int(state_, &bits_, out); }
  int remaining() { return speex_bits_remaining(&bits_); }
  // Moves to the next whole byte.
  void alignToByte() {
    const int used = total_ - remaining();
    if (used % 8 != 0 && remaining() > 0) speex_bits_advance(&bits_, 8 - used % 8);
  }

 private:
  void* state_;
  SpeexBits bits_{};
  int total_ = 0;
};

}  // namespace

String decodeSpeex(CodedInput& in, Sound& sound) {
  // libspeex reads from one buffer: gather the data as it comes.
  std::vector<uint8_t> data;
  std::array<uint8_t, 4096> piece;
  for (uint32_t got; (got = in.read(piece.data(), piece.size())) > 0;) data.insert(data.end(), piece.data(), piece.data() + got);
  if (data.empty()) return {};

  SpeexDecoder decoder;
  if (!decoder.started()) return u"the Speex decoder could not be started";
  const int frameSize = decoder.frameSize();
  std::array<spx_int16_t, 1280> frame;
  if (frameSize <= 0 || frameSize > static_cast<int>(frame.size())) return u"the Speex decoder could not be started";
  decoder.start(data);
  // A packet's end needs at least one bit of padding or terminator, and a
  // frame more than a few bits.
  constexpr int kFewestFrameBits = 5;
  while (decoder.remaining() >= kFewestFrameBits) {
    const int before = decoder.remaining();
    const int result = decoder.decode(frame.data());
    if (result == -2) return u"the Speex data could not be decoded";
    if (result == -1) {
      decoder.alignToByte();
      if (decoder.remaining() == before) break;
      continue;
    }
    if (sound.channels != 1) return u"Speex data is mono only";
    uint8_t* out = sound.appendChunk(static_cast<uint32_t>(frameSize));
    for (int i = 0; i < frameSize; ++i) putSample16(out + 2 * i, frame[i]);
    if (decoder.remaining() == before) break;
  }
  return {};
}

}  // namespace orvex
