// What the bitmap tag readers share: entering a decoded bitmap into the
// library, the warning for one that could not be decoded, and reading an
// exact number of inflated bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "model/bitmap.h"
#include "model/import_limits.h"
#include "model/symbol.h"

namespace orvex {

class InputStream;
class SwfConverter;

// The definition being read: its character and the library number it took.
struct BitmapDefinition {
  uint16_t characterId = 0;
  LibraryNumber number = 0;
};

// Names `bitmap` after its library number and adds it to the library, or
// leaves it out (with a warning) when the import holds too much already.
void addBitmap(SwfConverter& converter, const BitmapDefinition& definition, std::unique_ptr<Bitmap> bitmap);

// Why a bitmap whose pixels could not be allocated is left out: the movie
// goes on without it.
inline constexpr std::string_view kTooLargeForMemory =
    "the bitmap takes more memory than one piece of a movie may (256 MiB), or than there is";
static_assert(ImportLimits{}.pieceBytes == uint64_t{256} << 20, "kTooLargeForMemory states the limit");

// Adds the import's warning for a bitmap that could not be decoded:
// bitmap "Symbol 00003" (character 5): <why>.
void warnBitmap(SwfConverter& converter, const BitmapDefinition& definition, std::string_view why);

// Reads exactly `count` bytes from `stream` (a zlib stream) into `out`;
// false when fewer came (short or damaged data).
bool readExactly(InputStream& stream, uint8_t* out, size_t count);

}  // namespace orvex
