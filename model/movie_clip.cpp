/*
 * Constructs timeline-owning symbols; setTimeline goes through replaceOwned, so passing in the
 * current timeline again keeps it.
 */
#include "model/movie_clip.h"

#include "model/replace_owned.h"

namespace orvex {

MovieClip::MovieClip(SymbolKind kind, String name) : Symbol(kind, std::move(name)) {}

MovieClip::~MovieClip() = default;

void MovieClip::setTimeline(std::unique_ptr<Timeline> timeline) { replaceOwned(timeline_, std::move(timeline)); }

Button::Button(String name) : MovieClip(SymbolKind::Button, std::move(name)) {}

Button::~Button() = default;

}  // namespace orvex
