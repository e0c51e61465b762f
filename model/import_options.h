// What the person importing a movie chose: the choices that change what
// the project holds or how it is packed. The defaults give the most
// editable project in the folder layout.
#pragma once

namespace orvex {

struct ImportOptions {
  // Static texts whose glyphs all have character codes become text
  // elements that can be edited; with `staticTextAsShapes` every static
  // text stays a graphic of glyph outlines, which looks exactly as the
  // movie did.
  bool staticTextAsShapes = false;
  // The project as one archive `<name>.fla` instead of a project folder.
  bool singleFile = false;
};

}  // namespace orvex
