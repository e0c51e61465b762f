// JPEG pictures through libjpeg, decoded from memory one row at a time
// straight into the bitmap's rows.
#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <vector>

#include "media/image/image_decoders.h"

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace orvex {
namespace {

// A progressive JPEG costs one pass over the picture per scan; real ones
// have about ten.
constexpr int kMaxScans = 500;
// JPEG coding needs at least a bit per 8x8 block and component, so a JPEG
// cannot stand for more than about 1024 bytes of pixels per byte of data;
// twice that, and a floor for the smallest pictures, is what a picture may
// claim before it is taken for a lie. The same bound on blocks holds the
// coefficients (128 bytes a block) that progressive JPEGs keep.
constexpr uint64_t kMaxPixelBytesPerByte = 2048;
constexpr uint64_t kPixelBytesFloor = 1 << 20;
constexpr uint64_t kMemoryPerByte = 8 * 128;
constexpr uint64_t kMemoryFloor = 16 << 20;

// libjpeg reports fatal errors through error_exit, which must not return:
// it jumps back to the decoder, which then cleans up.
struct JpegError {
  jpeg_error_mgr manager;  // first, so that libjpeg's pointer is also ours
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX] = {};
};

struct JpegDecode {
  JpegDecode() { info.err = nullptr; }
  ~JpegDecode() {
    if (created) jpeg_destroy_decompress(&info);
  }
  JpegDecode(const JpegDecode&) = delete;
  JpegDecode& operator=(const JpegDecode&) = delete;

  jpeg_decompress_struct info{};
  JpegError error{};
  jpeg_progress_mgr progress{};
  bool created = false;
  std::unique_ptr<Bitmap> bitmap;
  std::vector<uint8_t> cmykRow;
};

[[noreturn]] void fail(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  info->err->format_message(info, error->message);
  std::longjmp(error->jump, 1);
}

// Warnings (damaged data, which libjpeg pads) and trace messages are not
// printed.
void quiet(j_common_ptr) {}

void limitScans(j_common_ptr info) {
  const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->progressive_mode && decompress->input_scan_number > kMaxScans) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    std::snprintf(error->message, sizeof error->message, "more than %d progressive scans", kMaxScans);
    std::longjmp(error->jump, 1);
  }
}

// CMYK in a file with the APP14 colour marker is inverted (0 is full ink); both
// forms become the RGB of the inks on white.
void cmykToRgb(const uint8_t* cmyk, uint8_t* rgb, uint32_t width, bool inverted) {
  for (uint32_t x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
    const uint32_t k = inverted ? cmyk[3] : 255u - cmyk[3];
    for (int c = 0; c < 3; ++c) {
      const uint32_t v = inverted ? cmyk[c] : 255u - cmyk[c];
      rgb[c] = static_cast<uint8_t>((v * k + 127) / 255);
    }
  }
}

// Runs libjpeg over `data` into d.bitmap; false when libjpeg failed (its
// message is in d.error). Holds no object with a destructor, as the jump
// back from libjpeg would skip it.
bool decode(JpegDecode& d, std::span<const uint8_t> data, bool withAlpha, std::string& why) {
  jpeg_decompress_struct& info = d.info;
  if (setjmp(d.error.jump)) return false;
  jpeg_create_decompress(&info);
  d.created = true;
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);

  uint32_t channels = 3;
  BitmapPixelFormat format = withAlpha ? BitmapPixelFormat::Rgb24Alpha : BitmapPixelFormat::Rgb24;
  bool cmyk = false;
  switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
      info.out_color_space = JCS_GRAYSCALE;
      channels = 1;
      format = withAlpha ? BitmapPixelFormat::Gray8Alpha : BitmapPixelFormat::Gray8;
      break;
    case JCS_CMYK:
    case JCS_YCCK:
      // libjpeg turns YCCK into CMYK; the rows are converted below.
      info.out_color_space = JCS_CMYK;
      cmyk = true;
      break;
    default:
      info.out_color_space = JCS_RGB;
      break;
  }
  const uint64_t pixelBytes = uint64_t{info.image_width} * info.image_height * (withAlpha ? channels + 1 : channels);
  if (pixelBytes > data.size() * kMaxPixelBytesPerByte + kPixelBytesFloor) {
    why = "the picture (" + std::to_string(info.image_width) + " x " + std::to_string(info.image_height) +
          " pixels) is larger than its data can hold";
    return true;
  }
  // Progressive and multi-scan JPEGs keep the whole picture's coefficients.
  info.mem->max_memory_to_use =
      static_cast<long>(std::min<uint64_t>(data.size() * kMemoryPerByte + kMemoryFloor, LONG_MAX));
  d.progress.progress_monitor = limitScans;
  info.progress = &d.progress;

  jpeg_start_decompress(&info);
  d.bitmap = std::make_unique<Bitmap>(format, info.output_width, info.output_height);
  Bitmap& bitmap = *d.bitmap;
  // libjpeg delivers every row, data or not (it pads damaged data), and the
  // size has passed the bound above: the rows are allocated in one go.
  bitmap.allocateRows(std::numeric_limits<uint64_t>::max());
  if (cmyk) d.cmykRow.resize(size_t{info.output_width} * 4);
  while (info.output_scanline < info.output_height) {
    const uint32_t y = info.output_scanline;
    JSAMPROW row = cmyk ? d.cmykRow.data() : bitmap.row(y);
    if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
    if (cmyk) cmykToRgb(d.cmykRow.data(), bitmap.row(y), info.output_width, info.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&info);
  return true;
}

}  // namespace

std::unique_ptr<Bitmap> decodeJpeg(std::span<const uint8_t> data, bool withAlpha, std::string& why) {
  JpegDecode d;
  d.info.err = jpeg_std_error(&d.error.manager);
  d.error.manager.error_exit = fail;
  d.error.manager.output_message = quiet;
  if (!decode(d, data, withAlpha, why)) {
    why = std::string("the JPEG data could not be decoded (") + d.error.message + ")";
    return nullptr;
  }
  if (!why.empty() || !d.bitmap) return nullptr;
  if (!d.bitmap->complete()) {
    why = "the JPEG data could not be decoded";
    return nullptr;
  }
  return std::move(d.bitmap);
}

}  // namespace orvex
