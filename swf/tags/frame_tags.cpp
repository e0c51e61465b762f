// ShowFrame and FrameLabel: frame structure of the timeline being read.
#include "swf/swf_converter.h"
#include "swf/tags/tag_handlers.h"
#include "swf/timeline/play_list.h"

namespace orvex::tags {

bool showFrame(SwfConverter&, SwfPlayList& playList, uint8_t) {
  playList.showFrame();
  return true;
}

bool frameLabel(SwfConverter& converter, SwfPlayList& playList, uint8_t) {
  // Name (STRING). Since version 6 a byte may follow: whatever its value,
  // its presence makes the label a named anchor.
  const String name = converter.readString(-1);
  bool anchor = false;
  if (converter.remaining() > 0) {
    converter.readU8();
    anchor = true;
  }
  if (converter.errorCode() != kNoError) {
    converter.fail(kErrorBadFormat);
    return false;
  }
  playList.frameLabel(name, anchor);
  return true;
}

}  // namespace orvex::tags
