// Event sounds of every coding, stream heads and blocks, sound starts, and
// video streams with their frames.
#include "fuzz/fuzz_support.h"
#include "swf/tag_codes.h"

using namespace orvex;

TESSAPORT_TAG_FUZZER(kTagDefineSound, kTagStartSound, kTagStartSound2, kTagSoundStreamHead, kTagSoundStreamHead2,
                     kTagSoundStreamBlock, kTagDefineVideoStream, kTagVideoFrame)
