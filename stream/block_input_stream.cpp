/*
 * Presents the added blocks as one stream. current_ and offset_ mark the next unread byte, so each
 * read continues across block boundaries from where the previous read stopped.
 */
#include "stream/block_input_stream.h"

#include <algorithm>
#include <cstring>

namespace orvex {

void BlockInputStream::addBlock(const void* data, uint32_t length) {
  blocks_.push_back({static_cast<const uint8_t*>(data), length});
}

int32_t BlockInputStream::read(void* buffer, int32_t count) {
  if (count <= 0) return 0;
  auto* out = static_cast<uint8_t*>(buffer);
  int32_t delivered = 0;
  while (delivered < count && current_ < blocks_.size()) {
    const Block& block = blocks_[current_];
    const uint32_t n = std::min<uint32_t>(static_cast<uint32_t>(count - delivered), block.length - offset_);
    // The block is used up, or was empty from the start: move on to the next block.
    if (n == 0) {
      ++current_;
      offset_ = 0;
      continue;
    }
    std::memcpy(out + delivered, block.data + offset_, n);
    offset_ += n;
    delivered += static_cast<int32_t>(n);
  }
  return delivered;
}

}  // namespace orvex
