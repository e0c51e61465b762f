/*
 * Encodes a Bitmap as a PNG file through libpng and writes it to an OutputStream. encodePng checks
 * the bitmap and creates libpng's write and info structs, which a PngEncode owns and its
 * destructor frees. It then runs encode, which sets a setjmp point; any libpng error goes to fail,
 * which keeps the message and jumps back, so encode returns false. The encoded bytes pass through
 * writeData into a 64 KiB buffer, which is flushed when full and once more after encoding.
 */
#include "xfl/png_encoder.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace orvex {
namespace {

struct PngEncode {
  explicit PngEncode(OutputStream& out) : out(out) {}
  // This runs on every return path of encodePng, including after a libpng error has jumped back.
  ~PngEncode() { png_destroy_write_struct(&png, info ? &info : nullptr); }
  PngEncode(const PngEncode&) = delete;
  PngEncode& operator=(const PngEncode&) = delete;

  // libpng writes a chunk in pieces (length, data, checksum); they are
  // gathered so that the stream sees large writes.
  bool flush() {
    // An empty buffer counts as written.
    const bool written = used == 0 || out.write(buffer.data(), used);
    used = 0;
    return written;
  }

  OutputStream& out;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::array<uint8_t, 64 * 1024> buffer;
  size_t used = 0;
  std::string message;
  std::vector<uint8_t> row;  // colour and alpha interleaved
};

// This is libpng's error handler. The message is kept for encodePng's `why`, and the jump returns
// to the setjmp in encode.
[[noreturn]] void fail(png_structp png, png_const_charp message) {
  static_cast<PngEncode*>(png_get_error_ptr(png))->message = message;
  png_longjmp(png, 1);
}

// libpng's warnings are dropped.
void ignore(png_structp, png_const_charp) {}

void writeData(png_structp png, png_bytep data, size_t count) {
  auto& e = *static_cast<PngEncode*>(png_get_io_ptr(png));
  while (count > 0) {
    // A full buffer is flushed before more bytes are copied in. A failed stream write becomes a
    // libpng error, which jumps out of encode.
    if (e.used == e.buffer.size() && !e.flush()) png_error(png, "the file could not be written");
    const size_t n = std::min(count, e.buffer.size() - e.used);
    std::memcpy(e.buffer.data() + e.used, data, n);
    e.used += n;
    data += n;
    count -= n;
  }
}

// Nothing to do here, because the bytes are gathered in the buffer and encodePng writes the rest
// after encoding.
void flushData(png_structp) {}

int colorType(BitmapPixelFormat format) {
  switch (format) {
    case BitmapPixelFormat::Indexed8: return PNG_COLOR_TYPE_PALETTE;
    case BitmapPixelFormat::Gray8: return PNG_COLOR_TYPE_GRAY;
    case BitmapPixelFormat::Rgb24Alpha: return PNG_COLOR_TYPE_RGB_ALPHA;
    case BitmapPixelFormat::Gray8Alpha: return PNG_COLOR_TYPE_GRAY_ALPHA;
    // Every other format is written as RGB.
    default: return PNG_COLOR_TYPE_RGB;
  }
}

// Runs libpng; false when it failed. Holds no object with a destructor, as
// libpng's error jumps back here.
bool encode(PngEncode& e, const Bitmap& bitmap, const PngSettings& settings) {
  // setjmp returns nonzero when fail jumps back.
  if (setjmp(png_jmpbuf(e.png))) return false;
  png_set_write_fn(e.png, &e, writeData, flushData);
  png_set_IHDR(e.png, e.info, bitmap.width, bitmap.height, 8, colorType(bitmap.format), PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(e.png, settings.level);
  if (settings.upFilter && bitmap.format != BitmapPixelFormat::Indexed8) png_set_filter(e.png, 0, PNG_FILTER_UP);
  if (bitmap.format == BitmapPixelFormat::Indexed8) {
    std::array<png_color, Bitmap::kPaletteEntries> palette;
    // The count is clamped to 1..kPaletteEntries: a paletteCount of 0 gives 1. Entries are four
    // bytes each, with the third byte taken as red and the first as blue.
    const uint32_t count = std::min<uint32_t>(std::max<uint32_t>(bitmap.paletteCount, 1), Bitmap::kPaletteEntries);
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* entry = &bitmap.palette[4 * i];
      palette[i] = {entry[2], entry[1], entry[0]};
    }
    png_set_PLTE(e.png, e.info, palette.data(), static_cast<int>(count));
  }
  png_write_info(e.png, e.info);
  if (!bitmap.hasAlpha()) {
    for (uint32_t y = 0; y < bitmap.height; ++y) png_write_row(e.png, bitmap.row(y));
  } else {
    const uint32_t channels = bitmap.channels();
    for (uint32_t y = 0; y < bitmap.height; ++y) {
      const uint8_t* colour = bitmap.row(y);
      const uint8_t* alpha = bitmap.alphaRow(y);
      uint8_t* out = e.row.data();
      // For example, RGB with alpha has 3 channels, so each pixel becomes 4 bytes, which matches
      // the row size set before encode.
      for (uint32_t x = 0; x < bitmap.width; ++x) {
        for (uint32_t c = 0; c < channels; ++c) *out++ = *colour++;
        *out++ = alpha[x];
      }
      png_write_row(e.png, e.row.data());
    }
  }
  png_write_end(e.png, e.info);
  return true;
}

}  // namespace

bool encodePng(const Bitmap& bitmap, OutputStream& out, std::string& why, const PngSettings& settings) {
  if (!bitmap.complete() || bitmap.width == 0 || bitmap.height == 0) {
    why = "the bitmap has no pixels";
    return false;
  }
  PngEncode e(out);
  e.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &e, fail, ignore);
  if (e.png) e.info = png_create_info_struct(e.png);
  // info stays null when png could not be created, so this one test covers both failures.
  if (!e.info) {
    why = "the PNG encoder could not be created";
    return false;
  }
  if (bitmap.hasAlpha()) e.row.resize(size_t{bitmap.width} * (bitmap.channels() + 1));
  // The final flush writes the last part of the buffer. A stream failure there gets the generic
  // message, while its code stays in `out`.
  if (!encode(e, bitmap, settings) || !e.flush()) {
    why = e.message.empty() ? "the file could not be written" : e.message;
    return false;
  }
  return true;
}

}  // namespace orvex
