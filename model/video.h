// An embedded video stream (DefineVideoStream) and its frames (VideoFrame).
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "model/symbol.h"

namespace orvex {

class Video : public Symbol {
 public:
  explicit Video(String name) : Symbol(SymbolKind::Video, std::move(name)) {}

  // Adds a frame after every frame whose timestamp is not later than its
  // own, so frames stay in timestamp order, ties in arrival order.
  void addFrame(uint32_t timestamp, std::vector<uint8_t> payload) { frames_.emplace(timestamp, std::move(payload)); }
  // The frame payloads by timestamp (milliseconds), in that order.
  using Frames = std::multimap<uint32_t, std::vector<uint8_t>>;
  const Frames& frames() const { return frames_; }

  uint16_t width = 0;  // pixels
  uint16_t height = 0;
  uint8_t deblocking = 0;
  bool smoothing = false;
  uint8_t codecID = 0;   // 2 Sorenson H.263, 3 screen video, 4 VP6, 5 VP6 with alpha, 6 screen video 2
  double frameRate = 0;  // frames per second

 private:
  Frames frames_;
};

}  // namespace orvex
