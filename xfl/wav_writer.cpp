/*
 * Writes a sound as a PCM WAVE file: the header sizes come from the sound's counts, then every
 * chunk's bytes follow in order.
 */
#include "xfl/wav_writer.h"

#include "xfl/buffered_writer.h"

namespace orvex {

bool writeWave(const Sound& sound, OutputStream& out) {
  const uint32_t dataBytes = sound.sampleCount() * sound.bytesPerSample;
  const uint16_t blockAlign = static_cast<uint16_t>(sound.bytesPerSample * sound.channels);
  BufferedWriter w(out);
  // The RIFF size is dataBytes + 36, the 44-byte header less its first eight bytes.
  w.text("RIFF").u32(dataBytes + 36).text("WAVE");
  w.text("fmt ").u32(16).u16(1).u16(sound.channels).u32(sound.sampleRate);
  w.u32(sound.sampleRate * blockAlign).u16(blockAlign).u16(static_cast<uint16_t>(sound.bytesPerSample * 8));
  w.text("data").u32(dataBytes);
  for (const Sound::Chunk& chunk : sound.chunks()) w.bytes(chunk.data(), chunk.size());
  return w.flush();
}

}  // namespace orvex
