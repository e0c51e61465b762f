// A Speex wideband decoder (16 kHz, 320-sample frames, through libspeex)
// whose state runs on from one piece of data to the next: the blocks of a
// timeline's stream sound, each a packet or a few, are one stream.
#pragma once

#include <span>

#include "base/string.h"
#include "model/sound.h"

namespace orvex {

class SpeexDecoder {
 public:
  SpeexDecoder();
  ~SpeexDecoder();
  SpeexDecoder(const SpeexDecoder&) = delete;
  SpeexDecoder& operator=(const SpeexDecoder&) = delete;

  // Decodes the packets of `data` (padded to whole bytes, one after the
  // other; SpeexFrames finds the frames) and appends the samples to
  // `sound`, which must be mono. Returns an empty text, or what went wrong
  // after the samples that decoded.
  String decode(std::span<const uint8_t> data, Sound& sound);

 private:
  void* state_;
};

}  // namespace orvex
