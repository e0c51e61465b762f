// Tags that set properties of the whole movie.
#include "model/document.h"
#include "swf/swf_converter.h"
#include "swf/tags/tag_handlers.h"

namespace orvex::tags {

bool setBackgroundColor(SwfConverter& converter, SwfPlayList&, uint8_t) {
  const Color color = converter.readColor(false);  // RGB
  if (converter.errorCode() != kNoError) return false;
  converter.document().backgroundColor = color;
  converter.document().hasBackgroundColor = true;
  return true;
}

bool fileAttributes(SwfConverter& converter, SwfPlayList&, uint8_t) {
  // UB[1] reserved, UB[1] UseDirectBlit, UB[1] UseGPU, UB[1] HasMetadata,
  // UB[1] ActionScript3, UB[2] reserved, UB[1] UseNetwork, UB[24] reserved.
  converter.readBits(1);
  const bool useDirectBlit = converter.readBits(1);
  const bool useGpu = converter.readBits(1);
  converter.readBits(1);
  const bool actionScript3 = converter.readBits(1);
  converter.readBits(2);
  const bool useNetwork = converter.readBits(1);
  converter.readBits(24);
  if (converter.errorCode() != kNoError) return false;
  Document& document = converter.document();
  if (useDirectBlit)
    document.renderMode = RenderMode::Direct;
  else if (useGpu)
    document.renderMode = RenderMode::Gpu;
  if (actionScript3) document.actionScriptVersion = 3;
  if (useNetwork) document.networkAccess = true;
  return true;
}

bool enableDebugger(SwfConverter& converter, SwfPlayList&, uint8_t) {
  // The password digest (after a reserved u16 in EnableDebugger2) is not
  // kept: the tag loop skips it.
  converter.document().debuggingPermitted = true;
  return true;
}

bool metadata(SwfConverter& converter, SwfPlayList&, uint8_t) {
  // The raw XMP text, kept as it is.
  if (converter.remaining() == 0) return true;
  std::vector<uint8_t> bytes;
  if (!converter.readRestOfTag(bytes)) return false;
  converter.document().metadata = std::move(bytes);
  return true;
}

}  // namespace orvex::tags
