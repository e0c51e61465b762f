#include "as2/movie_scripts.h"

#include "as2/class_builder.h"
#include "as2/class_plumbing.h"
#include "as2/event_handlers.h"
#include "as2/init_clip.h"
#include "model/movie_clip.h"

namespace orvex::as2 {

DecompileResult decompileFrameScript(std::span<const uint8_t> actions, uint8_t swfVersion, Statement& root) {
  const DecompileResult result = decompileActions(actions, swfVersion, root);
  commentClassPlumbing(root);
  return result;
}

DecompileResult decompileHandlers(HandlerList list, std::span<const uint8_t> data, uint8_t swfVersion,
                                  Statement& root) {
  DecompileResult result;
  switch (list) {
    case HandlerList::ClipActions: result = decompileClipActions(data, swfVersion, root); break;
    case HandlerList::ButtonConditions: result = decompileButtonConditions(data, swfVersion, root); break;
    case HandlerList::ButtonActions: result = decompileActions(data, swfVersion, root); break;
  }
  commentClassPlumbing(root);
  return result;
}

StatementPtr decompileInitClip(std::span<const uint8_t> actions, uint8_t swfVersion, MovieClip* clip,
                               std::vector<std::unique_ptr<ActionScript>>& classFiles,
                               const std::function<void(const String&)>& warn) {
  StatementPtr initClip = makeInitClip();
  const DecompileResult result = decompileActions(actions, swfVersion, *initClip);
  if (!result.complete) warn(result.problem);
  // An empty init clip returns here, before the clip check, so an empty script on a character that
  // is not a movie clip produces no warning.
  if (!initClip->hasChildren()) return nullptr;
  if (!clip) {
    warn(u"the character is not a movie clip; its code is dropped");
    return nullptr;
  }
  // The registerClass calls are looked for only when the clip has a linkage identifier or class
  // name. An empty result leaves any existing class name untouched.
  if (!clip->linkageIdentifier.empty() || !clip->linkageClassName.empty()) {
    const String registered = takeRegisteredClass(*initClip, clip->linkageIdentifier.view());
    if (!registered.empty()) clip->linkageClassName = registered;
  }
  if (clip->linkageIdentifier.view().starts_with(u"__Packages")) {
    String problem;
    // When class building fails, the code stays in the init clip and is reported through `warn`.
    if (!buildClasses(*initClip, classFiles, problem))
      warn(String::format(u"no class could be built (%s); the code is kept as a frame script", problem));
  }
  commentClassPlumbing(*initClip);
  // The steps above can empty the tree; for example, a clip whose only statement was the
  // registerClass call removed by takeRegisteredClass is left with nothing.
  if (!initClip->hasChildren()) return nullptr;
  return initClip;
}

}  // namespace orvex::as2
