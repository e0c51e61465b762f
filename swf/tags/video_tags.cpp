// DefineVideoStream and VideoFrame: a video symbol and its frames.
#include <algorithm>
#include <cstdint>

#include "model/document.h"
#include "model/video.h"
#include "resources/string_ids.h"
#include "swf/swf_converter.h"
#include "swf/tags/tag_handlers.h"

namespace orvex::tags {
namespace {

// The movie's frame rate (8.8) that videos are timed by. A movie that
// gives 0 plays its frames one per second here: the frames keep their
// order and the video a frame rate the authoring tool accepts.
uint32_t videoFrameRate(const Document& document) { return document.frameRate != 0 ? document.frameRate : 256; }

}  // namespace

bool defineVideoStream(SwfConverter& converter, SwfPlayList&, uint8_t) {
  // CharacterID, NumFrames, Width, Height (u16 each), the flags byte
  // (bits 1-3 deblocking, bit 0 smoothing) and CodecID.
  const uint16_t characterId = converter.readU16();
  converter.readU16();  // NumFrames: the VideoFrame tags are counted instead
  const uint16_t width = converter.readU16();
  const uint16_t height = converter.readU16();
  const uint8_t flags = converter.readU8();
  const uint8_t codec = converter.readU8();
  if (converter.errorCode() != kNoError) return false;
  const LibraryNumber number = converter.registerCharacter(characterId);
  if (number == 0) return false;
  auto video = std::make_unique<Video>(String::formatEntry(ids::kSymbolName, number));
  video->width = width;
  video->height = height;
  video->smoothing = (flags & 0x01) != 0;
  video->deblocking = (flags >> 1) & 0x07;
  video->codecID = codec;
  video->frameRate = videoFrameRate(converter.document()) / 256.0;
  converter.document().addSymbol(number, std::move(video));
  return true;
}

bool videoFrame(SwfConverter& converter, SwfPlayList&, uint8_t) {
  // StreamID, FrameNum (u16 each), then the codec's data to the end of the
  // tag, kept as stored.
  const uint16_t streamId = converter.readU16();
  const uint16_t frameNumber = converter.readU16();
  if (converter.errorCode() != kNoError) return false;
  auto* video = dynamic_cast<Video*>(converter.document().findSymbol(converter.lookupCharacter(streamId)));
  if (!video) {
    converter.fail(kErrorBadFormat);
    return false;
  }
  ++video->useCount;
  const uint64_t milliseconds = uint64_t{frameNumber} * 256000 / videoFrameRate(converter.document());
  std::vector<uint8_t> payload;
  if (!converter.readRestOfTag(payload)) return false;
  if (!converter.holdPiece(payload.size(), String::format(u"frame %d of video \"%s\"", frameNumber, video->name)))
    return converter.errorCode() == kNoError;
  video->addFrame(static_cast<uint32_t>(std::min<uint64_t>(milliseconds, UINT32_MAX)), std::move(payload));
  return converter.errorCode() == kNoError;
}

}  // namespace orvex::tags
