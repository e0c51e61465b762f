/*
 * Gives static texts that carry more than a matrix a symbol of their own. All scene timelines and
 * the timelines of library movie clips are gathered, and every keyframe of every layer is walked.
 * Each element placing a static text with effects is pointed at a wrapper symbol whose one
 * keyframe places the plain text. The wrapper is a graphic for a colour transform alone, or a
 * movie clip otherwise. One wrapper is shared per text and kind, and all wrappers join the library
 * after the walk.
 */
#include "swf/tags/static_text_instances.h"

#include <map>
#include <utility>
#include <vector>

#include "model/document.h"
#include "model/filter_list.h"
#include "model/movie_clip.h"
#include "model/scene.h"
#include "resources/string_ids.h"
#include "swf/swf_converter.h"

namespace orvex {
namespace {

// What only a symbol instance carries, and what of it only a movie clip
// instance does.
enum class Needs { Nothing, Graphic, MovieClip };

Needs needsOf(const Element& e) {
  // Filters, a blend mode above 1, bitmap caching or export, a name or class, a hidden instance or
  // clip actions need a movie clip instance; a colour transform alone needs only a graphic.
  if ((e.filters && !e.filters->empty()) || e.blendMode > 1 || e.cacheAsBitmap || e.exportAsBitmap ||
      !e.name.empty() || !e.className.empty() || !e.visible || e.clipActions)
    return Needs::MovieClip;
  return e.colorTransform.isIdentity() ? Needs::Nothing : Needs::Graphic;
}

// Every keyframe of every layer, the layers in pre-order.
template <typename F>
void forEachClip(const Timeline& timeline, F f) {
  std::vector<Layer*> pending;
  // Layers are pushed last to first so the first pops first; children are pushed the same way,
  // which gives pre-order.
  for (Layer* l = timeline.lastLayer(); l; l = l->previousSibling()) pending.push_back(l);
  while (!pending.empty()) {
    Layer* layer = pending.back();
    pending.pop_back();
    for (const auto& clip : layer->clips()) f(*clip);
    for (Layer* c = layer->lastChild(); c; c = c->previousSibling()) pending.push_back(c);
  }
}

}  // namespace

void wrapStaticTextInstances(SwfConverter& converter) {
  Document& document = converter.document();
  std::vector<const Timeline*> timelines;
  for (const auto& scene : document.scenes) timelines.push_back(scene.get());
  for (const auto& [number, symbol] : document.library)
    if (const auto* clip = dynamic_cast<const MovieClip*>(symbol.get()); clip && clip->timeline())
      timelines.push_back(clip->timeline());

  // The symbol made for a text, by text and kind; made on first need.
  struct Made {
    LibraryNumber number = kNoSymbol;
    Symbol* symbol = nullptr;
  };
  std::map<std::pair<LibraryNumber, Needs>, Made> made;
  std::vector<std::pair<LibraryNumber, std::unique_ptr<Symbol>>> added;
  bool numbersLeft = true;
  for (const Timeline* timeline : timelines) {
    forEachClip(*timeline, [&](FrameClip& clip) {
      for (auto& element : clip.elements) {
        const Symbol* text = document.findSymbol(element->symbolNumber);
        if (!numbersLeft || !text || text->kind() != SymbolKind::StaticText) continue;
        const Needs needs = needsOf(*element);
        if (needs == Needs::Nothing) continue;
        // The key pairs the text with the kind, so one text placed both with a tint and with a
        // filter gets two wrappers.
        auto [it, fresh] = made.try_emplace({element->symbolNumber, needs});
        if (fresh) {
          const LibraryNumber number = converter.takeLibraryNumber();
          // A zero number or one already in use sets numbersLeft to false, so every later element
          // is skipped and keeps its plain text.
          if (number == 0 || document.findSymbol(number)) {
            numbersLeft = false;
            converter.warn(u"static texts: no library number left for the symbols of texts with colour effects or "
                           u"filters; they are placed without them");
            continue;
          }
          auto wrapper = std::make_unique<MovieClip>(needs == Needs::MovieClip ? SymbolKind::MovieClip : SymbolKind::Graphic,
                                                     String::formatEntry(ids::kSymbolName, number));
          wrapper->setTimeline(std::make_unique<Timeline>());
          Layer* layer =
              wrapper->timeline()->prependLayer(std::make_unique<Layer>(String::formatEntry(ids::kLayerName, 1)));
          layer->appendClip(1)->addElement(std::make_unique<Element>(element->symbolNumber));
          it->second = {number, wrapper.get()};
          added.emplace_back(number, std::move(wrapper));
        }
        element->symbolNumber = it->second.number;
        // Each redirected element counts as one use of its wrapper.
        ++it->second.symbol->useCount;
      }
    });
  }
  // Added only now: the walk above reads the library.
  for (auto& [number, symbol] : added) document.addSymbol(number, std::move(symbol));
}

}  // namespace orvex
