// Pictures in the file formats that bitmap tags carry, made and read with
// the codec libraries themselves, for fixtures and for checking written
// PNG files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/swf_builder.h"

namespace orvex::test {

// Samples row by row, `channels` per pixel, no padding.
struct Picture {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t channels = 0;
  Bytes samples;

  const uint8_t* at(uint32_t x, uint32_t y) const { return &samples[(size_t{y} * width + x) * channels]; }
};

// How a JPEG stores its colour.
enum class JpegColor { Grey, YCbCr, Cmyk, Ycck };

// A baseline JPEG (4:4:4, no restart markers) of `picture`, whose channels
// are 1 (grey), 3 (RGB) or 4 (CMYK, given as stored: the APP14 marker's inverted form
// when written as Cmyk or Ycck).
Bytes encodeJpeg(const Picture& picture, JpegColor color, int quality = 100);

// A GIF of 8-bit palette indexes (`picture` has one channel), with a global
// colour table of `palette` (red, green, blue each; 2, 4, ... 256 entries)
// and, when `transparent` is not -1, that index transparent.
Bytes encodeGif(const Picture& picture, const Bytes& palette, int transparent = -1, bool interlaced = false);

// A PNG file read as RGBA (palette, grey and missing alpha expanded); an
// empty picture with `error` set when libpng rejects it.
Picture readPng(const Bytes& file, std::string* error = nullptr);
Picture readPngFile(const std::filesystem::path& path, std::string* error = nullptr);

// Peak signal-to-noise ratio of two pictures of the same size in dB
// (infinity when equal), over the first `channels` channels of each pixel.
double psnr(const Picture& a, const Picture& b, uint32_t channels);

}  // namespace orvex::test
