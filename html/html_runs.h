// The HTML content of an edit text flattened into text runs: every text
// node starts a run formatted by the elements around it (p, a, b, i, u,
// font, textFormat), and the text nodes and line breaks (br, sbr) and tabs
// after it join that run up to the next other element.
#pragma once

#include <cstddef>
#include <string_view>

#include "model/text.h"

namespace orvex {

// Appends the runs of `html` to `text`, starting from `defaults`. False
// when the markup is malformed: the runs then hold everything before the
// tag where the parser stopped, and one more run holds the rest of `html`
// as it stands, formatted as the elements open there; `stoppedAt` receives
// that tag's offset.
bool appendHtmlRuns(Text& text, std::u16string_view html, const TextAttrs& defaults, size_t& stoppedAt);

}  // namespace orvex
