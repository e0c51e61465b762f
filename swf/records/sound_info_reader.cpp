#include "swf/records/sound_info_reader.h"

namespace orvex {

std::unique_ptr<SoundInfo> readSoundInfo(SwfReader& reader) {
  // Flags: 0x20 SyncStop, 0x10 SyncNoMultiple, 0x08 HasEnvelope, 0x04
  // HasLoops, 0x02 HasOutPoint, 0x01 HasInPoint; the fields follow in the
  // order in, out, loops, envelope.
  auto info = std::make_unique<SoundInfo>();
  const uint8_t flags = reader.readU8();
  if (flags & 0x20)
    info->sync = SoundSync::Stop;
  else if (flags & 0x10)
    info->sync = SoundSync::Start;
  if (flags & 0x01) info->inPoint = reader.readU32();
  if (flags & 0x02) info->outPoint = reader.readU32();
  if (flags & 0x04) info->loopCount = reader.readU16();
  if (flags & 0x08) {
    const uint8_t points = reader.readU8();
    for (uint8_t i = 0; i < points && reader.errorCode() == kNoError; ++i) {
      EnvelopePoint point;
      point.pos44 = reader.readU32();
      point.leftLevel = reader.readU16();
      point.rightLevel = reader.readU16();
      info->envelope.push_back(point);
    }
  }
  if (reader.errorCode() != kNoError) return nullptr;
  return info;
}

}  // namespace orvex
