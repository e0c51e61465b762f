// Classes that the authoring tool generates for timelines with frame
// scripts: "<movie>_fla.MainTimeline" for the main timeline and
// "<movie>_fla.<symbol>_<n>" for symbols. The tool makes them again when it
// publishes, so a project names them neither as its document class nor as
// a symbol's linkage class.
#pragma once

#include <string_view>

namespace orvex {

// True when the package of the qualified class name ends in "_fla".
bool isGeneratedTimelineClass(std::u16string_view qualifiedName);

}  // namespace orvex
