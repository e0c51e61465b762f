// DefineSound, StartSound and StartSound2, SoundStreamHead 1 and 2 and
// SoundStreamBlock.
#include "media/audio/sound_decoder.h"
#include "model/document.h"
#include "model/sound.h"
#include "resources/string_ids.h"
#include "swf/records/sound_info_reader.h"
#include "swf/swf_converter.h"
#include "swf/tags/tag_handlers.h"
#include "swf/timeline/play_list.h"

namespace orvex::tags {
namespace {

// Decodes the rest of the tag into `sound`; a sound that would pass the
// limit of one piece keeps what decoded up to it.
String decodePiece(SwfConverter& converter, uint8_t coding, Sound& sound) {
  try {
    return decodeSound(converter.remaining(), converter, coding, sound);
  } catch (const std::bad_alloc&) {
    return String::format(u"cut after %s of samples: one piece of a movie may take %s", sizeText(sound.heldBytes()),
                          sizeText(sound.byteLimit));
  }
}

}  // namespace

bool defineSound(SwfConverter& converter, SwfPlayList&, uint8_t) {
  // SoundId (u16), the format byte, SoundSampleCount (u32) in sample
  // frames, then the sound data to the end of the tag; MP3 data starts
  // with SeekSamples (s16), the samples the decoder gives before the
  // sound's first.
  const uint16_t characterId = converter.readU16();
  const uint8_t formatByte = converter.readU8();
  const uint32_t sampleCount = converter.readU32();
  const SoundFormat format = soundFormat(formatByte);
  const int16_t seekSamples = format.coding == kCodingMp3 ? converter.readS16() : 0;
  if (converter.errorCode() != kNoError) return false;
  const LibraryNumber number = converter.registerCharacter(characterId);
  if (number == 0) return false;

  auto sound = std::make_unique<Sound>(String::formatEntry(ids::kSymbolName, number));
  applySoundFormat(format, *sound);
  sound->byteLimit = converter.document().limits.pieceBytes;
  const String problem = decodePiece(converter, format.coding, *sound);
  // Whatever decoded is kept, cut to the sound's own length.
  sound->trim(seekSamples > 0 ? uint64_t(seekSamples) * sound->channels : 0, uint64_t{sampleCount} * sound->channels);
  const String what = String::format(u"sound \"%s\" (character %d)", sound->name, characterId);
  if (!problem.empty()) converter.warn(String::format(u"%s: %s", what, problem));
  if (converter.holdPiece(sound->heldBytes(), what)) converter.document().addSymbol(number, std::move(sound));
  return converter.errorCode() == kNoError;
}

bool startSound(SwfConverter& converter, SwfPlayList& playList, uint8_t version) {
  // StartSound: SoundId (u16); StartSound2: SoundClassName (string, not
  // looked up). Then a SOUNDINFO.
  LibraryNumber number = 0;
  if (version == 1) {
    number = converter.lookupCharacter(converter.readU16());
  } else {
    converter.readString(-1);
  }
  std::unique_ptr<SoundInfo> info = readSoundInfo(converter);
  if (!info) return false;
  if (Symbol* symbol = number != 0 ? converter.document().findSymbol(number) : nullptr) ++symbol->useCount;
  playList.eventSound(number, std::move(info));
  return true;
}

bool soundStreamHead(SwfConverter& converter, SwfPlayList& playList, uint8_t) {
  // PlaybackSoundFlags (u8, how a player would like to play it), the
  // stream's format byte, StreamSoundSampleCount (u16, sample frames per
  // block), and for MP3 LatencySeek (s16). Some writers leave LatencySeek
  // out of a head with no sample count; it is 0 then.
  converter.readU8();
  const SoundFormat format = soundFormat(converter.readU8());
  SwfSoundStreamHead head;
  head.samplesPerBlock = converter.readU16();
  if (format.coding == kCodingMp3 && converter.remaining() >= 2) head.latencySeek = converter.readS16();
  if (converter.errorCode() != kNoError) return false;
  head.compression = format.coding;
  head.sampleRate = format.sampleRate;
  head.channels = format.channels;
  head.bytesPerSample = format.bytesPerSample;
  playList.startStream(head);
  return true;
}

bool soundStreamBlock(SwfConverter& converter, SwfPlayList& playList, uint8_t) {
  std::vector<uint8_t> body;
  if (!converter.readRestOfTag(body)) return false;
  playList.streamBlock(std::move(body));
  return converter.errorCode() == kNoError;
}

}  // namespace orvex::tags
