/*
 * Gathers ABC blocks in two ways: from the DoABC tags of the corpus movies, read with SwfReader,
 * and by assembling method-body templates with AbcBuilder and repeating them until a byte count is
 * reached. The corpus scan walks each movie's tag stream, narrowing the reader's limit to one tag
 * body at a time. The generator assembles each template once. It keeps the code and its exception
 * records in parallel vectors indexed by template, then reuses those bytes for every method body
 * it adds.
 */
#include "tests/support/abc_samples.h"

#include <string>

#include "stream/file_input_stream.h"
#include "swf/swf_reader.h"
#include "tests/support/abc_builder.h"
#include "tests/support/temp_dir.h"

namespace orvex::test {

std::vector<AbcSample> corpusAbcBlocks() {
  std::vector<AbcSample> samples;
  for (const std::filesystem::path& path : corpusMovies()) {
    FileInputStream file;
    // A movie that fails to open or whose header is rejected is skipped and adds no samples.
    if (file.open(path) != kNoError) continue;
    SwfReader reader;
    if (!reader.readHeader(file)) continue;
    // The frame rectangle, frame rate and frame count are read and dropped so that the reader
    // stands at the first tag header.
    reader.readRect();
    reader.readU16();
    reader.readU16();
    size_t tags = 0;
    while (reader.consumed() < reader.limit() && reader.errorCode() == kNoError) {
      const TagHeader header = reader.readTagHeader();
      // Code 0 is the End tag. A length past what remains means the movie is cut short, so the
      // scan of this movie ends there.
      if (header.code == 0 || header.length > reader.remaining()) break;
      const uint32_t outer = reader.limit();
      // Narrowing the limit to the tag body keeps every read inside this tag. The outer limit is
      // restored after the body is skipped.
      reader.setLimit(reader.consumed() + header.length);
      if (header.code == 72 || header.code == 82) {
        if (header.code == 82) {
          // A tag 82 carries a u32 of flags and a name string before the block; a tag 72 holds the
          // block alone.
          reader.readU32();
          reader.readString();
        }
        // `tags` counts DoABC tags only. It advances even when the read fails, so each sample's
        // number still matches its place among the movie's DoABC tags.
        AbcSample sample{path, tags++, {}};
        if (reader.readBytes(sample.block, reader.remaining())) samples.push_back(std::move(sample));
      }
      // Whatever remains of the body is skipped, so the next header is read at the tag's end
      // whichever branch ran.
      reader.skip(reader.remaining());
      reader.setLimit(outer);
    }
  }
  return samples;
}

namespace {

// Method bodies as an ActionScript compiler writes them. Registers 1 and 2
// are the parameters.
const char* const kTemplates[] = {
    // Straight-line code: properties, calls, objects.
    "getlocal_0; pushscope; findpropstrict trace; pushstring \"start\"; callpropvoid trace 1; getlocal_0; "
    "getproperty width; getlocal_0; getproperty height; multiply; convert_d; setlocal_3; "
    "findpropstrict flash.geom:Point; getlocal_1; getproperty x; getlocal_1; getproperty y; "
    "constructprop flash.geom:Point 2; coerce flash.geom:Point; setlocal 4; getlocal_0; getlocal 4; getproperty x; "
    "getlocal_3; add; setproperty x; getlocal_0; pushstring \"a\"; pushbyte 1; pushstring \"b\"; getlocal_3; "
    "newobject 2; setproperty data; getlex Math; getlocal_3; callproperty sqrt 1; returnvalue",
    // if / else if / else.
    "getlocal_0; pushscope; getlocal_1; pushbyte 1; ifne N1; findpropstrict one; callpropvoid one 0; jump E; "
    "N1: getlocal_1; pushbyte 2; ifne N2; findpropstrict two; getlocal_2; callpropvoid two 1; jump E; "
    "N2: getlocal_1; pushbyte 3; ifngt N3; getlocal_0; getlocal_2; setproperty three; jump E; "
    "N3: getlocal_1; getlocal_2; ifnlt N4; getlocal_0; getproperty list; getlocal_1; callpropvoid push 1; jump E; "
    "N4: findpropstrict other; callpropvoid other 0; E: returnvoid",
    // for (var i:int = 0; i < n; i++) with continue and break.
    "getlocal_0; pushscope; pushbyte 0; setlocal_3; jump C; L: label; getlocal_0; getproperty items; getlocal_3; "
    "getproperty []; coerce Item; setlocal 4; getlocal 4; iftrue K; jump N; K: getlocal 4; getproperty done; "
    "iffalse S; jump X; S: getlocal 4; callpropvoid update 0; N: inclocal_i 3; C: getlocal_3; getlocal_1; "
    "iflt L; X: returnvoid",
    // for (var key:String in object).
    "getlocal_0; pushscope; pushbyte 0; setlocal 4; getlocal_1; coerce_a; setlocal 5; jump H; L: label; "
    "getlocal 5; getlocal 4; nextname; coerce_s; setlocal_3; getlocal_0; getlocal_3; getlocal_1; getlocal_3; "
    "getproperty []; setproperty []; H: hasnext2 5 4; iftrue L; kill 5; kill 4; returnvoid",
    // switch on strings: the cases, then the comparisons.
    "getlocal_0; pushscope; jump Lc; L0: label; pushbyte 1; returnvalue; L1: label; pushbyte 2; returnvalue; "
    "L2: label; findpropstrict log; pushstring \"two\"; callpropvoid log 1; jump Le; L3: label; pushbyte 4; "
    "returnvalue; Ld: label; pushbyte 0; returnvalue; Lc: getlocal_1; setlocal_3; pushstring \"up\"; getlocal_3; "
    "ifstrictne M1; pushbyte 0; jump Ls; M1: pushstring \"down\"; getlocal_3; ifstrictne M2; pushbyte 1; jump Ls; "
    "M2: pushstring \"left\"; getlocal_3; ifstrictne M3; pushbyte 2; jump Ls; M3: pushstring \"right\"; "
    "getlocal_3; ifstrictne M4; pushbyte 3; jump Ls; M4: jump M5; pushbyte 4; jump Ls; M5: pushbyte 4; "
    "Ls: kill 3; lookupswitch Ld L0 L1 L2 L3 Ld; Le: pushbyte -1; returnvalue",
    // try { ... } catch (e:Error) { ... } in a method with an activation.
    "getlocal_0; pushscope; newactivation; dup; setlocal_3; pushscope; Lf: findpropstrict load; getlocal_1; "
    "callproperty load 1; coerce_s; getscopeobject 1; swap; setslot 1; Lt: jump Le; Lh: getlocal_0; pushscope; "
    "getlocal_3; pushscope; newcatch 0; dup; setlocal 4; dup; pushscope; swap; setslot 1; findpropstrict trace; "
    "getscopeobject 2; getslot 1; getproperty message; callpropvoid trace 1; popscope; kill 4; "
    "Le: getscopeobject 1; getslot 1; returnvalue; .try Lf Lt Lh Error e",
    // Expressions: a && b || c, conditional expressions, a do-while.
    "getlocal_0; pushscope; getlocal_1; dup; iffalse A; pop; getlocal_2; A: dup; iftrue B; pop; getlocal_0; "
    "getproperty flag; B: iffalse P; getlocal_1; iffalse Q; pushstring \"yes\"; jump R; Q: pushstring \"no\"; "
    "R: coerce_s; setlocal_3; P: label; D: label; getlocal_0; getlocal_0; getproperty count; decrement_i; "
    "setproperty count; getlocal_0; getproperty count; pushbyte 0; ifgt D; getlocal_3; returnvalue",
    // try { ... } finally { ... }.
    "getlocal_0; pushscope; Lf: getlocal_0; callpropvoid open 0; getlocal_0; getlocal_1; callpropvoid write 1; "
    "Lt: jump Lc; Lh: getlocal_0; pushscope; newcatch 0; pushscope; popscope; coerce_a; setlocal 5; pushbyte 0; "
    "jump Lfin; label; pop; Lr: label; getlocal 5; kill 5; throw; Lc: pushbyte -1; jump Lfin; pushbyte -1; "
    "popscope; Lfin: getlocal_0; callpropvoid close 0; lookupswitch Ld Lr; Ld: returnvoid; .try Lf Lc Lh * *",
    // switch on a number, the cases after it.
    "getlocal_0; pushscope; getlocal_1; getproperty index; lookupswitch Ld L0 L1 L2; L0: getlocal_0; "
    "callpropvoid a 0; jump Le; L1: getlocal_0; callpropvoid b 0; jump Le; L2: getlocal_0; callpropvoid c 0; "
    "jump Le; Ld: getlocal_0; callpropvoid d 0; Le: returnvoid",
};

// One long method: hundreds of else-ifs, then a loop around a switch.
std::string branchyTemplate() {
  // Each arm compares register 1 with its number and falls through its N label into the next arm;
  // N399 lands on E. For i = 7 the arm is "getlocal_1; pushshort 7; ifne N7; getlocal_0; pushshort
  // 7; setproperty value; jump E; N7: ".
  std::string text = "getlocal_0; pushscope; ";
  for (int i = 0; i < 400; ++i) {
    const std::string n = std::to_string(i);
    text += "getlocal_1; pushshort " + n + "; ifne N" + n + "; getlocal_0; pushshort " + n +
            "; setproperty value; jump E; N" + n + ": ";
  }
  // Register 3 is the loop counter. The loop body at L jumps straight to the dispatch at S, past
  // the case bodies.
  text += "E: pushbyte 0; setlocal_3; jump C; L: label; jump S; ";
  for (int i = 0; i < 100; ++i) {
    const std::string n = std::to_string(i);
    text += "K" + n + ": label; getlocal_0; pushshort " + n + "; callpropvoid step 1; jump X; ";
  }
  text += "S: getlocal_3; setlocal 4; ";
  for (int i = 0; i < 100; ++i) {
    const std::string n = std::to_string(i);
    // This is a string-switch style comparison chain: a match pushes its case number and jumps to
    // W, and no match falls through to "pushshort 100".
    text += "pushshort " + n + "; getlocal 4; ifstrictne M" + n + "; pushshort " + n + "; jump W; M" + n + ": ";
  }
  text += "pushshort 100; W: kill 4; lookupswitch X";
  // The switch gets 101 case labels, with X listed again after K99. Index 100, the no-match value,
  // then lands on X like the default.
  for (int i = 0; i < 100; ++i) text += " K" + std::to_string(i);
  // The counter is incremented and compared with register 2, the second parameter.
  text += " X; X: inclocal_i 3; C: getlocal_3; getlocal_2; iflt L; returnvoid";
  return text;
}

}  // namespace

// No method is added when size is 0.
Bytes generatedAbcBlock(size_t size) {
  AbcBuilder b;
  std::vector<Bytes> codes;
  std::vector<std::vector<AbcBuilder::Exception>> exceptions;
  for (const char* text : kTemplates) {
    exceptions.emplace_back();
    codes.push_back(b.assemble(text, &exceptions.back()));
  }
  exceptions.emplace_back();
  // The branchy method goes last, so codes.size() - 1 is its index.
  codes.push_back(b.assemble(branchyTemplate(), &exceptions.back()));
  // The slot backs template 5, whose activation code reads and writes slot 1.
  const AbcBuilder::Trait slot{.name = b.qname("result"), .kind = 0, .slotId = 1, .typeName = b.qname("String"),
                               .valueIndex = 0, .valueKind = 0, .index = 0, .metadata = {}};
  size_t total = 0;
  for (size_t i = 0; total < size; ++i) {
    // Every 64th method is the long one.
    const size_t t = i % 64 == 63 ? codes.size() - 1 : i % (codes.size() - 1);
    // Every method takes two parameters of any type, which the templates read as registers 1 and
    // 2.
    const uint32_t method = b.method({.paramTypes = {0, 0}, .returnType = 0, .name = 0, .flags = 0, .options = {},
                                      .paramNames = {}});
    b.body({.method = method, .maxStack = 8, .localCount = 8, .initScopeDepth = 0, .maxScopeDepth = 8,
            .code = codes[t], .exceptions = exceptions[t],
            .traits = t == 5 ? std::vector{slot} : std::vector<AbcBuilder::Trait>{}});
    // Only code bytes are counted, so the built block, with its pools and records, is larger than
    // `size`.
    total += codes[t].size();
  }
  return b.build();
}

}  // namespace orvex::test
