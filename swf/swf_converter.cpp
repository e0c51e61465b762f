#include "swf/swf_converter.h"

#include <algorithm>

#include "as2/class_builder.h"
#include "as3/abc_block.h"
#include "as3/embed_assets.h"
#include "as3/timeline_scripts.h"
#include "model/movie_clip.h"
#include "model/scene.h"
#include "resources/string_ids.h"
#include "swf/tag_codes.h"
#include "swf/tag_names.h"
#include "swf/tag_table.h"
#include "swf/tags/static_text_instances.h"
#include "swf/timeline/play_list.h"

namespace orvex {

// A DefineSprite whose tags are being read: its timeline's playback and the
// limit of the timeline around it.
struct SwfConverter::OpenSprite {
  std::unique_ptr<SwfPlayList> playList;  // null until the sprite is registered
  uint32_t outerLimit = 0;
  LibraryNumber number = 0;
};

SwfConverter::SwfConverter(Document& document, ClientProxy* client, const ImportOptions& options)
    : document_(document), client_(client), options_(options), characterMap_(0x10000, kNoSymbol) {}

SwfConverter::~SwfConverter() = default;

bool SwfConverter::convert() {
  // The reader takes no byte past what an import reads: a movie whose
  // header says it is longer converts up to there (a tag that runs past it
  // is not inflated at all).
  if (fileLength() > document_.limits.movieBytes) {
    // The limit counts the body, after the 8 bytes of the file header.
    setLimit(static_cast<uint32_t>(std::max<uint64_t>(document_.limits.movieBytes, 8) - 8));
    capped_ = true;
  }
  // The limit is the header's FileLength (which also counts the 8 bytes of
  // the file header) or the cap: progress runs up to it.
  const uint32_t total = limit();
  const Rect frameSize = readRect();
  const uint16_t frameRate = readU16();  // 8.8
  readU16();                             // FrameCount: ShowFrame tags are counted instead
  if (errorCode() != kNoError) return false;
  document_.stage = frameSize;
  document_.frameRate = frameRate;
  document_.swfVersion = version();

  auto scene = std::make_unique<Scene>(
      String::formatEntry(ids::kSceneName, static_cast<int32_t>(document_.scenes.size() + 1)));
  SwfPlayList movie(*this, *scene);
  document_.addScene(std::move(scene));

  readTags(movie, total);
  // Whatever stopped the loop, what was built is completed.
  movie.finish();
  wrapStaticTextInstances(*this);
  finishScripts();
  if (errorCode() != kNoError) return false;
  if (client_) client_->progress(total, total, nullptr);
  return true;
}

void SwfConverter::readTags(SwfPlayList& movie, uint32_t total) {
  // Sprites are followed with an explicit stack, so that sprites nested in
  // sprites cost heap, not call depth.
  std::vector<OpenSprite> sprites;  // innermost last
  auto reportProgress = [&] {
    if (client_ && !client_->progress(consumed(), total, nullptr)) {
      fail(kErrorCancelled);
      return false;
    }
    return true;
  };

  TagStart current;
  bool pastEnd = false;
  while (errorCode() == kNoError) {
    SwfPlayList& playList = sprites.empty() ? movie : *sprites.back().playList;
    TagHeader tag;
    bool timelineEnds = consumed() >= limit();
    if (!timelineEnds) {
      current = {false, 0, consumed(), nextNumber_};
      const HeaderRead result = readHeaderAt(tag);
      current.headerRead = result == HeaderRead::Tag;
      current.code = tag.code;
      if (result == HeaderRead::Failed) break;
      if (result == HeaderRead::EndOfData) {
        // Many movies end after their last tag without an End tag; the
        // tags of a sprite, though, must fill the DefineSprite tag.
        if (!sprites.empty())
          fail(kErrorBadFormat);
        else if (cutOff())
          warn(String::format(u"the file is cut off: its data ends at byte %u of %u, after a whole tag", dataEnd() + 8,
                              fileLength()));
        break;
      }
      timelineEnds = tag.code == kTagEnd;
    }

    if (timelineEnds) {
      if (sprites.empty()) {
        if (capped_ && consumed() >= limit())
          warn(String::format(u"the movie's header says it inflates to %u bytes, more than the %s an import reads: "
                              u"the tags after byte %u were left out",
                              fileLength(), sizeText(document_.limits.movieBytes), consumed() + 8));
        break;
      }
      closeSprite(sprites, false);
      if (errorCode() != kNoError) break;
      if (sprites.empty() && !reportProgress()) break;
      continue;
    }
    if (tag.length > remaining()) {
      // The tag runs past the end of its timeline: the sprite around it
      // (a broken sprite), or the movie's FileLength (the movie ends inside
      // this tag).
      fail(kErrorBadFormat);
      pastEnd = sprites.empty();
      break;
    }
    if (tag.code == kTagDefineSprite) {
      const uint32_t outerLimit = limit();
      setLimit(consumed() + tag.length);
      sprites.push_back({nullptr, outerLimit});
      if (!openSprite(sprites)) {
        fail(kErrorBadFormat);
        break;
      }
      continue;
    }
    if (!dispatch(playList, tag.length, tag.code)) {
      fail(kErrorBadFormat);
      break;
    }
    if (sprites.empty() && !reportProgress()) break;
  }

  const bool cut = errorCode() != kNoError && errorCode() != kErrorCancelled && (cutOff() || pastEnd);
  if (cut) keepCutOffMovie(current, pastEnd, sprites, movie);
  // After a stop inside sprites: finish what they built, innermost first.
  while (!sprites.empty()) closeSprite(sprites, cut);
}

void SwfConverter::keepCutOffMovie(const TagStart& tag, bool pastEnd, const std::vector<OpenSprite>& sprites,
                                   const SwfPlayList& movie) {
  resetError();
  // A definition that the cut tag had begun is incomplete.
  for (LibraryNumber number = tag.firstNumber; number < nextNumber_; ++number) {
    document_.library.remove(number);
    morphs_.erase(number);
  }
  String place;
  if (!tag.headerRead) {
    place = String::format(u"the header of a tag at byte %u", tag.offset + 8);
  } else if (const std::u16string_view name = tagName(tag.code); !name.empty()) {
    place = String::format(u"a %s tag at byte %u", name, tag.offset + 8);
  } else {
    place = String::format(u"a tag of code %u at byte %u", tag.code, tag.offset + 8);
  }
  if (!sprites.empty() && sprites.back().number != 0)
    place += String::format(u" in sprite %s", String::formatEntry(ids::kSymbolName, sprites.back().number));
  // Nothing came before the cut that a project could show.
  const bool nothing = document_.library.size() == 0 && movie.frameCount() == 0;
  // A tag that runs past what an import reads, rather than past the file.
  const bool pastLimit = pastEnd && capped_;
  if (pastLimit)
    warn(String::format(u"the movie's header says it inflates to %u bytes, more than the %s an import reads: %s runs "
                        u"past that%s",
                        fileLength(), sizeText(document_.limits.movieBytes), place,
                        nothing ? std::u16string_view() : std::u16string_view(u"; what came before was converted")));
  if (nothing) {
    fail(pastLimit ? kErrorOutOfLimit : kErrorBadFormat);
    return;
  }
  if (pastLimit) return;
  if (pastEnd)
    warn(String::format(u"the movie ends at byte %u, inside %s, which runs past it; what came before was converted",
                        fileLength(), place));
  else
    warn(String::format(u"the file is cut off: its data ends at byte %u of %u, inside %s; what came before was converted",
                        dataEnd() + 8, fileLength(), place));
}

SwfConverter::HeaderRead SwfConverter::readHeaderAt(TagHeader& header) {
  // RECORDHEADER: code in the high 10 bits of a 16-bit word, length in the
  // low 6; a length of 63 means a 32-bit length follows.
  uint8_t word[2] = {};
  const int32_t got = read(word, 2);
  if (got == 0 && errorCode() == kNoError) return HeaderRead::EndOfData;
  if (got != 2) {
    fail(kErrorBadFormat);
    return HeaderRead::Failed;
  }
  const uint16_t value = static_cast<uint16_t>(word[0] | word[1] << 8);
  header.code = static_cast<uint16_t>(value >> 6);
  header.length = value & 0x3F;
  if (header.length == 0x3F) {
    header.length = readU32();
    // The length is signed in the file: a negative one is never valid.
    if (header.length >= 0x80000000u) fail(kErrorBadFormat);
  }
  return errorCode() == kNoError ? HeaderRead::Tag : HeaderRead::Failed;
}

bool SwfConverter::openSprite(std::vector<OpenSprite>& sprites) {
  const uint16_t characterId = readU16();
  readU16();  // FrameCount: ShowFrame tags are counted instead
  if (errorCode() != kNoError) return false;
  const LibraryNumber number = registerCharacter(characterId);
  if (number == 0 || document_.findSymbol(number)) return false;
  auto clip = std::make_unique<MovieClip>(SymbolKind::MovieClip, String::formatEntry(ids::kSymbolName, number));
  clip->setTimeline(std::make_unique<Timeline>());
  Timeline& timeline = *clip->timeline();
  document_.addSymbol(number, std::move(clip));
  sprites.back().playList = std::make_unique<SwfPlayList>(*this, timeline);
  sprites.back().number = number;
  return true;
}

void SwfConverter::closeSprite(std::vector<OpenSprite>& sprites, bool dataEnded) {
  OpenSprite& sprite = sprites.back();
  if (sprite.playList) sprite.playList->finish();
  // Bytes after the sprite's End tag belong to the DefineSprite tag.
  if (errorCode() == kNoError && !dataEnded) {
    const uint32_t rest = remaining();
    if (rest > 0 && skip(rest) != rest) fail(kErrorBadFormat);
  }
  setLimit(sprite.outerLimit);
  sprites.pop_back();
}

bool SwfConverter::dispatch(SwfPlayList& playList, uint32_t length, uint16_t code) {
  const uint32_t outerLimit = limit();
  setLimit(consumed() + length);
  const TagEntry entry = tagEntry(code);
  const bool ok = entry.handler ? entry.handler(*this, playList, entry.variant) : true;
  // Whatever the handler left unread is skipped; the data must hold it.
  const uint32_t rest = remaining();
  if (rest > 0 && skip(rest) != rest) fail(kErrorBadFormat);
  setLimit(outerLimit);
  return entry.handler ? ok : errorCode() == kNoError;
}

void SwfConverter::finishScripts() {
  if (document_.actionScriptVersion >= 3) {
    as3::placeFrameScripts(document_);
    as3::embedAssets(document_);
    return;
  }
  as2::markInterfaces(document_.scriptFiles);
  // ActionScript 2 classes are defined by init clips of the "__Packages"
  // tree; the clips themselves are no content unless something uses them.
  std::vector<LibraryNumber> unused;
  for (const auto& [number, symbol] : document_.library) {
    if (symbol->kind() == SymbolKind::MovieClip && symbol->useCount == 0 &&
        symbol->linkageIdentifier.view().starts_with(u"__Packages"))
      unused.push_back(number);
  }
  for (LibraryNumber number : unused) document_.library.remove(number);
}

LibraryNumber SwfConverter::takeLibraryNumber() {
  if (nextNumber_ >= kNoSymbol) return 0;
  return nextNumber_++;
}

LibraryNumber SwfConverter::registerCharacter(uint16_t characterId) {
  const LibraryNumber number = takeLibraryNumber();
  if (number != 0 && characterMap_[characterId] == kNoSymbol) characterMap_[characterId] = number;
  return number;
}

void SwfConverter::addMorph(LibraryNumber number, std::unique_ptr<MorphPair> pair) {
  morphs_.insert_or_assign(number, std::move(pair));
}

const MorphPair* SwfConverter::findMorph(LibraryNumber number) const {
  auto it = morphs_.find(number);
  return it == morphs_.end() ? nullptr : it->second.get();
}

bool SwfConverter::holdPiece(uint64_t bytes, const String& what) {
  const uint64_t limit = document_.limits.heldBytes;
  if (bytes > limit - std::min(heldBytes_, limit)) {
    warn(String::format(u"%s: left out: its %s would take the pieces this import holds in memory past the %s it may hold",
                        what, sizeText(bytes), sizeText(limit)));
    return false;
  }
  heldBytes_ += bytes;
  return true;
}

bool SwfConverter::spendPlaybackBudget(uint64_t units) {
  if (units > playbackBudget_) {
    playbackBudget_ = 0;
    fail(kErrorOutOfLimit);
    return false;
  }
  playbackBudget_ -= units;
  return true;
}

void SwfConverter::addAbcBlock(std::unique_ptr<as3::AbcBlock> block) { abcBlocks_.push_back(std::move(block)); }

bool SwfConverter::readRestOfTag(std::vector<uint8_t>& out) { return readBytes(out, remaining()); }

}  // namespace orvex
