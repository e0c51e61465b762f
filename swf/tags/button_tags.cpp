// DefineButton and DefineButton2 (a four-frame button symbol and its
// handlers), DefineButtonSound and DefineButtonCxform.
#include <map>
#include <memory>
#include <vector>

#include "as2/movie_scripts.h"
#include "model/document.h"
#include "model/movie_clip.h"
#include "resources/string_ids.h"
#include "swf/records/filter_reader.h"
#include "swf/records/sound_info_reader.h"
#include "swf/swf_converter.h"
#include "swf/tags/tag_handlers.h"

namespace orvex::tags {
namespace {

// Button record flags: the states a record shows in (frames 0 to 3 of the
// button's timeline: up, over, down, hit), then what DefineButton2 adds.
constexpr uint8_t kStateBits = 0x0F;
constexpr uint8_t kHasFilterList = 0x10;
constexpr uint8_t kHasBlendMode = 0x20;

// The layers of a button, one per depth, the deepest at the bottom.
class ButtonLayers {
 public:
  explicit ButtonLayers(Timeline& timeline) : timeline_(timeline) {}

  Layer& forDepth(uint16_t depth) {
    if (auto it = layers_.find(depth); it != layers_.end()) return *it->second;
    auto layer = std::make_unique<Layer>(String::formatEntry(ids::kLayerName, depth));
    // Below the layer of the nearest greater depth, else on top.
    const auto above = layers_.upper_bound(depth);
    Layer* made = above == layers_.end() ? timeline_.prependLayer(std::move(layer))
                                         : timeline_.insertLayer(std::move(layer), above->second);
    layers_.emplace(depth, made);
    return *made;
  }

 private:
  Timeline& timeline_;
  std::map<uint16_t, Layer*> layers_;
};

// The clip of `frame`, with empty 1-frame clips before it as needed.
FrameClip& clipAt(Layer& layer, uint32_t frame) {
  while (layer.clipCount() <= frame) layer.appendClip(1);
  return *layer.clipAt(frame);
}

// BUTTONRECORDs up to the end byte; false when the data ran short.
bool readButtonRecords(SwfConverter& c, uint8_t version, Button& button) {
  ButtonLayers layers(*button.timeline());
  for (;;) {
    const uint8_t flags = c.readU8();
    if (c.errorCode() != kNoError) return false;
    if (flags == 0) return true;
    const LibraryNumber character = c.lookupCharacter(c.readU16());
    const uint16_t depth = c.readU16();
    const Matrix matrix = c.readMatrix();
    const ColorTransform cx = version == 2 ? c.readColorTransform(true) : ColorTransform{};
    Element element(matrix, cx, character);
    if (version == 2 && (flags & kHasFilterList)) element.filters = readFilterList(c);
    if (version == 2 && (flags & kHasBlendMode)) element.blendMode = c.readU8();
    if (c.errorCode() != kNoError) return false;
    if (!(flags & kStateBits)) continue;
    Layer& layer = layers.forDepth(depth);
    for (uint32_t state = 0; state < 4; ++state)
      if (flags & (1u << state)) clipAt(layer, state).addElement(element.clone());
    if (Symbol* symbol = c.document().findSymbol(character)) ++symbol->useCount;
  }
}

// The button named by the tag's ButtonId, or null after a warning.
Button* targetButton(SwfConverter& c, const char16_t* tagName) {
  const uint16_t id = c.readU16();
  if (c.errorCode() != kNoError) return nullptr;
  Symbol* symbol = c.document().findSymbol(c.lookupCharacter(id));
  auto* button = symbol && symbol->kind() == SymbolKind::Button ? dynamic_cast<Button*>(symbol) : nullptr;
  if (!button) c.warn(String::format(u"%s: character %d is not a button; the tag is skipped", tagName, id));
  return button;
}

}  // namespace

bool defineButton(SwfConverter& c, SwfPlayList&, uint8_t version) {
  const uint16_t id = c.readU16();
  if (c.errorCode() != kNoError) return false;
  const LibraryNumber number = c.registerCharacter(id);
  if (number == 0) return false;
  auto made = std::make_unique<Button>(String::formatEntry(ids::kSymbolName, number));
  made->setTimeline(std::make_unique<Timeline>());
  Button& button = *made;
  c.document().addSymbol(number, std::move(made));

  // DefineButton2: flags (bit 0 track as menu, not kept) and ActionOffset,
  // the distance from the offset's own first byte to the conditions.
  uint32_t conditionsAt = 0;
  if (version == 2) {
    c.readU8();
    const uint32_t offsetAt = c.consumed();
    const uint16_t offset = c.readU16();
    if (offset != 0) conditionsAt = offsetAt + offset;
  }
  if (!readButtonRecords(c, version, button)) {
    c.fail(kErrorBadFormat);
    return false;
  }
  if (version == 2 && conditionsAt == 0) return true;
  if (version == 2) {
    // Whatever lies between the records and the conditions is not read.
    if (conditionsAt < c.consumed() || conditionsAt - c.consumed() > c.remaining()) {
      c.warn(String::format(u"button \"%s\" (character %d): the action offset points outside the tag", button.name, id));
      return true;
    }
    c.skip(conditionsAt - c.consumed());
  }
  std::vector<uint8_t> actions;
  if (!c.readRestOfTag(actions)) return false;
  button.actions = std::make_unique<ActionScript>();
  Statement& root = *button.actions->root;
  const as2::HandlerList list = version == 2 ? as2::HandlerList::ButtonConditions : as2::HandlerList::ButtonActions;
  const as2::DecompileResult result = as2::decompileHandlers(list, actions, c.version(), root);
  if (!result.complete) c.warn(String::format(u"button \"%s\" (character %d): %s", button.name, id, result.problem));
  if (!root.hasChildren()) button.actions.reset();
  return true;
}

bool defineButtonSound(SwfConverter& c, SwfPlayList&, uint8_t) {
  Button* button = targetButton(c, u"DefineButtonSound");
  if (!button) return c.errorCode() == kNoError;
  Timeline& timeline = *button->timeline();
  String name;
  for (int n = 1;; ++n) {
    name = String::formatEntry(ids::kEventSoundLayer, n);
    if (!timeline.findLayer(name.view())) break;
  }
  Layer* layer = timeline.prependLayer(std::make_unique<Layer>(name));
  // One sound per transition: over-up to idle, idle to over-up, over-up to
  // over-down, over-down to over-up; frames 0 to 3.
  for (int frame = 0; frame < 4; ++frame) {
    FrameClip* clip = layer->appendClip(1);
    const uint16_t soundId = c.readU16();
    if (c.errorCode() != kNoError) return false;
    if (soundId == 0) continue;
    const LibraryNumber sound = c.lookupCharacter(soundId);
    std::unique_ptr<SoundInfo> info = readSoundInfo(c);
    if (!info) return false;
    clip->sound = sound;
    clip->soundInfo = std::move(info);
    if (Symbol* symbol = c.document().findSymbol(sound)) ++symbol->useCount;
  }
  return true;
}

bool defineButtonCxform(SwfConverter& c, SwfPlayList&, uint8_t) {
  Button* button = targetButton(c, u"DefineButtonCxform");
  if (!button) return c.errorCode() == kNoError;
  const ColorTransform cx = c.readColorTransform(false);
  if (c.errorCode() != kNoError) return false;
  button->colorTransform = cx;
  return true;
}

}  // namespace orvex::tags
