// Speex wideband (16 kHz, 320-sample frames) through libspeex. Where each
// frame lies (packets padded to whole bytes, frames packed within them) is
// found by SpeexFrames; the decoder then reads frame by frame.
#include <speex/speex.h>

#include <array>
#include <vector>

#include "media/audio/sound_codings.h"
#include "media/audio/speex_frames.h"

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
    total_ = uint64_t{data.size()} * 8;
  }
  // The bit the next read takes.
  uint64_t position() { return total_ - static_cast<uint64_t>(speex_bits_remaining(&bits_)); }
  void skipTo(uint64_t bit) {
    if (bit > position()) speex_bits_advance(&bits_, static_cast<int>(bit - position()));
  }
  // 0 for a frame, -1 at the end of a packet, -2 for corrupt data.
  int decode(spx_int16_t* out) { return speex_decode_int(state_, &bits_, out); }

 private:
  void* state_;
  SpeexBits bits_{};
  uint64_t total_ = 0;
};

}  // namespace

String decodeSpeex(CodedInput& in, Sound& sound) {
  // libspeex reads from one buffer: gather the data as it comes.
  std::vector<uint8_t> data;
  std::array<uint8_t, 4096> piece;
  for (uint32_t got; (got = in.read(piece.data(), piece.size())) > 0;) data.insert(data.end(), piece.data(), piece.data() + got);
  if (data.empty()) return {};
  // libspeex counts bits in an int.
  if (data.size() > 0x0FFFFFFF) data.resize(0x0FFFFFFF);

  SpeexDecoder decoder;
  if (!decoder.started()) return u"the Speex decoder could not be started";
  const int frameSize = decoder.frameSize();
  std::array<spx_int16_t, 1280> frame;
  if (frameSize <= 0 || frameSize > static_cast<int>(frame.size())) return u"the Speex decoder could not be started";
  if (sound.channels != 1) return u"Speex data is mono only";
  decoder.start(data);
  SpeexFrames frames(data);
  for (auto found = frames.next(); !found.empty(); found = frames.next()) {
    for (const SpeexFrames::Frame& f : found) {
      decoder.skipTo(f.start);
      if (decoder.decode(frame.data()) != 0 || decoder.position() != f.end)
        return String::format(u"the Speex data could not be decoded at byte %u of %u", static_cast<uint32_t>(f.start / 8),
                              static_cast<uint32_t>(data.size()));
      uint8_t* out = sound.appendChunk(static_cast<uint32_t>(frameSize));
      for (int i = 0; i < frameSize; ++i) putSample16(out + 2 * i, frame[i]);
    }
  }
  if (!frames.complete())
    return String::format(u"the Speex data could not be decoded at byte %u of %u",
                          static_cast<uint32_t>(frames.stoppedAt() / 8), static_cast<uint32_t>(data.size()));
  return {};
}

}  // namespace orvex
