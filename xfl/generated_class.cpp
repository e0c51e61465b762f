/*
 * Takes the package as everything before the last dot, so "m_fla.MainTimeline" qualifies and a
 * dotless name never does.
 */
#include "xfl/generated_class.h"

namespace orvex {

bool isGeneratedTimelineClass(std::u16string_view qualifiedName) {
  const size_t dot = qualifiedName.rfind(u'.');
  if (dot == std::u16string_view::npos) return false;
  return qualifiedName.substr(0, dot).ends_with(u"_fla");
}

}  // namespace orvex
