// JPEGTables, DefineBits, DefineBitsJPEG2, DefineBitsJPEG3 and
// DefineBitsJPEG4: JPEG pictures (since SWF 8 also PNG and GIF data), the
// last two with an alpha plane.
//
// A picture that cannot be decoded is left out with a warning; the import
// goes on. Only data that ends inside its tag (a truncated movie) fails it.
#include <algorithm>
#include <new>
#include <vector>

#include "media/image/image_decoders.h"
#include "media/image/straight_alpha.h"
#include "stream/zlib_input_stream.h"
#include "swf/swf_converter.h"
#include "swf/tags/bitmap_symbols.h"
#include "swf/tags/tag_handlers.h"

namespace orvex {
namespace {

constexpr uint8_t kMarkerPair[] = {0xFF, 0xD9, 0xFF, 0xD8};

// Drops every FF D9 FF D8 (an end-of-image marker followed by a
// start-of-image marker) from a JPEG buffer. Movies join tables and image
// with this pair, and old encoders put it in front of the data; libjpeg
// wants one stream. Bytes after a dropped pair are tested from where the
// pair began, never together with bytes before it.
void dropMarkerPairs(std::vector<uint8_t>& data) {
  size_t out = 0;
  size_t in = 0;
  const size_t n = data.size();
  while (in < n) {
    if (n - in >= 4 && std::equal(std::begin(kMarkerPair), std::end(kMarkerPair), data.begin() + in)) {
      in += 4;
      continue;
    }
    data[out++] = data[in++];
  }
  data.resize(out);
}

std::unique_ptr<Bitmap> decodePicture(std::vector<uint8_t>& buffer, size_t tablesLength, bool withAlpha,
                                      std::string& why) {
  const std::span<const uint8_t> image(buffer.data() + tablesLength, buffer.size() - tablesLength);
  switch (image[0]) {
    case 0xFF:
      dropMarkerPairs(buffer);
      return decodeJpeg(buffer, withAlpha, why);
    case 0x89:
      return decodePng(image, why);
    case 0x47:
      return decodeGif(image, why);
    default:
      why = "the image data is neither JPEG, PNG nor GIF";
      return nullptr;
  }
}

// Gives a PNG or GIF picture the tag's alpha plane, on top of any
// transparency of its own (its colour is straight already).
std::unique_ptr<Bitmap> withAlphaPlane(std::unique_ptr<Bitmap> picture, std::vector<uint8_t> plane) {
  Bitmap& in = *picture;
  if (in.format == BitmapPixelFormat::Rgb24 || in.format == BitmapPixelFormat::Gray8) {
    // Same rows, a plane more.
    in.format = in.format == BitmapPixelFormat::Rgb24 ? BitmapPixelFormat::Rgb24Alpha : BitmapPixelFormat::Gray8Alpha;
    in.alpha = std::move(plane);
    return picture;
  }
  if (in.hasAlpha()) {
    for (size_t i = 0; i < plane.size(); ++i) in.alpha[i] = static_cast<uint8_t>((in.alpha[i] * plane[i] + 127) / 255);
    return picture;
  }
  auto out = std::make_unique<Bitmap>(BitmapPixelFormat::Rgb24Alpha, in.width, in.height);
  for (uint32_t y = 0; y < in.height; ++y) {
    const uint8_t* indexes = in.row(y);
    uint8_t* rgb = out->row(y);
    for (uint32_t x = 0; x < in.width; ++x, rgb += 3) {
      const uint8_t* entry = &in.palette[4 * indexes[x]];
      rgb[0] = entry[2];
      rgb[1] = entry[1];
      rgb[2] = entry[0];
    }
    std::copy_n(plane.data() + size_t{y} * in.width, in.width, out->alphaRow(y));
  }
  return out;
}

constexpr const char* kTagNames[] = {"", "DefineBits", "DefineBitsJPEG2", "DefineBitsJPEG3", "DefineBitsJPEG4"};

}  // namespace

namespace tags {

bool jpegTables(SwfConverter& converter, SwfPlayList&, uint8_t) {
  // JPEGData: the rest of the tag, the tables every DefineBits of the movie
  // decodes with.
  std::vector<uint8_t>& tables = converter.jpegTables();
  if (!converter.readRestOfTag(tables)) return false;
  // Before SWF 8 the tables may begin with a marker pair of their own.
  if (converter.version() < 8 && tables.size() > 4 &&
      std::equal(std::begin(kMarkerPair), std::end(kMarkerPair), tables.begin()))
    tables.erase(tables.begin(), tables.begin() + 4);
  return true;
}

bool defineBitsJpeg(SwfConverter& converter, SwfPlayList&, uint8_t version) {
  // CharacterID (u16); for JPEG3 and 4 AlphaDataOffset (u32), for JPEG4
  // DeblockParam (u16, a playback filter); the image data, up to the end
  // of the tag or AlphaDataOffset bytes; then the alpha plane as zlib data.
  if (converter.remaining() < 2) {
    converter.warn(String::format(u"a %s tag is too short to define a bitmap", kTagNames[version]));
    return true;
  }
  BitmapDefinition definition;
  definition.characterId = converter.readU16();
  definition.number = converter.registerCharacter(definition.characterId);
  if (definition.number == 0) return false;

  uint32_t imageLength = converter.remaining();
  if (version >= 3) {
    if (converter.remaining() < (version == 4 ? 6u : 4u)) {
      warnBitmap(converter, definition, "the tag is too short");
      return true;
    }
    imageLength = converter.readU32();
    if (version == 4) converter.readU16();
    if (imageLength > converter.remaining()) {
      warnBitmap(converter, definition, "the image data runs past the end of the tag");
      return true;
    }
  }
  if (imageLength < 4) {
    warnBitmap(converter, definition, "the image data is shorter than 4 bytes");
    return true;
  }

  std::vector<uint8_t> buffer;
  if (!converter.readBytes(buffer, imageLength)) return false;
  // DefineBits holds only the image: the tables come first.
  const std::vector<uint8_t>& tables = converter.jpegTables();
  const size_t tablesLength = version == 1 ? tables.size() : 0;
  buffer.insert(buffer.begin(), tables.begin(), tables.begin() + static_cast<std::ptrdiff_t>(tablesLength));

  const bool jpeg = buffer[tablesLength] == 0xFF;
  const bool hasAlphaData = version >= 3 && converter.remaining() > 0;
  std::string why;
  std::unique_ptr<Bitmap> bitmap;
  try {
    bitmap = decodePicture(buffer, tablesLength, jpeg && hasAlphaData, why);
  } catch (const std::bad_alloc&) {
    why = kTooLargeForMemory;
  }
  if (!bitmap) {
    warnBitmap(converter, definition, why);
    return true;
  }
  buffer = {};

  if (hasAlphaData) {
    // One opacity byte per pixel; what the zlib data holds beyond them is
    // never inflated.
    const size_t pixels = size_t{bitmap->width} * bitmap->height;
    ZlibInputStream inflater(converter);
    std::vector<uint8_t> plane(jpeg ? 0 : pixels);
    if (!readExactly(inflater, jpeg ? bitmap->alpha.data() : plane.data(), pixels)) {
      if (converter.errorCode() != kNoError) return false;
      warnBitmap(converter, definition, "the alpha data is short or damaged");
      return true;
    }
    if (jpeg) {
      // The JPEG holds colour premultiplied by the plane.
      for (uint32_t y = 0; y < bitmap->height; ++y)
        straightenPixels(bitmap->row(y), bitmap->width, bitmap->channels(), bitmap->alphaRow(y));
    } else {
      bitmap = withAlphaPlane(std::move(bitmap), std::move(plane));
    }
  }
  addBitmap(converter, definition, std::move(bitmap));
  return true;
}

}  // namespace tags
}  // namespace orvex
