// DefineShape 1 to 4 and DefineMorphShape 1 and 2, shown and morphed on a
// timeline and written as DOM shapes and shape tweens.
#include "fuzz/fuzz_support.h"
#include "swf/tag_codes.h"

using namespace orvex;

TESSAPORT_TAG_FUZZER(kTagDefineShape, kTagDefineShape2, kTagDefineShape3, kTagDefineShape4, kTagDefineMorphShape,
                     kTagDefineMorphShape2)
