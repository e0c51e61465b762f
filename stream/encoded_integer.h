// The variable-length integers of ActionScript 3 byte code: seven bits per
// byte, low groups first, a set high bit means another byte follows, at
// most five bytes. The fifth byte gives bits 28 to 31 of a u32, but only
// bits 28 and 29 of a u30.
#pragma once

#include <cstdint>

namespace orvex {

// `nextByte()` delivers the bytes in turn.
template <class NextByte>
uint32_t decodeEncodedInteger(NextByte nextByte, bool full32) {
  uint32_t result = 0;
  for (int i = 0; i < 5; ++i) {
    const uint32_t b = nextByte();
    if (i < 4) {
      result |= (b & 0x7F) << (7 * i);
    } else {
      result |= full32 ? b << 28 : (b & 0x03) << 28;
    }
    if (!(b & 0x80)) break;
  }
  return result;
}

}  // namespace orvex
