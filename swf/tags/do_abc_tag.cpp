// DoABC (82: flags, name, ABC block) and the bare DoABC of early players
// (72: only the block). The block is read from a copy of the tag's bytes,
// so that a block that cannot be read costs only its own code: the import
// warns and goes on. The block's scripts become class files of the
// document here (methods that keep a listing instead of source are
// reported); the blocks stay with the converter for what is done after
// the last tag.
#include "as3/abc_block.h"
#include "as3/decompiler.h"
#include "swf/swf_converter.h"
#include "swf/tags/tag_handlers.h"

namespace orvex::tags {

bool doAbc(SwfConverter& converter, SwfPlayList&, uint8_t variant) {
  auto block = std::make_unique<as3::AbcBlock>();
  if (variant == 1) {
    block->flags = converter.readU32();
    block->name = converter.readString();
  }
  std::vector<uint8_t> bytes;
  if (!converter.readRestOfTag(bytes) || converter.errorCode() != kNoError) return false;
  const String where = block->name.empty() ? String(u"DoABC tag") : String::format(u"DoABC tag \"%s\"", block->name);
  if (!block->file.read(std::move(bytes))) {
    converter.warn(String::format(u"%s: the ABC block could not be read (%s, at byte %u); its code is left out",
                                  where, block->file.errorPart(), block->file.errorOffset()));
    return true;
  }
  {
    as3::Decompiler decompiler(block->file, where, [&converter](String text) { converter.warn(std::move(text)); });
    for (auto& file : decompiler.decompileScripts()) converter.document().addScriptFile(std::move(file));
  }
  converter.addAbcBlock(std::move(block));
  return true;
}

}  // namespace orvex::tags
