// A static text element carries a matrix only. Where the movie places a
// static text with more (a colour transform, filters, a blend mode, a
// name, ...), the text goes into a symbol of its own, whose instance
// carries the rest.
#pragma once

namespace orvex {

class SwfConverter;

// Run once every timeline is complete. When no library number is left for
// such a symbol, the text stays a plain text element, with a warning.
void wrapStaticTextInstances(SwfConverter& converter);

}  // namespace orvex
