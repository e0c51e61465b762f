#include "swf/tags/frame_script.h"

#include <vector>

#include "as2/movie_scripts.h"
#include "code/statement.h"
#include "model/movie_clip.h"
#include "model/scene.h"
#include "swf/swf_converter.h"
#include "swf/tags/tag_handlers.h"
#include "swf/timeline/play_list.h"

namespace orvex {

String framePlace(const SwfConverter& converter, const SwfPlayList& playList) {
  const int32_t frame = playList.frameCount() + 1;
  const Timeline* timeline = &playList.timeline();
  for (const auto& scene : converter.document().scenes)
    if (scene.get() == timeline) return String::format(u"frame %d of %s", frame, scene->name);
  for (const auto& [number, symbol] : converter.document().library) {
    const auto* clip = dynamic_cast<const MovieClip*>(symbol.get());
    if (clip && clip->timeline() == timeline) return String::format(u"frame %d of symbol \"%s\"", frame, symbol->name);
  }
  return String::format(u"frame %d", frame);
}

namespace tags {

bool doAction(SwfConverter& converter, SwfPlayList& playList, uint8_t) {
  // Actions up to the end of the tag; the script is read from a copy, so
  // that a script that cannot be decompiled leaves the movie readable.
  std::vector<uint8_t> actions;
  if (!converter.readRestOfTag(actions)) return false;
  auto script = std::make_unique<ActionScript>();
  const as2::DecompileResult result = as2::decompileFrameScript(actions, converter.version(), *script->root);
  if (!result.complete)
    converter.warn(String::format(u"frame script of %s: %s", framePlace(converter, playList), result.problem));
  playList.frameScript(std::move(script));
  return true;
}

}  // namespace tags
}  // namespace orvex
