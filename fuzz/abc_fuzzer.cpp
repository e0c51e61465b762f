// ActionScript 3 byte code: ABC blocks read and every method evaluated.
#include "fuzz/fuzz_support.h"
#include "swf/tag_codes.h"

using namespace orvex;

TESSAPORT_TAG_FUZZER(kTagDoAbc, kTagDoAbcDefine)
