/*
 * Maps a tag code to its name for messages: a table of 95 string views, indexed by code, is filled
 * at compile time and tagName reads it. Codes that are not filled in and codes past the table both
 * give an empty view, so a caller cannot tell them apart.
 */
#include "swf/tag_names.h"

#include <array>

namespace orvex {
namespace {

// The size is one past 94, the highest code named, so PlaceObject4 still fits in the table.
constexpr std::array<std::u16string_view, 95> kNames = [] {
  // Value-initialised, so every code not assigned below, such as 3, 16 or 25, holds an empty view.
  std::array<std::u16string_view, 95> n{};
  n[0] = u"End";
  n[1] = u"ShowFrame";
  n[2] = u"DefineShape";
  n[4] = u"PlaceObject";
  n[5] = u"RemoveObject";
  n[6] = u"DefineBits";
  n[7] = u"DefineButton";
  n[8] = u"JPEGTables";
  n[9] = u"SetBackgroundColor";
  n[10] = u"DefineFont";
  n[11] = u"DefineText";
  n[12] = u"DoAction";
  n[13] = u"DefineFontInfo";
  n[14] = u"DefineSound";
  n[15] = u"StartSound";
  n[17] = u"DefineButtonSound";
  n[18] = u"SoundStreamHead";
  n[19] = u"SoundStreamBlock";
  n[20] = u"DefineBitsLossless";
  n[21] = u"DefineBitsJPEG2";
  n[22] = u"DefineShape2";
  n[23] = u"DefineButtonCxform";
  n[24] = u"Protect";
  n[26] = u"PlaceObject2";
  n[28] = u"RemoveObject2";
  n[32] = u"DefineShape3";
  n[33] = u"DefineText2";
  n[34] = u"DefineButton2";
  n[35] = u"DefineBitsJPEG3";
  n[36] = u"DefineBitsLossless2";
  n[37] = u"DefineEditText";
  n[39] = u"DefineSprite";
  n[41] = u"ProductInfo";
  n[43] = u"FrameLabel";
  n[45] = u"SoundStreamHead2";
  n[46] = u"DefineMorphShape";
  n[48] = u"DefineFont2";
  n[56] = u"ExportAssets";
  n[57] = u"ImportAssets";
  n[58] = u"EnableDebugger";
  n[59] = u"DoInitAction";
  n[60] = u"DefineVideoStream";
  n[61] = u"VideoFrame";
  n[62] = u"DefineFontInfo2";
  n[63] = u"DebugID";
  n[64] = u"EnableDebugger2";
  n[65] = u"ScriptLimits";
  n[66] = u"SetTabIndex";
  n[69] = u"FileAttributes";
  n[70] = u"PlaceObject3";
  n[71] = u"ImportAssets2";
  n[73] = u"DefineFontAlignZones";
  n[74] = u"CSMTextSettings";
  n[75] = u"DefineFont3";
  n[76] = u"SymbolClass";
  n[77] = u"Metadata";
  n[78] = u"DefineScalingGrid";
  n[82] = u"DoABC";
  n[83] = u"DefineShape4";
  n[84] = u"DefineMorphShape2";
  n[86] = u"DefineSceneAndFrameLabelData";
  n[87] = u"DefineBinaryData";
  n[88] = u"DefineFontName";
  n[89] = u"StartSound2";
  n[90] = u"DefineBitsJPEG4";
  n[91] = u"DefineFont4";
  n[93] = u"EnableTelemetry";
  n[94] = u"PlaceObject4";
  return n;
}();

}  // namespace

// The bounds check keeps codes from 95 up to 1023, the largest a 10-bit tag code can be, off the
// array: tagName(83) returns u"DefineShape4", tagName(120) an empty view.
std::u16string_view tagName(uint16_t code) { return code < kNames.size() ? kNames[code] : std::u16string_view(); }

}  // namespace orvex
