// Where the frames of Speex wideband data lie.
//
// Speex data is a run of packets. A packet holds one or more frames packed
// bit to bit and is padded to a whole byte with a terminator (a 0 bit, then
// 1 bits); the next packet starts at the next byte. A movie stores the
// packets one after the other (a DefineSound) or a packet per block (the
// stream blocks of a timeline), so where one packet ends and the next
// begins has to be found from the bits: a frame's length follows from its
// mode numbers, and after a frame that ends inside a byte the stream goes on
// either at once (the next frame of the packet) or at the next byte (the
// next packet). Of the readings, the one that gets furthest through the
// data with frames of the most ordinary kind is taken; it is decided over a
// window of data at a time, so the memory it takes stays small.
#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace orvex {

class SpeexFrames {
 public:
  // A frame from bit `start` (counted from the first bit of the data, most
  // significant bit of a byte first) to bit `end`.
  struct Frame {
    uint64_t start = 0;
    uint64_t end = 0;
  };

  // `data` must outlive the finder.
  explicit SpeexFrames(std::span<const uint8_t> data);

  // The next frames in order (at least one), or none once the data is
  // used up or cannot be read further.
  std::vector<Frame> next();
  // Whether the frames found so far reach the end of the data (the
  // padding after the last frame aside).
  bool complete() const { return complete_; }
  // The bit where finding frames stopped.
  uint64_t stoppedAt() const { return position_; }

  // Bits of the narrowband layer of mode `mode` (0 to 8), its 5 header bits
  // included, and of the wideband layer of mode `mode` (0 to 7), its 4
  // header bits included; -1 for a mode that does not exist.
  static int narrowbandBits(uint32_t mode);
  static int widebandBits(uint32_t mode);

 private:
  // What starts at a bit position.
  struct Step {
    enum Kind : uint8_t { Frame, Terminator, End, Broken } kind = Broken;
    uint64_t end = 0;    // after the frame or the terminator's mode bits
    uint32_t oddity = 0; // in-band requests and skipped layers in the frame
  };
  // The best way on from a position of the current window.
  struct Node {
    Step::Kind kind = Step::Broken;  // what starts here
    uint64_t reach = 0;              // how far the best reading gets
    uint64_t oddity = 0;             // oddities along it
    uint64_t next = 0;               // where it goes on
    uint64_t frameEnd = 0;           // where the frame that starts here ends
    bool leaf = false;               // nothing further is read from here
  };

  Step stepAt(uint64_t position) const;
  uint32_t bits(uint64_t position, unsigned count) const;
  // Finds the best reading of every position reachable from `start` below
  // `windowEnd`.
  void solve(uint64_t start, uint64_t windowEnd);

  std::span<const uint8_t> data_;
  uint64_t total_ = 0;  // bits
  uint64_t position_ = 0;
  bool complete_ = false;
  bool done_ = false;
  std::unordered_map<uint64_t, Node> nodes_;
};

}  // namespace orvex
