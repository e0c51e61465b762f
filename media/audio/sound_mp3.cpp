// MPEG audio through LAME's decoder (hip).
//
// The decoder is not re-entrant: its tables are filled on the first
// hip_decode_init() (with the "filled" flag set before the tables are), and
// every decoding call writes the frame into one static buffer before
// copying it out. Imports run in parallel, so every call into it goes
// through one lock; the decoding itself stays per call, and two imports of
// one movie decode to the same samples.
#include <lame/lame.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <mutex>

#include "media/audio/sound_codings.h"

namespace orvex {
namespace {

std::mutex& decoderLock() {
  static std::mutex lock;
  return lock;
}

// The decoder prints its complaints about bad data on stderr by default.
void quiet(const char*, va_list) {}

class HipDecoder {
 public:
  HipDecoder() {
    std::lock_guard<std::mutex> hold(decoderLock());
    hip_ = hip_decode_init();
    if (hip_) {
      hip_set_errorf(hip_, quiet);
      hip_set_debugf(hip_, quiet);
      hip_set_msgf(hip_, quiet);
    }
  }
  ~HipDecoder() {
    std::lock_guard<std::mutex> hold(decoderLock());
    if (hip_) hip_decode_exit(hip_);
  }
  HipDecoder(const HipDecoder&) = delete;
  HipDecoder& operator=(const HipDecoder&) = delete;

  bool started() const { return hip_ != nullptr; }
  // Feeds `length` bytes (0: none, to take a frame already buffered) and
  // returns the samples per channel of the frame decoded, 0 when more data
  // is needed, or a negative value on an error.
  int decode(uint8_t* data, size_t length, short* left, short* right, mp3data_struct& info, int& delay,
             int& padding) {
    std::lock_guard<std::mutex> hold(decoderLock());
    return hip_decode1_headersB(hip_, data, length, left, right, &info, &delay, &padding);
  }

 private:
  hip_t hip_ = nullptr;
};

// The decoder gives at most one frame per call, and the output buffer it
// copies from holds 4096 samples.
constexpr size_t kMaxFrameSamples = 4096;
constexpr uint32_t kPieceBytes = 1024;
// A call can come back empty while whole frames are still buffered (after
// an ID3 or encoder-information frame it does twice): the buffer counts as
// drained only after this many empty calls in a row.
constexpr int kEmptyCallsWhenDrained = 3;

}  // namespace

String decodeMp3(CodedInput& in, Sound& sound) {
  HipDecoder decoder;
  if (!decoder.started()) return u"the MP3 decoder could not be started";
  std::array<uint8_t, kPieceBytes> piece;
  std::array<short, kMaxFrameSamples> left, right;
  const unsigned channels = sound.channels;
  const uint32_t startCount = sound.sampleCount();
  // An encoder-information frame tells the encoder delay (skipped at the
  // start) and padding (cut at the end); without one both are 0.
  uint32_t skip = 0;
  bool delayKnown = false;
  int32_t padding = 0;
  bool fed = false, decoded = false, kept = false, failed = false;

  // Decodes what the decoder holds after `length` new bytes.
  auto drain = [&](uint32_t length) {
    int empty = 0;
    while (empty < kEmptyCallsWhenDrained) {
      mp3data_struct info{};
      int delay = -1, pad = -1;
      const int samples = decoder.decode(piece.data(), length, left.data(), right.data(), info, delay, pad);
      length = 0;
      if (samples < 0) return false;
      if (samples == 0) {
        ++empty;
        continue;
      }
      empty = 0;
      decoded = true;
      if (delay >= 0 && !delayKnown) {
        delayKnown = true;
        skip = static_cast<uint32_t>(delay);
        padding = std::max(pad, 0);
      }
      // Frames at another rate than the sound's (a stream that switches
      // rates) are left out.
      if (info.samplerate != static_cast<int>(sound.sampleRate)) continue;
      kept = true;
      const uint32_t count = static_cast<uint32_t>(std::min<size_t>(samples, kMaxFrameSamples));
      const uint32_t from = std::min(skip, count);
      skip -= from;
      if (count == from) continue;
      // A mono frame in a stereo sound plays on both channels.
      const short* second = info.stereo == 2 ? right.data() : left.data();
      uint8_t* out = sound.appendChunk((count - from) * channels);
      for (uint32_t i = from; i < count; ++i) {
        putSample16(out, left[i]);
        out += 2;
        if (channels == 2) {
          putSample16(out, second[i]);
          out += 2;
        }
      }
    }
    return true;
  };

  for (;;) {
    const uint32_t got = in.read(piece.data(), kPieceBytes);
    if (got > 0) fed = true;
    // The last call, with no new data, takes the frames still buffered.
    if (!drain(got)) {
      failed = true;
      break;
    }
    if (got < kPieceBytes) break;
  }
  if (padding > 0) {
    const uint32_t added = sound.sampleCount() - startCount;
    const uint64_t cut = uint64_t(padding) * channels;
    sound.trim(0, startCount + (added > cut ? added - cut : 0));
  }
  if (failed) return u"the MP3 data could not be decoded";
  if (fed && !decoded) return u"no MP3 frame was found in the data";
  if (decoded && !kept)
    return String::format(u"the MP3 frames have another sample rate than the sound's %u Hz", sound.sampleRate);
  return {};
}

}  // namespace orvex
