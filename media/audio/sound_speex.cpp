// Speex wideband through libspeex. Where each frame lies (packets padded to
// whole bytes, frames packed within them) is found by SpeexFrames; the
// decoder then reads frame by frame.
#include <speex/speex.h>

#include <array>
#include <vector>

#include "media/audio/sound_codings.h"
#include "media/audio/speex_decoder.h"
#include "media/audio/speex_frames.h"

namespace orvex {
namespace {

// libspeex counts the bits of its buffer in an int.
constexpr size_t kMaxData = 0x0FFFFFFF;

String notDecoded(uint64_t bit, size_t size) {
  return String::format(u"the Speex data could not be decoded at byte %u of %u", static_cast<uint32_t>(bit / 8),
                        static_cast<uint32_t>(size));
}

}  // namespace

SpeexDecoder::SpeexDecoder() : state_(speex_decoder_init(speex_lib_get_mode(SPEEX_MODEID_WB))) {}

SpeexDecoder::~SpeexDecoder() {
  if (state_) speex_decoder_destroy(state_);
}

String SpeexDecoder::decode(std::span<const uint8_t> data, Sound& sound) {
  if (data.empty()) return {};
  if (data.size() > kMaxData) data = data.first(kMaxData);
  int frameSize = 0;
  if (state_) speex_decoder_ctl(state_, SPEEX_GET_FRAME_SIZE, &frameSize);
  std::array<spx_int16_t, 1280> frame;
  if (frameSize <= 0 || frameSize > static_cast<int>(frame.size())) return u"the Speex decoder could not be started";
  if (sound.channels != 1) return u"Speex data is mono only";

  // The library reads in place but wants a buffer it could write.
  SpeexBits bits{};
  speex_bits_set_bit_buffer(&bits, const_cast<uint8_t*>(data.data()), static_cast<int>(data.size()));
  const uint64_t total = uint64_t{data.size()} * 8;
  auto position = [&] { return total - static_cast<uint64_t>(speex_bits_remaining(&bits)); };

  SpeexFrames frames(data);
  for (auto found = frames.next(); !found.empty(); found = frames.next()) {
    for (const SpeexFrames::Frame& f : found) {
      if (f.start > position()) speex_bits_advance(&bits, static_cast<int>(f.start - position()));
      if (speex_decode_int(state_, &bits, frame.data()) != 0 || position() != f.end)
        return notDecoded(f.start, data.size());
      uint8_t* out = sound.appendChunk(static_cast<uint32_t>(frameSize));
      for (int i = 0; i < frameSize; ++i) putSample16(out + 2 * i, frame[i]);
    }
  }
  if (!frames.complete()) return notDecoded(frames.stoppedAt(), data.size());
  return {};
}

String decodeSpeex(CodedInput& in, Sound& sound) {
  // libspeex reads from one buffer: gather the data as it comes.
  std::vector<uint8_t> data;
  std::array<uint8_t, 4096> piece;
  for (uint32_t got; (got = in.read(piece.data(), piece.size())) > 0;) data.insert(data.end(), piece.data(), piece.data() + got);
  SpeexDecoder decoder;
  return decoder.decode(data, sound);
}

}  // namespace orvex
