// GIF pictures through giflib: the first image of the file, row by row.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "media/image/image_decoders.h"

namespace orvex {
namespace {

// An LZW code of 12 bits stands for at most 4096 pixels.
constexpr uint64_t kMaxPixelsPerByte = 4096;
// A floor so that small files may still claim a usual picture size: 100 bytes of data allow 100 *
// 4096 + 1048576 = 1458176 pixels.
constexpr uint64_t kPixelsFloor = 1 << 20;

// The whole GIF held in memory, and how many of its bytes giflib has taken so far.
struct GifSource {
  std::span<const uint8_t> data;
  size_t position = 0;
};

// giflib's input callback: copies up to `count` bytes, fewer at the end of the data and none for a
// negative count, and returns how many it copied; `position` never passes the data's size.
int readData(GifFileType* gif, GifByteType* out, int count) {
  auto* source = static_cast<GifSource*>(gif->UserData);
  const size_t n = std::min(static_cast<size_t>(count < 0 ? 0 : count), source->data.size() - source->position);
  std::memcpy(out, source->data.data() + source->position, n);
  source->position += n;
  return static_cast<int>(n);
}

// Closes the giflib handle on every return once DGifOpen has succeeded; the close's own error code
// is dropped.
struct GifFile {
  ~GifFile() {
    int ignored = 0;
    if (gif) DGifCloseFile(gif, &ignored);
  }
  GifFileType* gif = nullptr;
};

// GifErrorString may give null for a code it does not know.
std::string gifError(int code) {
  const char* text = GifErrorString(code);
  return std::string("the GIF data could not be decoded (") + (text ? text : "unknown error") + ")";
}

// The transparent colour index of a Graphic Control Extension, or -1.
int transparentIndex(const GifByteType* block) {
  // block[0] is the block's length; bit 0 of the packed byte block[1] flags transparency, and
  // block[4] is the index, so at least 4 bytes must follow the length.
  return block[0] >= 4 && (block[1] & 1) ? block[4] : -1;
}

}  // namespace

std::unique_ptr<Bitmap> decodeGif(std::span<const uint8_t> data, std::string& why) {
  GifSource source{data};
  GifFile file;
  int error = 0;
  file.gif = DGifOpen(&source, readData, &error);
  if (!file.gif) {
    why = gifError(error);
    return nullptr;
  }
  GifFileType* gif = file.gif;
  int transparent = -1;
  // Records before the first image are read in order: a later Graphic Control Extension overrides
  // an earlier one's transparency, and reaching the end before any image fails.
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &record) == GIF_ERROR) {
      why = gifError(gif->Error);
      return nullptr;
    }
    if (record == TERMINATE_RECORD_TYPE) {
      why = "the GIF data holds no picture";
      return nullptr;
    }
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
        why = gifError(gif->Error);
        return nullptr;
      }
      if (code == GRAPHICS_EXT_FUNC_CODE && block) transparent = transparentIndex(block);
      // Every sub-block is read, so that the next record type is read where it starts.
      while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
          why = gifError(gif->Error);
          return nullptr;
        }
      }
      continue;
    }
    if (record == IMAGE_DESC_RECORD_TYPE) break;
  }

  if (DGifGetImageDesc(gif) == GIF_ERROR) {
    why = gifError(gif->Error);
    return nullptr;
  }
  // The picture is the logical screen; the first image stands at its place
  // on it (an encoder may store only the part that is not transparent),
  // and the rest of the screen is transparent.
  const GifImageDesc& image = gif->Image;
  const uint64_t left = image.Left > 0 ? image.Left : 0;
  const uint64_t top = image.Top > 0 ? image.Top : 0;
  const uint64_t width = image.Width > 0 ? image.Width : 0;
  const uint64_t height = image.Height > 0 ? image.Height : 0;
  // The screen is widened when the image reaches past it: SWidth 100, Left 90 and Width 20 give
  // 110.
  const uint64_t screenWidth = std::max<uint64_t>(gif->SWidth > 0 ? gif->SWidth : 0, left + width);
  const uint64_t screenHeight = std::max<uint64_t>(gif->SHeight > 0 ? gif->SHeight : 0, top + height);
  // Checked before anything is allocated: an empty image, or more screen pixels than the data
  // could code, fails here.
  if (width == 0 || height == 0 || screenWidth * screenHeight > data.size() * kMaxPixelsPerByte + kPixelsFloor) {
    why = "the picture (" + std::to_string(screenWidth) + " x " + std::to_string(screenHeight) +
          " pixels) is larger than its data can hold";
    return nullptr;
  }
  const ColorMapObject* map = image.ColorMap ? image.ColorMap : gif->SColorMap;
  // At most 256 colours; an index at or above the count has no colour and becomes black.
  const int colorCount = map ? std::min(map->ColorCount, 256) : 0;
  const bool covers = left == 0 && top == 0 && width == screenWidth && height == screenHeight;
  // Indexed8 only when the image fills the screen and has no transparent colour; anything else
  // needs a real alpha plane.
  const bool indexed = transparent < 0 && covers;

  auto bitmap = std::make_unique<Bitmap>(indexed ? BitmapPixelFormat::Indexed8 : BitmapPixelFormat::Rgb24Alpha,
                                         static_cast<uint32_t>(screenWidth), static_cast<uint32_t>(screenHeight));
  // Allocates at first 16 bytes per byte of data; the remaining rows are allocated as they arrive.
  bitmap->allocateRows(data.size() * kFirstAllocationPerByte);
  if (indexed) {
    for (int i = 0; i < colorCount; ++i)
      bitmap->setPaletteEntry(i, map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
    bitmap->paletteCount = static_cast<uint16_t>(colorCount);
  }
  // Screen pixels from `x` to `end` of row `y` that no image pixel covers.
  auto clear = [&](uint32_t y, uint64_t x, uint64_t end) {
    std::memset(bitmap->row(y) + x * 3, 0, (end - x) * 3);
    std::memset(bitmap->alphaRow(y) + x, 0, end - x);
  };
  std::vector<GifPixelType> indexes(width);
  // Interlaced rows come in four passes: every 8th row from 0, every 8th
  // from 4, every 4th from 2, every 2nd from 1.
  static constexpr uint32_t kStart[] = {0, 4, 2, 1};
  static constexpr uint32_t kStep[] = {8, 8, 4, 2};
  const int passes = image.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const uint32_t start = image.Interlace ? kStart[pass] : 0;
    const uint32_t step = image.Interlace ? kStep[pass] : 1;
    // `y` counts rows of the image, stored on screen at row top + y.
    for (uint32_t y = start; y < height; y += step) {
      const uint32_t row = static_cast<uint32_t>(top + y);
      // Indexed rows go straight into the bitmap; others go through `indexes` and are turned into
      // colour and alpha.
      GifPixelType* line = indexed ? bitmap->row(row) : indexes.data();
      if (DGifGetLine(gif, line, static_cast<int>(width)) == GIF_ERROR) {
        why = gifError(gif->Error);
        return nullptr;
      }
      if (!indexed) {
        uint8_t* rgb = bitmap->row(row) + left * 3;
        uint8_t* alpha = bitmap->alphaRow(row) + left;
        for (uint32_t x = 0; x < width; ++x, rgb += 3) {
          const int i = indexes[x];
          // The transparent index becomes black with alpha 0, even when the colour map holds a
          // colour for it.
          const bool known = i < colorCount && i != transparent;
          rgb[0] = known ? map->Colors[i].Red : 0;
          rgb[1] = known ? map->Colors[i].Green : 0;
          rgb[2] = known ? map->Colors[i].Blue : 0;
          alpha[x] = i == transparent ? 0 : 255;
        }
        // Only the side margins of image rows are cleared here; rows above and below the image are
        // cleared after all passes.
        if (left > 0) clear(row, 0, left);
        if (left + width < screenWidth) clear(row, left + width, screenWidth);
      }
    }
  }
  // Always false for Indexed8, so only Rgb24Alpha rows are cleared.
  if (!covers) {
    for (uint32_t y = 0; y < screenHeight; ++y)
      if (y < top || y >= top + height) clear(y, 0, screenWidth);
  }
  bitmap->coverPaletteIndexes();
  return bitmap;
}

}  // namespace orvex
