// A list of memory blocks read as one continuous stream.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "stream/input_stream.h"

namespace orvex {

class BlockInputStream : public InputStream {
 public:
  // Appends a block; the bytes are not copied and must outlive the stream.
  void addBlock(const void* data, uint32_t length);
  void addBlock(std::span<const uint8_t> block) { addBlock(block.data(), static_cast<uint32_t>(block.size())); }

  // Never fails: returns what the remaining blocks hold, up to `count`.
  int32_t read(void* buffer, int32_t count) override;

 private:
  struct Block {
    const uint8_t* data;
    uint32_t length;
  };
  std::vector<Block> blocks_;
  uint32_t current_ = 0;
  uint32_t offset_ = 0;
};

}  // namespace orvex
