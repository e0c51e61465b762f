/*
 * Encodes pictures as JPEG with libjpeg and as GIF with giflib, both into memory, decodes PNG into
 * RGBA with libpng, and compares two pictures by PSNR. giflib output goes through writeGif into a
 * GifSink. For PNG, pngRead feeds libpng from a byte vector. pngFail stores the error message and
 * long-jumps back to the setjmp in readRgba, and pngIgnore drops warnings.
 */
#include "tests/support/image_files.h"

#include <gif_lib.h>
#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <jpeglib.h>

#include "tests/support/xml_check.h"

namespace orvex::test {
namespace {

struct GifSink {
  Bytes out;
};

int writeGif(GifFileType* gif, const GifByteType* data, int count) {
  auto* sink = static_cast<GifSink*>(gif->UserData);
  sink->out.insert(sink->out.end(), data, data + count);
  // Returning the full count tells giflib that every byte was written.
  return count;
}

void pngFail(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  // This must not return to libpng; control resumes at readRgba's setjmp, which then returns
  // false.
  png_longjmp(png, 1);
}

void pngIgnore(png_structp, png_const_charp) {}

struct PngSource {
  const Bytes& data;
  size_t position = 0;
};

void pngRead(png_structp png, png_bytep out, size_t count) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  // A read past the end raises png_error, which goes through pngFail.
  if (count > source->data.size() - source->position) png_error(png, "PNG file ends early");
  std::memcpy(out, source->data.data() + source->position, count);
  source->position += count;
}

bool readRgba(png_structp png, png_infop info, Picture& picture) {
  // The setjmp sits in the same frame that calls into libpng, so the jump target stays valid for
  // the whole decode.
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  // Together these turn palette, grey, 16-bit and alpha-less images into 8-bit RGBA, four bytes
  // per pixel.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  // Adam7 images take 7 passes. Each pass rereads every row into the same buffer, so libpng merges
  // the passes in place.
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  picture.width = png_get_image_width(png, info);
  picture.height = png_get_image_height(png, info);
  picture.channels = 4;
  picture.samples.assign(size_t{picture.width} * picture.height * 4, 0);
  for (int pass = 0; pass < passes; ++pass)
    for (uint32_t y = 0; y < picture.height; ++y)
      png_read_row(png, &picture.samples[size_t{y} * picture.width * 4], nullptr);
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

Bytes encodeJpeg(const Picture& picture, JpegColor color, int quality) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = picture.width;
  info.image_height = picture.height;
  info.input_components = static_cast<int>(picture.channels);
  // Any channel count other than 1 or 3 is taken as CMYK input.
  info.in_color_space = picture.channels == 1 ? JCS_GRAYSCALE : picture.channels == 3 ? JCS_RGB : JCS_CMYK;
  jpeg_set_defaults(&info);
  switch (color) {
    case JpegColor::Grey: jpeg_set_colorspace(&info, JCS_GRAYSCALE); break;
    case JpegColor::YCbCr: jpeg_set_colorspace(&info, JCS_YCbCr); break;
    case JpegColor::Cmyk: jpeg_set_colorspace(&info, JCS_CMYK); break;
    case JpegColor::Ycck: jpeg_set_colorspace(&info, JCS_YCCK); break;
  }
  // With every sampling factor at 1, no component is subsampled (4:4:4).
  for (int c = 0; c < info.num_components; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  // TRUE limits the quantisation tables to baseline values.
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(picture.at(0, info.next_scanline));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // jpeg_mem_dest allocated the buffer with malloc, so it is copied out and freed here.
  Bytes out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

Bytes encodeGif(const Picture& picture, const Bytes& palette, int transparent, bool interlaced) {
  GifSink sink;
  int error = 0;
  GifFileType* gif = EGifOpen(&sink, writeGif, &error);
  const int colors = static_cast<int>(palette.size() / 3);
  ColorMapObject* map = GifMakeMapObject(colors, reinterpret_cast<const GifColorType*>(palette.data()));
  // true selects GIF89a, which the graphics control extension needs.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, static_cast<int>(picture.width), static_cast<int>(picture.height), map->BitsPerPixel, 0, map);
  if (transparent >= 0) {
    // A flags byte of 1 sets the transparent-colour flag; then come a delay of 0 and the index.
    const GifByteType control[4] = {1, 0, 0, static_cast<GifByteType>(transparent)};
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
  }
  EGifPutImageDesc(gif, 0, 0, static_cast<int>(picture.width), static_cast<int>(picture.height), interlaced, nullptr);
  // Interlaced rows go out in four passes: 0, 8, 16...; 4, 12...; 2, 6...; then the odd rows. A
  // height of 5 is written in the order 0, 4, 2, 1, 3.
  static constexpr uint32_t kStart[] = {0, 4, 2, 1};
  static constexpr uint32_t kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass)
    for (uint32_t y = interlaced ? kStart[pass] : 0; y < picture.height; y += interlaced ? kStep[pass] : 1)
      EGifPutLine(gif, const_cast<uint8_t*>(picture.at(0, y)), static_cast<int>(picture.width));
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return sink.out;
}

Picture readPng(const Bytes& file, std::string* error) {
  std::string message;
  Picture picture;
  PngSource source{file};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, pngFail, pngIgnore);
  png_infop info = png_create_info_struct(png);
  png_set_read_fn(png, &source, pngRead);
  if (!readRgba(png, info, picture)) {
    // On failure a partly filled picture is replaced by an empty one.
    picture = Picture{};
    if (error) *error = message;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return picture;
}

Picture readPngFile(const std::filesystem::path& path, std::string* error) {
  const std::string text = readFile(path);
  return readPng(Bytes(text.begin(), text.end()), error);
}

double psnr(const Picture& a, const Picture& b, uint32_t channels) {
  double sum = 0;
  size_t n = 0;
  for (uint32_t y = 0; y < a.height; ++y)
    for (uint32_t x = 0; x < a.width; ++x)
      for (uint32_t c = 0; c < channels; ++c, ++n) {
        const double d = static_cast<double>(a.at(x, y)[c]) - b.at(x, y)[c];
        sum += d * d;
      }
  if (sum == 0) return std::numeric_limits<double>::infinity();
  return 10 * std::log10(255.0 * 255.0 * static_cast<double>(n) / sum);
}

}  // namespace orvex::test
