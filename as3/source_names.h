// Names from an ABC block as they can be written in source. Obfuscated
// blocks name classes, members and packages with reserved words, empty
// strings or characters that no identifier may hold; such a name gets a
// spelling that parses and that no two different names share.
#pragma once

#include <string_view>

#include "base/string.h"

namespace orvex::as3 {

// A letter, "_" or "$" first, then those or digits; not a reserved word.
bool isSourceIdentifier(std::u16string_view text);

// `name` itself when it is a source identifier; otherwise "__" followed by
// the name with every character an identifier cannot hold written as "$"
// and four hex digits (a reserved word just gets the "__").
String sourceName(const String& name);

// A dotted package name with each part made a source name.
String sourcePackageName(const String& name);

}  // namespace orvex::as3
