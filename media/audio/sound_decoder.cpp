/*
 * Turns the SWF sound format byte into the PCM format the decoders write and sends up to `n` coded
 * bytes to the decoder of its coding. The format from soundFormat must reach the sound through
 * applySoundFormat before decodeSound, because the decoders read the channel count and sample rate
 * from the sound.
 */
#include "media/audio/sound_decoder.h"

#include "media/audio/sound_codings.h"

namespace orvex {

// Example: 0x2E has coding 2 (MP3), rate bits 3 giving 44100 Hz, the 16-bit bit set and the stereo
// bit clear, so it gives mono at 2 bytes per sample.
SoundFormat soundFormat(uint8_t formatByte) {
  static constexpr uint32_t kRates[4] = {5512, 11025, 22050, 44100};
  SoundFormat format;
  format.coding = formatByte >> 4;
  const bool sixteenBits = (formatByte & 0x02) != 0;
  const bool stereo = (formatByte & 0x01) != 0;
  switch (format.coding) {
    case kCodingNellymoser16k: format.sampleRate = 16000; break;
    case kCodingNellymoser8k: format.sampleRate = 8000; break;
    // Speex in a movie is always wideband, whatever the rate field says.
    case kCodingSpeex: format.sampleRate = 16000; break;
    default: format.sampleRate = kRates[(formatByte >> 2) & 3]; break;
  }
  // These codings decode to one channel, so their stereo bit is ignored.
  const bool monoOnly = format.coding == kCodingNellymoser16k || format.coding == kCodingNellymoser8k ||
                        format.coding == kCodingNellymoser || format.coding == kCodingSpeex;
  format.channels = stereo && !monoOnly ? 2 : 1;
  const bool pcm = format.coding == kCodingNativePcm || format.coding == kCodingLittleEndianPcm;
  // Only PCM honours the size bit; every other coding decodes to 16-bit samples.
  format.bytesPerSample = pcm && !sixteenBits ? 1 : 2;
  return format;
}

void applySoundFormat(const SoundFormat& format, Sound& sound) {
  sound.channels = format.channels;
  sound.bytesPerSample = format.bytesPerSample;
  sound.sampleRate = format.sampleRate;
}

String decodeSound(uint32_t n, InputStream& in, uint8_t coding, Sound& sound) {
  // Every decoder reads through this, so none can take more than `n` bytes from the stream.
  CodedInput coded(in, n);
  switch (coding) {
    // Format 0 is "native byte order", and every movie that uses it was
    // written on a little-endian machine and is played that way.
    case kCodingNativePcm:
    case kCodingLittleEndianPcm: return decodePcm(coded, sound);
    case kCodingAdpcm: return decodeAdpcm(coded, sound);
    case kCodingMp3: return decodeMp3(coded, sound);
    case kCodingNellymoser16k:
    case kCodingNellymoser8k:
    case kCodingNellymoser: return decodeNellymoser(coded, sound);
    case kCodingALaw: return decodeG711(coded, true, sound);
    case kCodingMuLaw: return decodeG711(coded, false, sound);
    case kCodingSpeex: return decodeSpeex(coded, sound);
    // An unknown coding reads no bytes and appends nothing.
    default: return String::format(u"the sound format %d is not known", static_cast<int32_t>(coding));
  }
}

}  // namespace orvex
