// The writer of XFL DOM elements: the library sections of DOMDocument.xml
// and the symbol item files they refer to, timelines with their layers,
// frames and instances, and the graphics inside them (shapes, fills,
// strokes, matrices, colours, filters).
//
// The writer only reads the document. Units are converted here and nowhere
// else: twips / 20 are pixels, 16.16 values / 65536, 8.8 values / 256,
// colour channels are printed as two hex digits.
//
// Every write function returns false once the XML writer (or, for files,
// the project writer) has failed; callers stop at the first failure.
// Library numbers that name no symbol are not failures: what refers to them
// is skipped (or, for a bitmap fill, drawn in red).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "model/document.h"
#include "model/filter.h"
#include "model/frame_clip.h"
#include "model/layer.h"
#include "model/primitives.h"
#include "model/shape.h"
#include "base/string.h"
#include "model/symbol.h"
#include "model/timeline.h"
#include "model/tween.h"
#include "xfl/morph_styles.h"
#include "xfl/xml_writer.h"

namespace orvex {

class FileOutputStream;

class Bitmap;
class Sound;
class Statement;
struct TextRun;
class Video;
class XflWriter;

class XflDOMWriter : public XmlWriter {
 public:
  // Writes XML to `target` for the document that `project` is writing;
  // library files go through `project` (folders, "Saving" reports, errors).
  XflDOMWriter(OutputStream& target, XflWriter& project);
  // The same for `document`, which `project` need not be writing yet (the
  // timeline and graphics writers only need the document).
  XflDOMWriter(OutputStream& target, XflWriter& project, const Document& document);
  ~XflDOMWriter() override;

  const Document& document() const { return document_; }
  // The symbol with library number `number`, or null.
  const Symbol* findSymbol(LibraryNumber number) const { return document_.findSymbol(number); }

  // ---- Library (library_dom.cpp, symbol_file.cpp, media_dom.cpp, font_item_dom.cpp)

  // Creates the library, bin and assets folders, writes the "media",
  // "symbols" and "fonts" sections with the files they refer to, then the
  // embedded assets.
  bool writeLibrarySections();
  // LIBRARY/<name>.xml with the "DOMSymbolItem" of a movie clip, button or
  // graphic; `fileName` is the file's name without ".xml".
  bool writeSymbolFile(const Symbol& symbol, std::u16string_view fileName);
  // "linkageIdentifier" ... "linkageURL" of an item, when it has linkage.
  // A timeline class that the tool generates is not written.
  bool writeLinkageAttributes(const Symbol& symbol);
  // The identity of a library item (see item_identity.h). Every item
  // element ("DOMSymbolItem", "DOMBitmapItem", "DOMSoundItem",
  // "DOMVideoItem", "DOMFontItem") and every "Include" has an "itemID",
  // written right after "name" (or "href"); symbol items and their
  // "Include" also have "lastModified", their last attribute.
  bool writeItemID(const Symbol& symbol);
  bool writeLastModified();

  // ---- Media files (media_dom.cpp, bitmap_item_dom.cpp)

  // How writing one media file went: written; left out with a warning
  // (its encoder failed, the rest of the project is fine); or failed, which
  // stops the write (cancelled, or a file that cannot be created or
  // written, with the reason in the project writer).
  enum class FileResult { Written, Skipped, Failed };
  // `bitmap` as a PNG file at `path`, after the "Saving" report: a library
  // item's file, or an embedded asset anywhere inside the project.
  FileResult writeBitmapFile(const Bitmap& bitmap, const std::filesystem::path& path);

  // ---- Timelines (timeline_dom.cpp, frame_dom.cpp)

  // A "DOMTimeline" named `name` with every layer of the tree in pre-order.
  bool writeTimeline(const Timeline& timeline, const String& name);
  // One "DOMLayer" with its frames (not its children); `parentIndex` is
  // kNoParentLayer for a top-level layer.
  static constexpr uint32_t kNoParentLayer = 0xFFFFFFFF;
  bool writeLayer(const Layer& layer, uint32_t parentIndex);
  // One "DOMFrame"; `next` is the keyframe after it on its layer, which
  // holds the end shape of a shape tween.
  bool writeFrame(const FrameClip& frame, const FrameClip* next = nullptr);
  // "MorphShape" of a shape tween from `start` to `end` (either may be null).
  bool writeShapeTween(const ShapeTween& tween, const Shape* start, const Shape* end);
  // "Actionscript" / "script" holding the printed code in a CDATA section.
  bool writeScript(const Statement& root);

  // ---- Instances (instance_dom.cpp, text_dom.cpp)

  // The instance element of `element` by its symbol's kind; nothing when
  // the library has no such symbol.
  bool writeElement(const Element& element);
  bool writeSymbolInstance(const Element& element, const Symbol& symbol);
  bool writeVideoInstance(const Element& element, const Symbol& video);
  // "DOMBitmapInstance": a bitmap character placed on a frame.
  bool writeBitmapInstance(const Element& element, const Symbol& bitmap);
  // The "matrix" and "transformationPoint" children every instance has.
  void writePlacement(const Element& element);
  // "DOMStaticText", "DOMDynamicText" or "DOMInputText" of a text;
  // nothing for other symbols.
  bool writeTextElement(const Element& element, const Symbol& text);
  // One "DOMTextRun"; `isStatic` for the runs of a static text.
  bool writeTextRun(const TextRun& run, bool isStatic = false);

  // ---- Graphics (graphics_dom.cpp, edge_path.cpp, filter_dom.cpp)

  bool writeShape(const Shape& shape);
  // The "Edge" elements of the shape's records.
  bool writeEdges(const ShapeRecordArray& records);
  bool writeFill(const Fill& fill);
  bool writeStroke(const Stroke& stroke);
  bool writeMatrix(const Matrix& matrix);
  bool writePoint(const Point& point);
  bool writeColorTransform(const ColorTransform& transform);
  // `name` = "#RRGGBB" and, when `withAlpha` and alpha is not 255,
  // `alphaName` = alpha / 255.
  bool writeColorAttributes(const Color& color, std::u16string_view name = u"color", bool withAlpha = true,
                            std::u16string_view alphaName = u"alpha");
  // One filter element; convolution filters write nothing.
  bool writeFilter(const Filter& filter);

 private:
  bool ok() const { return errorCode() == kNoError; }
  bool writeGradientFill(const GradientFill& fill);
  MorphStyleIndexes morphStyleIndexes(const Shape* start, const Shape* end);
  String itemIDOf(const Symbol& symbol);
  uint32_t itemTime();
  bool writeGradientFilter(std::u16string_view element, const GradientFilter& filter);
  // The "media" item of a symbol with its file, by the symbol's kind.
  bool writeMediaItem(const Symbol& symbol);
  // "DOMSoundItem" and LIBRARY/<fileName> (sound_item_dom.cpp).
  bool writeSoundItem(const Sound& sound);
  bool writeSoundFile(const Sound& sound, std::u16string_view fileName);
  // "DOMVideoItem" and bin/<fileName> (video_item_dom.cpp).
  bool writeVideoItem(const Video& video);
  bool writeVideoFile(const Video& video, std::u16string_view fileName);
  // "DOMBitmapItem" with LIBRARY/<name>.png.
  bool writeBitmapItem(const Symbol& symbol);
  // "DOMFontItem" of a font with linkage, or with glyphs and a name.
  bool writeFontItem(LibraryNumber number, const Symbol& font);
  bool writeAssetFile(const Symbol& symbol);
  // Copies the file `from` into `to`, a piece at a time.
  bool copyFile(const std::filesystem::path& from, FileOutputStream& to);
  // The file name (without extension) for an item named `name`: safe for
  // the file system and not yet used by another item of this import.
  std::u16string uniqueFileName(const String& name);

  XflWriter& project_;
  const Document& document_;
  // File names given out, upper-cased for case-blind file systems, and the
  // next suffix to try for each name that was taken.
  std::unordered_set<std::u16string> usedFileNames_;
  std::unordered_map<std::u16string, int> nextSuffix_;
  // The library number of each symbol, and the items' time, found once.
  std::unordered_map<const Symbol*, LibraryNumber> itemNumbers_;
  std::optional<uint32_t> itemTime_;
};

}  // namespace orvex
