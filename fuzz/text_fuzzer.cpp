// Fonts, their information and names, static texts over them, and edit
// texts with their HTML, written as text elements.
#include "fuzz/fuzz_support.h"
#include "swf/tag_codes.h"

using namespace orvex;

TESSAPORT_TAG_FUZZER(kTagDefineFont, kTagDefineFont2, kTagDefineFont3, kTagDefineFont4, kTagDefineFontInfo,
                     kTagDefineFontInfo2, kTagDefineFontName, kTagDefineText, kTagDefineText2, kTagDefineEditText)
