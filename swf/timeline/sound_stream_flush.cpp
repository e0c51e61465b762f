// The end of a timeline's stream sound: the blocks gathered since its
// SoundStreamHead are decoded as one sound, which is then cut along the
// runs of blocks in consecutive frames, one library sound per run, each
// placed as a stream-synced keyframe on the stream sound layer.
#include <algorithm>

#include "media/audio/sound_decoder.h"
#include "media/audio/speex_decoder.h"
#include "model/document.h"
#include "model/layer_padding.h"
#include "model/sound.h"
#include "resources/string_ids.h"
#include "stream/block_input_stream.h"
#include "swf/swf_converter.h"
#include "swf/timeline/play_list.h"

namespace orvex {
namespace {

// Every MP3 block starts with SampleCount (u16, sample frames to play in
// this frame) and SeekSamples (s16), which are not MP3 data.
constexpr size_t kMp3BlockHeader = 4;

// Decodes the blocks into `sound`; returns the first problem.
String decodeStream(const SwfSoundStream& stream, Sound& sound) {
  const uint8_t coding = stream.head.compression;
  // A Speex block holds whole packets, of one stream: one decoder reads
  // them block by block, its state running on.
  if (coding == kCodingSpeex) {
    SpeexDecoder decoder;
    String first;
    for (const SwfSoundStream::Block& block : stream.blocks) {
      String problem = decoder.decode(block.data, sound);
      if (first.empty()) first = std::move(problem);
    }
    return first;
  }
  // An ADPCM block is a whole ADPCMSOUNDDATA of its own (code size,
  // packets, padding): each is decoded by itself and the samples are
  // joined.
  if (coding == kCodingAdpcm) {
    String first;
    for (const SwfSoundStream::Block& block : stream.blocks) {
      BlockInputStream in;
      in.addBlock(block.data);
      String problem = decodeSound(static_cast<uint32_t>(block.data.size()), in, coding, sound);
      if (first.empty()) first = std::move(problem);
    }
    return first;
  }
  BlockInputStream in;
  uint64_t total = 0;
  const size_t skip = coding == kCodingMp3 ? kMp3BlockHeader : 0;
  for (const SwfSoundStream::Block& block : stream.blocks) {
    in.addBlock(std::span<const uint8_t>(block.data).subspan(skip));
    total += block.data.size() - skip;
  }
  return decodeSound(static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX)), in, coding, sound);
}

}  // namespace

void SwfPlayList::flushSoundStream() {
  const std::unique_ptr<SwfSoundStream> stream = std::move(stream_);
  if (!stream || stream->blocks.empty()) return;
  const SwfSoundStreamHead& head = stream->head;
  const std::vector<SwfSoundStream::Block>& blocks = stream->blocks;
  const bool mp3 = head.compression == kCodingMp3;

  auto sound = std::make_unique<Sound>(String());
  sound->channels = head.channels;
  sound->bytesPerSample = head.bytesPerSample;
  sound->sampleRate = head.sampleRate;
  sound->byteLimit = converter_.document().limits.pieceBytes;
  String problem;
  try {
    problem = decodeStream(*stream, *sound);
  } catch (const std::bad_alloc&) {
    // One piece: what decoded up to its limit is kept.
    problem = String::format(u"cut after %s of samples: one piece of a movie may take %s",
                             sizeText(sound->heldBytes()), sizeText(sound->byteLimit));
  }
  // The decoder's delay, as the stream's head states it.
  if (head.latencySeek > 0) sound->trim(uint64_t(head.latencySeek) * sound->channels, UINT64_MAX);
  if (!converter_.holdPiece(sound->heldBytes(), String::format(u"stream sound (frame %d)", blocks.front().frame)))
    return;

  String firstName;
  // Gives the sound of the blocks `first` to `last` a library number and
  // a keyframe on the stream sound layer spanning their frames.
  auto placeRun = [&](std::unique_ptr<Sound> run, size_t first, size_t last) {
    const LibraryNumber number = converter_.takeLibraryNumber();
    if (number == 0) return;
    run->name = String::formatEntry(ids::kSymbolName, number);
    if (firstName.empty()) firstName = run->name;
    ++run->useCount;
    converter_.document().addSymbol(number, std::move(run));
    const uint32_t frames = uint32_t{blocks[last].frame} + 1 - blocks[first].frame;
    Layer& layer = streamSoundLayer();
    // A stream that starts in the last frame of the one before cuts that
    // one's keyframe short rather than start late.
    if (layer.endFrame() > blocks[first].frame && layer.clips().back()->start < blocks[first].frame) {
      FrameClip& previous = *layer.clips().back();
      previous.duration = static_cast<uint16_t>(blocks[first].frame - previous.start);
    }
    padLayer(layer, blocks[first].frame);
    FrameClip* clip = layer.appendClip(static_cast<uint16_t>(std::min<uint32_t>(frames, 0xFFFF)));
    clip->sound = number;
    clip->soundInfo = std::make_unique<SoundInfo>();
    clip->soundInfo->sync = SoundSync::Stream;
    clip->soundInfo->loopCount = 1;
  };

  // A run ends at a block whose next block is not in the next frame. Its
  // share of the sound is, for MP3, the sample counts its blocks state;
  // otherwise the sound left is shared out by frames, the run's against
  // one per block still to come.
  const unsigned channels = sound->channels;
  size_t runStart = 0;
  uint64_t share = 0;
  for (size_t b = 0; b + 1 < blocks.size(); ++b) {
    if (mp3) share += uint64_t(blocks[b].data[0] | blocks[b].data[1] << 8) * channels;
    if (blocks[b + 1].frame == blocks[b].frame + 1) continue;
    const uint64_t left = sound->sampleCount();
    if (!mp3) {
      const uint64_t frames = uint64_t{blocks[b].frame} + 1 - blocks[runStart].frame;
      const uint64_t blocksToCome = blocks.size() - b - 1;
      share = frames * left / (frames + blocksToCome) / channels * channels;
    }
    if (share == 0) continue;  // nothing to cut off yet: the run goes on
    if (share >= left) break;  // all that is left: one run to the end
    placeRun(sound->splitFront(static_cast<uint32_t>(share), String()), runStart, b);
    runStart = b + 1;
    share = 0;
  }
  placeRun(std::move(sound), runStart, blocks.size() - 1);
  if (!problem.empty())
    converter_.warn(String::format(u"stream sound \"%s\" (frame %d): %s", firstName, blocks.front().frame, problem));
}

}  // namespace orvex
