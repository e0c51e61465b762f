// Colour premultiplied by alpha, as DefineBitsLossless2 and the alpha
// planes of DefineBitsJPEG3/4 store it, turned into the straight colour a
// PNG holds: c' = round(min(c, a) x 255 / a), halves rounded up, and 0
// where a is 0. Players clamp a channel to its alpha before they use it
// (JPEG noise can push it above), so the clamp gives what they show.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace orvex {

namespace detail {
constexpr std::array<uint8_t, 256 * 256> makeStraightTable() {
  std::array<uint8_t, 256 * 256> table{};
  for (uint32_t a = 1; a < 256; ++a)
    for (uint32_t c = 0; c < 256; ++c) table[a * 256 + c] = static_cast<uint8_t>(((c < a ? c : a) * 255 + a / 2) / a);
  return table;
}
// Indexed by alpha x 256 + colour.
inline constexpr std::array<uint8_t, 256 * 256> kStraightTable = makeStraightTable();
}  // namespace detail

// The straight value of the premultiplied channel `c` at alpha `a`.
inline uint8_t straightChannel(uint8_t c, uint8_t a) { return detail::kStraightTable[a * 256u + c]; }

// Turns `count` pixels of `channels` premultiplied channels each (3 for RGB,
// 1 for grey) into straight colour, using one alpha byte per pixel.
inline void straightenPixels(uint8_t* pixels, size_t count, uint32_t channels, const uint8_t* alpha) {
  for (size_t i = 0; i < count; ++i) {
    const uint32_t row = alpha[i] * 256u;
    for (uint32_t c = 0; c < channels; ++c, ++pixels) *pixels = detail::kStraightTable[row + *pixels];
  }
}

}  // namespace orvex
