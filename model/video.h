// An embedded video stream (DefineVideoStream) and its frames (VideoFrame).
#pragma once

#include <cstdint>
#include <vector>

#include "model/symbol.h"

namespace orvex {

class Video : public Symbol {
 public:
  struct Frame {
    uint32_t timestamp = 0;  // milliseconds
    std::vector<uint8_t> data;
  };

  explicit Video(String name) : Symbol(SymbolKind::Video, std::move(name)) {}

  uint16_t width = 0;  // pixels
  uint16_t height = 0;
  uint8_t deblocking = 0;
  bool smoothing = false;
  uint8_t codecID = 0;        // 2 Sorenson H.263, 3 screen video, 4 VP6, 5 VP6 with alpha, ...
  std::vector<Frame> frames;  // sorted by timestamp
  double frameRate = 0;       // frames per second
};

}  // namespace orvex
