// What a movie's tags say, read without the converter: the definitions and,
// per timeline, the depths where characters are placed, the depths of
// masks and the frames shown. Tests compare written projects against it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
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
  std::set<uint16_t> placedCharacters;  // character ids of every PlaceObject
  bool packagesClip = false;  // a sprite exported under "__Packages..." (an ActionScript 2 class)
};

struct FontFacts {
  std::u16string name;      // the last one given, without trailing NULs
  std::vector<bool> drawn;  // per glyph: whether its outline draws anything (DefineFont 1 to 3)
  std::vector<uint16_t> codes;  // per glyph: its character (DefineFont2 and 3, DefineFontInfo)
};

// A static text whose every glyph has a printable character.
struct StaticTextFacts {
  uint16_t id = 0;
  std::u16string characters;  // in the order of the records
};

struct EditTextFacts {
  uint16_t id = 0;
  bool html = false;
  std::u16string text;  // the initial text as stored
};

struct MovieFacts {
  bool readable = false;
  uint32_t shapes = 0;                 // DefineShape 1 to 4
  uint32_t morphShapes = 0;            // DefineMorphShape 1 and 2
  uint32_t bitmaps = 0;                // DefineBits, DefineBitsJPEG2 to 4, DefineBitsLossless 1 and 2
  TimelineFacts main;
  std::vector<TimelineFacts> sprites;  // in definition order

  std::map<uint16_t, FontFacts> fonts;   // by character id, the first definition
  std::set<uint16_t> linked;             // ids that ExportAssets or SymbolClass name
  std::vector<EditTextFacts> editTexts;  // those with an initial text
  uint32_t staticTexts = 0;              // DefineText and DefineText2
  std::vector<StaticTextFacts> textsWithCharacters;
  // Font id, glyph index and colour of every glyph a static text draws
  // (a glyph of a defined font that has an outline).
  std::set<std::tuple<uint16_t, uint32_t, uint32_t>> drawnGlyphs;
};

MovieFacts scanMovie(const std::filesystem::path& swf);

}  // namespace orvex::test
