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
constexpr uint64_t kPixelsFloor = 1 << 20;

struct GifSource {
  std::span<const uint8_t> data;
  size_t position = 0;
};

int readData(GifFileType* gif, GifByteType* out, int count) {
  auto* source = static_cast<GifSource*>(gif->UserData);
  const size_t n = std::min(static_cast<size_t>(count < 0 ? 0 : count), source->data.size() - source->position);
  std::memcpy(out, source->data.data() + source->position, n);
  source->position += n;
  return static_cast<int>(n);
}

struct GifFile {
  ~GifFile() {
    int ignored = 0;
    if (gif) DGifCloseFile(gif, &ignored);
  }
  GifFileType* gif = nullptr;
};

std::string gifError(int code) {
  const char* text = GifErrorString(code);
  return std::string("the GIF data could not be decoded (") + (text ? text : "unknown error") + ")";
}

// The transparent colour index of a Graphic Control Extension, or -1.
int transparentIndex(const GifByteType* block) {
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
  const GifImageDesc& image = gif->Image;
  const uint64_t width = image.Width > 0 ? image.Width : 0;
  const uint64_t height = image.Height > 0 ? image.Height : 0;
  if (width == 0 || height == 0 || width * height > data.size() * kMaxPixelsPerByte + kPixelsFloor) {
    why = "the picture (" + std::to_string(width) + " x " + std::to_string(height) +
          " pixels) is larger than its data can hold";
    return nullptr;
  }
  const ColorMapObject* map = image.ColorMap ? image.ColorMap : gif->SColorMap;
  const int colorCount = map ? std::min(map->ColorCount, 256) : 0;

  auto bitmap = std::make_unique<Bitmap>(transparent < 0 ? BitmapPixelFormat::Indexed8 : BitmapPixelFormat::Rgb24Alpha,
                                         static_cast<uint32_t>(width), static_cast<uint32_t>(height));
  bitmap->allocateRows(data.size() * kFirstAllocationPerByte);
  if (transparent < 0) {
    for (int i = 0; i < colorCount; ++i)
      bitmap->setPaletteEntry(i, map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
    bitmap->paletteCount = static_cast<uint16_t>(colorCount);
  }
  std::vector<GifPixelType> indexes(width);
  // Interlaced rows come in four passes: every 8th row from 0, every 8th
  // from 4, every 4th from 2, every 2nd from 1.
  static constexpr uint32_t kStart[] = {0, 4, 2, 1};
  static constexpr uint32_t kStep[] = {8, 8, 4, 2};
  const int passes = image.Interlace ? 4 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    const uint32_t start = image.Interlace ? kStart[pass] : 0;
    const uint32_t step = image.Interlace ? kStep[pass] : 1;
    for (uint32_t y = start; y < height; y += step) {
      GifPixelType* line = transparent < 0 ? bitmap->row(y) : indexes.data();
      if (DGifGetLine(gif, line, static_cast<int>(width)) == GIF_ERROR) {
        why = gifError(gif->Error);
        return nullptr;
      }
      if (transparent >= 0) {
        uint8_t* rgb = bitmap->row(y);
        uint8_t* alpha = bitmap->alphaRow(y);
        for (uint32_t x = 0; x < width; ++x, rgb += 3) {
          const int i = indexes[x];
          const bool known = i < colorCount && i != transparent;
          rgb[0] = known ? map->Colors[i].Red : 0;
          rgb[1] = known ? map->Colors[i].Green : 0;
          rgb[2] = known ? map->Colors[i].Blue : 0;
          alpha[x] = i == transparent ? 0 : 255;
        }
      }
    }
  }
  bitmap->coverPaletteIndexes();
  return bitmap;
}

}  // namespace orvex
