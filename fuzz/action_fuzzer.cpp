// ActionScript 2 byte code: frame scripts, init clips (with their
// classes), buttons with their condition handlers, and placements with
// clip actions, all decompiled.
#include "fuzz/fuzz_support.h"
#include "swf/tag_codes.h"

using namespace orvex;

TESSAPORT_TAG_FUZZER(kTagDoAction, kTagDoInitAction, kTagDefineButton, kTagDefineButton2, kTagDefineButtonSound,
                     kTagDefineButtonCxform, kTagPlaceObject2, kTagPlaceObject3)
