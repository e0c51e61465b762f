// DoInitAction: the init clip of a movie-clip symbol, kept as the script
// of the first frame of the symbol's action layer. Init clips of the
// "__Packages" tree hold compiled classes, which become class files.
#include <vector>

#include "as2/movie_scripts.h"
#include "model/document.h"
#include "model/movie_clip.h"
#include "resources/string_ids.h"
#include "swf/swf_converter.h"
#include "swf/tags/tag_handlers.h"

namespace orvex::tags {
namespace {

// The first frame of the symbol's action layer, made when missing.
FrameClip& actionFrame(MovieClip& clip) {
  if (!clip.timeline()) clip.setTimeline(std::make_unique<Timeline>());
  Timeline& timeline = *clip.timeline();
  const String name = String::load(ids::kActionLayer);
  Layer* layer = timeline.findLayer(name.view());
  if (!layer) layer = timeline.prependLayer(std::make_unique<Layer>(name));
  if (layer->clipCount() == 0) layer->appendClip(1);
  return *layer->clipAt(0);
}

}  // namespace

bool doInitAction(SwfConverter& converter, SwfPlayList&, uint8_t) {
  const uint16_t spriteId = converter.readU16();
  std::vector<uint8_t> actions;
  if (!converter.readRestOfTag(actions)) return false;
  Symbol* symbol = converter.document().findSymbol(converter.lookupCharacter(spriteId));
  auto* clip = symbol && symbol->kind() == SymbolKind::MovieClip ? dynamic_cast<MovieClip*>(symbol) : nullptr;
  const String place = clip ? String::format(u"init clip of symbol \"%s\" (character %d)", clip->name, spriteId)
                            : String::format(u"init clip of character %d", spriteId);

  StatementPtr initClip =
      as2::decompileInitClip(actions, converter.version(), clip, converter.document().scriptFiles,
                             [&](const String& what) { converter.warn(String::format(u"%s: %s", place, what)); });
  if (!initClip) return true;

  FrameClip& frame = actionFrame(*clip);
  if (!frame.script) {
    frame.setScript(std::make_unique<ActionScript>(std::move(initClip)));
    return true;
  }
  StatementPtr root = makeBlock();
  root->appendChild(std::move(initClip));
  if (frame.script->root) root->appendChild(frame.script->root->clone());
  frame.setScript(std::make_unique<ActionScript>(std::move(root)));
  return true;
}

}  // namespace orvex::tags
