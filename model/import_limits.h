// What one import reads and holds at most. A movie can claim sizes, or
// inflate to far more than its file, that no real movie needs; past these
// limits a movie is refused or a piece is left out (or cut), with a warning
// that names the limit, instead of the import taking all memory.
#pragma once

#include <cstdint>
#include <new>

#include "base/string.h"

namespace orvex {

struct ImportLimits {
  // The inflated movie: the FileLength of its header. A longer movie is
  // refused.
  uint64_t movieBytes = uint64_t{1} << 30;
  // One piece held in memory: a bitmap's pixels, a sound's samples, the
  // bytes of binary data that are not streamed to a file.
  uint64_t pieceBytes = uint64_t{256} << 20;
  // All pieces one import holds in memory together.
  uint64_t heldBytes = uint64_t{1} << 30;
};

// Thrown where a piece would grow past its limit (Bitmap, Sound). The tag
// handler that builds the piece catches it, as it catches any failed
// allocation, and leaves the piece out or keeps what came before, with a
// warning.
struct PieceTooLarge : std::bad_alloc {
  const char* what() const noexcept override { return "the piece is larger than an import holds"; }
};

// A size in messages: "256 MiB" for whole mebibytes, else "1000 bytes".
inline String sizeText(uint64_t bytes) {
  if (bytes != 0 && bytes % (uint64_t{1} << 20) == 0) return String::format(u"%llu MiB", bytes >> 20);
  return String::format(u"%llu bytes", bytes);
}

}  // namespace orvex
