// What a movie's tags say, read without the converter: the definitions and,
// per timeline, the depths where characters are placed, the depths of
// masks and the frames shown. Tests compare written projects against it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <vector>

namespace orvex::test {

struct TimelineFacts {
  // Depths where a PlaceObject with a character was shown by a ShowFrame
  // (an object removed again before the next ShowFrame, or placed after
  // the last one, is never shown).
  std::set<uint16_t> placedDepths;
  std::set<uint16_t> maskDepths;  // ... placed with a clip depth
  uint32_t frames = 0;            // ShowFrame tags
  std::set<uint16_t> pendingDepths, pendingMasks;  // placed in the frame being read
  bool packagesClip = false;  // a sprite exported under "__Packages..." (an ActionScript 2 class)
};

struct MovieFacts {
  bool readable = false;
  uint32_t shapes = 0;                 // DefineShape 1 to 4
  uint32_t morphShapes = 0;            // DefineMorphShape 1 and 2
  uint32_t bitmaps = 0;                // DefineBits, DefineBitsJPEG2 to 4, DefineBitsLossless 1 and 2
  TimelineFacts main;
  std::vector<TimelineFacts> sprites;  // in definition order
};

MovieFacts scanMovie(const std::filesystem::path& swf);

}  // namespace orvex::test
