// How a sound plays on a keyframe: the SOUNDINFO record as the timeline
// keeps it.
#pragma once

#include <cstdint>
#include <vector>

namespace orvex {

enum class SoundSync : uint8_t { Event = 0, Start = 1, Stop = 2, Stream = 3 };

// One point of the volume envelope; levels run from 0 to 32768.
struct EnvelopePoint {
  uint32_t pos44 = 0;  // position in samples at 44 kHz
  uint16_t leftLevel = 0;
  uint16_t rightLevel = 0;
  friend bool operator==(const EnvelopePoint&, const EnvelopePoint&) = default;
};

struct SoundInfo {
  SoundSync sync = SoundSync::Event;
  uint16_t loopCount = 1;  // 0xFFFF loops forever
  uint32_t inPoint = 0;    // samples at 44 kHz; 0 means none
  uint32_t outPoint = 0;   // samples at 44 kHz; 0 means none
  std::vector<EnvelopePoint> envelope;
};

}  // namespace orvex
