// The streaming sound of a timeline: the values of its SoundStreamHead and
// the SoundStreamBlock bodies gathered since, each with its frame.
#pragma once

#include <cstdint>
#include <vector>

namespace orvex {

struct SwfSoundStreamHead {
  uint8_t compression = 0;  // the SWF sound format; 2 is MP3
  uint8_t bytesPerSample = 2;
  uint32_t sampleRate = 11025;
  uint8_t channels = 1;
  uint16_t samplesPerBlock = 0;
  int16_t latencySeek = 0;  // MP3 only
};

struct SwfSoundStream {
  static constexpr uint8_t kMp3 = 2;

  struct Block {
    std::vector<uint8_t> data;
    uint16_t frame;  // the frame being built when the block was read
  };

  SwfSoundStreamHead head;
  std::vector<Block> blocks;
};

}  // namespace orvex
