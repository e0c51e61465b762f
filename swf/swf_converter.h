// Turns one SWF movie into a Document. The converter is the reader that
// every tag handler reads from: it reads the movie header, then each tag
// under a read limit at the tag's end, hands it to the handler of its code
// (tag_table.h) together with the playback of the timeline the tag belongs
// to, and skips whatever the handler left unread. DefineSprite opens the
// sprite's own timeline, whose tags follow inside the DefineSprite tag.
//
// One converter serves one import: construct, readHeader(), convert(),
// destroy. It holds no state beyond its own members.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "geometry/morph_interpolation.h"
#include "model/client_proxy.h"
#include "model/document.h"
#include "model/import_options.h"
#include "model/shape.h"
#include "model/symbol.h"
#include "swf/swf_reader.h"
#include "swf/tags/glyph_symbol_cache.h"

namespace orvex {

namespace as3 {
struct AbcBlock;
}
class SwfPlayList;

class SwfConverter : public SwfReader {
 public:
  // `client` receives progress reports and may be null.
  SwfConverter(Document& document, ClientProxy* client, const ImportOptions& options = {});
  ~SwfConverter() override;

  // Reads the movie after the file header (readHeader() has been called)
  // into the document. False when the import failed or was cancelled; the
  // reason is in errorCode().
  bool convert();

  Document& document() const { return document_; }
  // Adds a warning of the import: a piece of the movie that could not be
  // decoded and was kept as far as it went. `text` says what and where
  // ("bitmap Symbol 00003: ...").
  void warn(String text) { document_.warnings.add(std::move(text)); }
  ClientProxy* client() const { return client_; }
  const ImportOptions& options() const { return options_; }

  // Library numbers run 1, 2, 3, ... in definition order, whatever the
  // character ids are.
  //
  // Takes the next library number; 0 once all numbers below kNoSymbol are
  // taken (the caller then fails its tag).
  LibraryNumber takeLibraryNumber();
  // Takes the next library number for a definition of `characterId` and
  // enters it into the character map (an id already defined keeps its
  // first number). 0 when no number is left.
  LibraryNumber registerCharacter(uint16_t characterId);
  // The library number of a character, or kNoSymbol when undefined.
  LibraryNumber lookupCharacter(uint16_t characterId) const { return characterMap_[characterId]; }
  LibraryNumber nextLibraryNumber() const { return nextNumber_; }

  // Morph shapes by library number; the converter owns them for the whole
  // import.
  void addMorph(LibraryNumber number, std::unique_ptr<MorphPair> pair);
  const MorphPair* findMorph(LibraryNumber number) const;

  // The glyph symbols of static texts, for the whole import.
  GlyphSymbolCache& glyphSymbols() { return glyphSymbols_; }

  // The JPEGTables tag's data, for the JPEG decoders; empty when none.
  std::vector<uint8_t>& jpegTables() { return jpegTables_; }

  // The ActionScript 3 blocks of the movie in tag order, kept for the class
  // files made after the last tag.
  void addAbcBlock(std::unique_ptr<as3::AbcBlock> block);
  const std::vector<std::unique_ptr<as3::AbcBlock>>& abcBlocks() const { return abcBlocks_; }

  // Reads the rest of the current tag into `out`, growing it only as data
  // arrives. A short read records 0xE0000FA6 and returns false.
  bool readRestOfTag(std::vector<uint8_t>& out);

  // Takes `bytes` of what the import may hold in memory for its pieces
  // (the document's limits: heldBytes) for a piece about to be kept. False,
  // with a warning naming `what` and the limit, when it would hold more:
  // the caller leaves the piece out.
  bool holdPiece(uint64_t bytes, const String& what);

  // What the timeline playback may still build for the whole movie, in
  // keyframes and copied shape records. A few tags can make the playback
  // write a keyframe for every object in every frame (a mask that comes and
  // goes) or copy a large morph shape at every placement; a movie that
  // would build more than any real one fails with 0xE0000FA7 instead of
  // taking all memory. False once the budget is spent.
  bool spendPlaybackBudget(uint64_t units);

 private:
  struct OpenSprite;
  enum class HeaderRead { Tag, EndOfData, Failed };
  // The tag being read: its code (once its header is read) and where it
  // starts, and the first library number it could take.
  struct TagStart {
    bool headerRead = false;
    uint16_t code = 0;
    uint32_t offset = 0;
    LibraryNumber firstNumber = 0;
  };

  // The tag loop over the main timeline and every sprite within it.
  void readTags(SwfPlayList& movie, uint32_t total);
  // Reads a record header; EndOfData when the data ended exactly here.
  HeaderRead readHeaderAt(TagHeader& header);
  // Reads a DefineSprite header (the limit is at the tag's end) and opens
  // its timeline; false on a read error or when no number is left.
  bool openSprite(std::vector<OpenSprite>& sprites);
  // Finishes the innermost sprite and goes back to the enclosing timeline;
  // the rest of its tag is skipped unless the data has ended.
  void closeSprite(std::vector<OpenSprite>& sprites, bool dataEnded);
  // The data of a cut-off file ended inside `tag`, or (`pastEnd`) the tag
  // runs past the movie's FileLength: keeps what the tags before it built,
  // drops the symbols it had begun and warns where the file ends. The movie
  // still fails when nothing came before.
  void keepCutOffMovie(const TagStart& tag, bool pastEnd, const std::vector<OpenSprite>& sprites,
                       const SwfPlayList& movie);
  // Calls the handler of `code` with the limit at the tag's end, then
  // skips the rest of the tag. `length` fits in what remains.
  bool dispatch(SwfPlayList& playList, uint32_t length, uint16_t code);
  // After the last tag: drops unused "__Packages" clips of ActionScript 2.
  void finishScripts();

  Document& document_;
  ClientProxy* client_;
  ImportOptions options_;
  std::vector<uint8_t> jpegTables_;
  std::vector<LibraryNumber> characterMap_;  // indexed by character id
  LibraryNumber nextNumber_ = 1;
  std::map<LibraryNumber, std::unique_ptr<MorphPair>> morphs_;
  GlyphSymbolCache glyphSymbols_;
  uint64_t playbackBudget_ = uint64_t{1} << 22;
  uint64_t heldBytes_ = 0;  // what holdPiece() has given out
  bool capped_ = false;     // the movie is longer than an import reads: the limit stops short of it
  std::vector<std::unique_ptr<as3::AbcBlock>> abcBlocks_;
};

}  // namespace orvex
