#include "media/audio/speex_frames.h"

#include <speex/speex.h>

#include <array>
#include <limits>

namespace orvex {
namespace {

// How much data one decision looks at, in bits; the frames of its first
// half are taken, then the next window starts there.
constexpr uint64_t kWindowBits = uint64_t{64} * 1024 * 8;
constexpr uint64_t kBeyond = std::numeric_limits<uint64_t>::max();
// In-band requests in front of one frame: encoders send one now and then;
// a run of them is no stream (and would make each position costly).
constexpr uint32_t kMaxRequests = 8;

// The layer bits of each mode, from the library's own tables.
struct ModeBits {
  std::array<int, 16> narrowband{};
  std::array<int, 8> wideband{};
  ModeBits() {
    narrowband.fill(-1);
    for (int mode = 0; mode <= 8; ++mode) {
      int bits = mode;
      if (speex_mode_query(speex_lib_get_mode(SPEEX_MODEID_NB), SPEEX_SUBMODE_BITS_PER_FRAME, &bits) == 0)
        narrowband[static_cast<size_t>(mode)] = bits;
    }
    for (int mode = 0; mode < 8; ++mode) {
      int bits = mode;
      if (speex_mode_query(speex_lib_get_mode(SPEEX_MODEID_WB), SPEEX_SUBMODE_BITS_PER_FRAME, &bits) == 0)
        wideband[static_cast<size_t>(mode)] = bits;
    }
  }
};

const ModeBits& modeBits() {
  static const ModeBits bits;
  return bits;
}

// The bits an in-band request of `id` carries when no handler takes it.
uint64_t inBandBits(uint32_t id) {
  if (id < 2) return 1;
  if (id < 8) return 4;
  if (id < 10) return 8;
  if (id < 12) return 16;
  if (id < 14) return 32;
  return 64;
}

uint64_t nextByte(uint64_t bit) { return (bit + 7) & ~uint64_t{7}; }

}  // namespace

int SpeexFrames::narrowbandBits(uint32_t mode) { return mode < 16 ? modeBits().narrowband[mode] : -1; }
int SpeexFrames::widebandBits(uint32_t mode) { return mode < 8 ? modeBits().wideband[mode] : -1; }

SpeexFrames::SpeexFrames(std::span<const uint8_t> data) : data_(data), total_(uint64_t{data.size()} * 8) {}

uint32_t SpeexFrames::bits(uint64_t position, unsigned count) const {
  uint32_t value = 0;
  for (unsigned i = 0; i < count; ++i, ++position) {
    const uint32_t bit = position < total_ ? (data_[position >> 3] >> (7 - (position & 7))) & 1 : 0;
    value = value << 1 | bit;
  }
  return value;
}

// Reads the layers as the decoder does: in front of the narrowband layer
// up to two wideband layers of a previous frame may stand (skipped), and
// in-band requests (skipped by their lengths); after it, the wideband layer
// when its first bit is 1.
SpeexFrames::Step SpeexFrames::stepAt(uint64_t position) const {
  Step step;
  uint64_t at = position;
  uint32_t mode = 0;
  for (;;) {
    if (total_ - at < 5) return {Step::End, at, step.oddity};
    bool wideband = bits(at++, 1) != 0;
    for (int layer = 0; wideband; ++layer) {
      if (layer == 2) return step;  // more than two: broken
      const int skip = widebandBits(bits(at, 3));
      if (skip < 0) return step;
      at += 3 + static_cast<uint64_t>(skip - 4);
      ++step.oddity;
      if (at > total_ || total_ - at < 5) return {Step::End, at, step.oddity};
      wideband = bits(at++, 1) != 0;
    }
    mode = bits(at, 4);
    at += 4;
    if (mode == 15) return {Step::Terminator, at, step.oddity};
    if (mode == 14) {
      at += 4 + inBandBits(bits(at, 4));
    } else if (mode == 13) {
      at += 4 + 5 + 8 * uint64_t{bits(at, 4)};
    } else if (mode > 8) {
      return step;
    } else {
      break;
    }
    if (++step.oddity > kMaxRequests + 2 || at > total_) return step;
  }
  at += static_cast<uint64_t>(narrowbandBits(mode) - 5);
  if (at > total_) return step;
  if (at + 1 <= total_ && bits(at, 1) == 1) {
    if (at + 4 > total_) return step;
    const int layer = widebandBits(bits(at + 1, 3));
    if (layer < 0) return step;
    at += static_cast<uint64_t>(layer);
    if (at > total_) return step;
  } else {
    // A wideband encoder writes the wideband layer into every frame.
    ++step.oddity;
  }
  return {Step::Frame, at, step.oddity};
}

void SpeexFrames::solve(uint64_t start, uint64_t windowEnd) {
  // Positions only grow from step to step, so the readings form a graph
  // without cycles: each position is solved once its successors are.
  std::vector<uint64_t> stack{start};
  while (!stack.empty()) {
    const uint64_t at = stack.back();
    if (nodes_.contains(at)) {
      stack.pop_back();
      continue;
    }
    if (at >= windowEnd) {
      nodes_[at] = {at >= total_ ? Step::End : Step::Frame, kBeyond, 0, 0, 0, true};
      stack.pop_back();
      continue;
    }
    const Step step = stepAt(at);
    if (step.kind == Step::End || step.kind == Step::Broken) {
      nodes_[at] = {step.kind, step.kind == Step::End ? kBeyond : at, 0, 0, 0, true};
      stack.pop_back();
      continue;
    }
    // On at once, or (after a frame that ends inside a byte, when the rest
    // of the byte is a terminator's padding) at the next byte.
    std::array<uint64_t, 2> ways{step.kind == Step::Terminator ? nextByte(step.end) : step.end, 0};
    size_t count = 1;
    if (step.kind == Step::Frame && (step.end & 7) != 0) {
      const unsigned padding = static_cast<unsigned>(nextByte(step.end) - step.end);
      if (bits(step.end, padding) == (1u << (padding - 1)) - 1) ways[count++] = nextByte(step.end);
    }
    bool ready = true;
    for (size_t i = 0; i < count; ++i) {
      if (!nodes_.contains(ways[i])) {
        stack.push_back(ways[i]);
        ready = false;
      }
    }
    if (!ready) continue;
    // The reading that gets furthest, then the one with fewer oddities;
    // on a tie the packet goes on.
    const Node* best = nullptr;
    uint64_t bestWay = 0;
    for (size_t i = 0; i < count; ++i) {
      const Node& candidate = nodes_.at(ways[i]);
      if (!best || candidate.reach > best->reach ||
          (candidate.reach == best->reach && candidate.oddity < best->oddity)) {
        best = &candidate;
        bestWay = ways[i];
      }
    }
    const Node node{step.kind, best->reach, best->oddity + step.oddity, bestWay, step.end, false};
    nodes_[at] = node;
    stack.pop_back();
  }
}

std::vector<SpeexFrames::Frame> SpeexFrames::next() {
  std::vector<Frame> frames;
  while (!done_ && frames.empty()) {
    const uint64_t windowEnd = total_ - position_ > kWindowBits ? position_ + kWindowBits : total_;
    const uint64_t commitEnd = windowEnd == total_ ? total_ : position_ + kWindowBits / 2;
    nodes_.clear();
    solve(position_, windowEnd);
    uint64_t at = position_;
    while (at < commitEnd) {
      const Node& node = nodes_.at(at);
      if (node.leaf) {
        done_ = true;
        complete_ = node.kind == Step::End;
        break;
      }
      if (node.kind == Step::Frame) frames.push_back({at, node.frameEnd});
      at = node.next;
    }
    if (at >= total_) {
      done_ = true;
      complete_ = true;
    }
    position_ = at;
  }
  nodes_.clear();
  return frames;
}

}  // namespace orvex
