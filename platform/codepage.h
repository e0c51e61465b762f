// Conversions between byte strings and UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace orvex::platform {

// Single-byte text of SWF version 5 and older. Windows converts it with the
// system's ANSI code page; elsewhere it is taken as Windows-1252.
std::u16string ansiToUtf16(std::string_view bytes);

// UTF-8 to UTF-16. Malformed sequences (bad lead or continuation bytes,
// overlong forms, surrogates, values above U+10FFFF, truncation) each become
// U+FFFD, as the Windows converter does.
std::u16string utf8ToUtf16(std::string_view bytes);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace orvex::platform
