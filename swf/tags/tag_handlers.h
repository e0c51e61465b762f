// The tag handlers that the tag table names (signature: TagHandler). Each
// family lives in a file of its own; a handler is declared here together
// with its table entry's tag codes and variants.
#pragma once

#include <cstdint>

namespace orvex {

class SwfConverter;
class SwfPlayList;

namespace tags {

// Timeline control, played back on the timeline the tag belongs to.
bool showFrame(SwfConverter& converter, SwfPlayList& playList, uint8_t variant);     // 1
bool frameLabel(SwfConverter& converter, SwfPlayList& playList, uint8_t variant);    // 43
bool placeObject(SwfConverter& converter, SwfPlayList& playList, uint8_t version);   // 4, 26, 70, 94: 1 to 3, 3
bool removeObject(SwfConverter& converter, SwfPlayList& playList, uint8_t version);  // 5, 28: 1, 2

// Movie settings.
bool setBackgroundColor(SwfConverter& converter, SwfPlayList& playList, uint8_t variant);  // 9
bool fileAttributes(SwfConverter& converter, SwfPlayList& playList, uint8_t variant);      // 69
bool enableDebugger(SwfConverter& converter, SwfPlayList& playList, uint8_t variant);      // 58, 64
bool metadata(SwfConverter& converter, SwfPlayList& playList, uint8_t variant);            // 77

// Linkage of defined characters.
bool exportAssets(SwfConverter& converter, SwfPlayList& playList, uint8_t variant);       // 56
bool symbolClass(SwfConverter& converter, SwfPlayList& playList, uint8_t variant);        // 76
bool defineScalingGrid(SwfConverter& converter, SwfPlayList& playList, uint8_t variant);  // 78

bool defineBinaryData(SwfConverter& converter, SwfPlayList& playList, uint8_t variant);  // 87

// Shapes and morph shapes.
bool defineShape(SwfConverter& converter, SwfPlayList& playList, uint8_t version);       // 2, 22, 32, 83: 1 to 4
bool defineMorphShape(SwfConverter& converter, SwfPlayList& playList, uint8_t version);  // 46, 84: 1, 2

// Bitmaps.
bool defineBitsJpeg(SwfConverter& converter, SwfPlayList& playList, uint8_t version);      // 6, 21, 35, 90: 1 to 4
bool defineBitsLossless(SwfConverter& converter, SwfPlayList& playList, uint8_t version);  // 20, 36: 1, 2
bool jpegTables(SwfConverter& converter, SwfPlayList& playList, uint8_t variant);          // 8

// Fonts and texts.
bool defineFont(SwfConverter& converter, SwfPlayList& playList, uint8_t version);      // 10, 48, 75, 91: 1 to 4
bool defineFontInfo(SwfConverter& converter, SwfPlayList& playList, uint8_t version);  // 13, 62: 1, 2
bool defineFontName(SwfConverter& converter, SwfPlayList& playList, uint8_t variant);  // 88
bool defineText(SwfConverter& converter, SwfPlayList& playList, uint8_t version);      // 11, 33: 1, 2
bool defineEditText(SwfConverter& converter, SwfPlayList& playList, uint8_t variant);  // 37

// Sounds and video.
bool defineSound(SwfConverter& converter, SwfPlayList& playList, uint8_t variant);         // 14
bool startSound(SwfConverter& converter, SwfPlayList& playList, uint8_t version);          // 15, 89: 1, 2
bool soundStreamHead(SwfConverter& converter, SwfPlayList& playList, uint8_t variant);     // 18, 45
bool soundStreamBlock(SwfConverter& converter, SwfPlayList& playList, uint8_t variant);    // 19
bool defineVideoStream(SwfConverter& converter, SwfPlayList& playList, uint8_t variant);   // 60
bool videoFrame(SwfConverter& converter, SwfPlayList& playList, uint8_t variant);          // 61

// Buttons.
bool defineButton(SwfConverter& converter, SwfPlayList& playList, uint8_t version);        // 7, 34: 1, 2
bool defineButtonSound(SwfConverter& converter, SwfPlayList& playList, uint8_t variant);   // 17
bool defineButtonCxform(SwfConverter& converter, SwfPlayList& playList, uint8_t variant);  // 23

// Scripts.
bool doAction(SwfConverter& converter, SwfPlayList& playList, uint8_t variant);      // 12
bool doInitAction(SwfConverter& converter, SwfPlayList& playList, uint8_t variant);  // 59
bool doAbc(SwfConverter& converter, SwfPlayList& playList, uint8_t variant);         // 72, 82: 0, 1

}  // namespace tags
}  // namespace orvex
