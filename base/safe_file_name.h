// File and folder names made from names that come out of a movie (package
// and class names), so that they can neither leave the folder they are
// written into nor fail on Windows or POSIX file systems.
#pragma once

#include <string>
#include <string_view>

namespace orvex {

// One path component for `name`:
// - characters that Windows or POSIX forbid in a name (control characters,
//   < > : " / \ | ? *) become "_";
// - dots and spaces at the end (Windows drops them, and "." and ".." would
//   name the folder itself or its parent) become "_";
// - an empty name becomes "_";
// - a Windows device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, also with an
//   extension, in any case) gets "_" appended;
// - names longer than 120 units are cut there.
// A name that needs none of this is returned unchanged.
std::u16string safeFileName(std::u16string_view name);

}  // namespace orvex
