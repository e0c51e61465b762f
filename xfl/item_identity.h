// The identity that the authoring tool gives every library item: "itemID",
// eight hex digits of the item's creation time (seconds since 1970), a
// dash and eight hex digits of a counter, such as "648f05e6-0000001f"; and
// "lastModified", the time of its last change in decimal seconds.
//
// Imported items get values that depend on the movie alone, so that a
// movie converts to the same bytes every time: the time is the movie's
// last modification as its metadata records it (xmp:ModifyDate), or
// kDefaultItemTime when it records none; the counter is the item's library
// number, with a hash of the document's name above it so that the items of
// two movies do not share identities.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "base/string.h"
#include "model/symbol.h"

namespace orvex {

// 2011-05-03 00:00:00 UTC, in the year of the format version written.
inline constexpr uint32_t kDefaultItemTime = 1304380800;

// The time of the items of a movie whose Metadata tag holds `metadata`.
uint32_t itemTime(std::span<const uint8_t> metadata);

// The "itemID" of the item with library number `number`.
String itemID(uint32_t time, std::u16string_view documentName, LibraryNumber number);

}  // namespace orvex
