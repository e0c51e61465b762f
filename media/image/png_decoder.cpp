// PNG pictures through libpng, from memory. Gamma and colour profiles are
// ignored, as players ignore them: the stored samples are the picture.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

#include "media/image/image_decoders.h"

namespace orvex {
namespace {

struct PngSource {
  std::span<const uint8_t> data;
  size_t position = 0;
};

struct PngDecode {
  ~PngDecode() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }

  png_structp png = nullptr;
  png_infop info = nullptr;
  PngSource source;
  std::string message;
  std::unique_ptr<Bitmap> bitmap;
  std::vector<uint8_t> rows;  // interleaved colour and alpha: a row, or the whole interlaced picture
  bool rowsRead = false;      // every row is in the bitmap
};

[[noreturn]] void fail(png_structp png, png_const_charp message) {
  static_cast<PngDecode*>(png_get_error_ptr(png))->message = message;
  png_longjmp(png, 1);
}

void ignore(png_structp, png_const_charp) {}

void readData(png_structp png, png_bytep out, size_t count) {
  PngSource& source = static_cast<PngDecode*>(png_get_io_ptr(png))->source;
  if (count > source.data.size() - source.position) png_error(png, "the data ends inside the picture");
  std::memcpy(out, source.data.data() + source.position, count);
  source.position += count;
}

// Copies an interleaved row (colour channels then alpha per pixel) into a
// bitmap row and its alpha row.
void splitRow(const uint8_t* in, uint8_t* colour, uint8_t* alpha, uint32_t width, uint32_t channels) {
  for (uint32_t x = 0; x < width; ++x) {
    for (uint32_t c = 0; c < channels; ++c) *colour++ = *in++;
    *alpha++ = *in++;
  }
}

// Runs libpng over the source into d.bitmap; false when libpng failed (its
// message is in d.message). Holds no object with a destructor, as libpng's
// error jumps back here.
bool decode(PngDecode& d, std::string& why) {
  if (setjmp(png_jmpbuf(d.png))) return false;
  png_read_info(d.png, d.info);
  const png_uint_32 width = png_get_image_width(d.png, d.info);
  const png_uint_32 height = png_get_image_height(d.png, d.info);
  // The filtered rows as stored, which the deflate data has to hold.
  const uint64_t storedBits = uint64_t{width} * png_get_channels(d.png, d.info) * png_get_bit_depth(d.png, d.info);
  const uint64_t storedBytes = uint64_t{height} * ((storedBits + 7) / 8 + 1);
  const int colorType = png_get_color_type(d.png, d.info);
  const bool indexed = colorType == PNG_COLOR_TYPE_PALETTE && !png_get_valid(d.png, d.info, PNG_INFO_tRNS);
  if (indexed) {
    png_set_packing(d.png);  // 1, 2 and 4-bit indexes become bytes
  } else {
    png_set_expand(d.png);  // palette to RGB, tRNS to alpha, small grey to 8 bits
    png_set_scale_16(d.png);
  }
  const int passes = png_set_interlace_handling(d.png);
  png_read_update_info(d.png, d.info);

  const uint32_t channels = png_get_channels(d.png, d.info);
  BitmapPixelFormat format;
  switch (png_get_color_type(d.png, d.info)) {
    case PNG_COLOR_TYPE_PALETTE: format = BitmapPixelFormat::Indexed8; break;
    case PNG_COLOR_TYPE_GRAY: format = BitmapPixelFormat::Gray8; break;
    case PNG_COLOR_TYPE_GRAY_ALPHA: format = BitmapPixelFormat::Gray8Alpha; break;
    case PNG_COLOR_TYPE_RGB: format = BitmapPixelFormat::Rgb24; break;
    default: format = BitmapPixelFormat::Rgb24Alpha; break;
  }
  if (storedBytes > inflateBound(d.source.data.size())) {
    why = "the picture (" + std::to_string(width) + " x " + std::to_string(height) +
          " pixels) is larger than its data can hold";
    return true;
  }
  d.bitmap = std::make_unique<Bitmap>(format, width, height);
  Bitmap& bitmap = *d.bitmap;
  bitmap.allocateRows(d.source.data.size() * kFirstAllocationPerByte);
  if (format == BitmapPixelFormat::Indexed8) {
    png_colorp palette = nullptr;
    int count = 0;
    png_get_PLTE(d.png, d.info, &palette, &count);
    for (int i = 0; i < count; ++i) bitmap.setPaletteEntry(i, palette[i].red, palette[i].green, palette[i].blue);
    bitmap.paletteCount = static_cast<uint16_t>(count);
  }

  if (!bitmap.hasAlpha()) {
    // Interlaced pictures are refined in place over seven passes.
    for (int pass = 0; pass < passes; ++pass)
      for (uint32_t y = 0; y < height; ++y) png_read_row(d.png, bitmap.row(y), nullptr);
  } else if (passes == 1) {
    d.rows.resize(size_t{width} * channels);
    for (uint32_t y = 0; y < height; ++y) {
      png_read_row(d.png, d.rows.data(), nullptr);
      splitRow(d.rows.data(), bitmap.row(y), bitmap.alphaRow(y), width, channels - 1);
    }
  } else {
    const size_t rowBytes = size_t{width} * channels;
    d.rows.resize(rowBytes * height);
    for (int pass = 0; pass < passes; ++pass)
      for (uint32_t y = 0; y < height; ++y) png_read_row(d.png, d.rows.data() + y * rowBytes, nullptr);
    for (uint32_t y = 0; y < height; ++y)
      splitRow(d.rows.data() + y * rowBytes, bitmap.row(y), bitmap.alphaRow(y), width, channels - 1);
  }
  d.rowsRead = true;
  bitmap.coverPaletteIndexes();
  // Damage after the picture (a missing end chunk) loses nothing.
  png_read_end(d.png, nullptr);
  return true;
}

}  // namespace

std::unique_ptr<Bitmap> decodePng(std::span<const uint8_t> data, std::string& why) {
  PngDecode d;
  d.source.data = data;
  d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, fail, ignore);
  if (d.png) d.info = png_create_info_struct(d.png);
  if (!d.info) {
    why = "the PNG decoder could not be created";
    return nullptr;
  }
  png_set_read_fn(d.png, &d, readData);
  png_set_user_limits(d.png, Bitmap::kMaxSide, Bitmap::kMaxSide);
  // Checksums of ancillary chunks are not worth failing a picture for.
  png_set_crc_action(d.png, PNG_CRC_DEFAULT, PNG_CRC_WARN_DISCARD);
  if (!decode(d, why) && !d.rowsRead) {
    why = "the PNG data could not be decoded (" + d.message + ")";
    return nullptr;
  }
  if (!why.empty() || !d.bitmap || !d.bitmap->complete()) {
    if (why.empty()) why = "the PNG data could not be decoded";
    return nullptr;
  }
  return std::move(d.bitmap);
}

}  // namespace orvex
