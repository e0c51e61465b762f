// Uncompressed sound data: read straight into chunks of 1024 sample frames.
#include "media/audio/sound_codings.h"

namespace orvex {

String decodePcm(CodedInput& in, Sound& sound) {
  const uint32_t frameBytes = uint32_t{sound.channels} * sound.bytesPerSample;
  const uint32_t chunkValues = 1024u * sound.channels;
  for (;;) {
    uint8_t* bytes = sound.appendChunk(chunkValues);
    const uint32_t got = in.read(bytes, chunkValues * sound.bytesPerSample);
    if (got < chunkValues * sound.bytesPerSample) {
      // A sample frame cut off at the end of the data is dropped.
      sound.shrinkLastChunk(got / frameBytes * sound.channels);
      return {};
    }
  }
}

}  // namespace orvex
