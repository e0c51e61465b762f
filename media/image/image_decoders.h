// Decoders of the picture formats that bitmap tags carry: JPEG (DefineBits
// and DefineBitsJPEG2 to 4), and since SWF 8 PNG and GIF data inside
// DefineBitsJPEG2 to 4. Each decodes a whole picture held in memory into a
// new bitmap, or returns null with `why` saying what went wrong (in a few
// words, for a warning).
//
// Rows are decoded straight into the bitmap as they come, so a size that
// the data cannot back costs no memory: a picture that claims more pixels
// than its data could possibly hold fails before anything is allocated.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "model/bitmap.h"

namespace orvex {

// What a decoder allocates at first per byte of its data: most pictures fit,
// and the rest grows as rows arrive.
inline constexpr uint64_t kFirstAllocationPerByte = 16;

// The most bytes a deflate stream of `compressed` bytes can inflate to
// (deflate's ratio cannot pass 1032:1), with room for headers.
inline uint64_t inflateBound(uint64_t compressed) { return compressed * 1032 + 1024; }

// JPEG data as libjpeg reads it (a whole JPEG stream; the caller has joined
// tables and image and dropped FF D9 FF D8 marker pairs). Grey JPEGs give
// Gray8, all others Rgb24 (CMYK and YCCK converted); with `withAlpha` the
// Rgb24Alpha / Gray8Alpha form, whose alpha plane the caller fills.
std::unique_ptr<Bitmap> decodeJpeg(std::span<const uint8_t> data, bool withAlpha, std::string& why);

// A PNG file: palette pictures without transparency stay Indexed8, the
// others become Gray8, Gray8Alpha, Rgb24 or Rgb24Alpha with 8-bit samples.
std::unique_ptr<Bitmap> decodePng(std::span<const uint8_t> data, std::string& why);

// The first picture of a GIF file, at its own size: Indexed8, or
// Rgb24Alpha when it has a transparent colour.
std::unique_ptr<Bitmap> decodeGif(std::span<const uint8_t> data, std::string& why);

}  // namespace orvex
