// The bitmap tags: JPEG (with or without alpha and tables), PNG and GIF
// inside the JPEG tags, and the lossless formats, decoded and placed.
#include "fuzz/fuzz_support.h"
#include "swf/tag_codes.h"

using namespace orvex;

TESSAPORT_TAG_FUZZER(kTagDefineBits, kTagJpegTables, kTagDefineBitsJpeg2, kTagDefineBitsJpeg3, kTagDefineBitsJpeg4,
                     kTagDefineBitsLossless, kTagDefineBitsLossless2)
