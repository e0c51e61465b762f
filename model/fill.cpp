/*
 * Inserts or updates gradient entries so that ratios stay sorted and distinct.
 */
#include "model/fill.h"

namespace orvex {

uint8_t addGradientEntry(std::vector<GradientEntry>& entries, uint8_t ratio, Color color, size_t maxEntries) {
  size_t at = 0;
  // For example, ratios 0, 128, 255 with new ratio 200 stop at position 2; an equal ratio replaces
  // the colour, even when the list is full.
  while (at < entries.size() && entries[at].ratio <= ratio) {
    if (entries[at].ratio == ratio) {
      entries[at].color = color;
      return static_cast<uint8_t>(at);
    }
    ++at;
  }
  if (entries.size() >= maxEntries) return kNoGradientEntry;
  entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(at), GradientEntry{ratio, color});
  return static_cast<uint8_t>(at);
}

}  // namespace orvex
