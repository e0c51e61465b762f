// The SWF reader: the file header (plain, zlib and LZMA bodies) and every
// primitive, called in an order the input chooses, under limits it sets.
//
// The input is a movie file, read as its own bytes, followed by the program:
// its last byte is the number of operations, and the bytes before it name
// them, last first.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "stream/block_input_stream.h"
#include "swf/swf_reader.h"

namespace {

using orvex::SwfReader;

// A broken promise of the reader is a finding.
void check(bool condition) {
  if (!condition) std::abort();
}

void run(SwfReader& r, uint8_t op, uint8_t arg) {
  const uint32_t before = r.consumed();
  switch (op % 20) {
    case 0: r.readBits(arg % 33); break;
    case 1: r.readSignedBits(arg % 33); break;
    case 2: r.readU8(); break;
    case 3: r.readU16(); break;
    case 4: r.readU32(); break;
    case 5: r.readFloat(); break;
    case 6: r.readDouble(); break;
    case 7: r.readColor(arg & 1); break;
    case 8: r.readRect(); break;
    case 9: r.readMatrix(); break;
    case 10: r.readColorTransform(arg & 1); break;
    case 11: r.readString(-1); break;
    case 12: r.readString(arg); break;
    case 13: r.readU30(); break;
    case 14: r.readU32Encoded(); break;
    case 15: r.readAbcString(); break;
    case 16: r.readTagHeader(); break;
    case 17: r.skip(uint32_t{arg} * 97); break;
    case 18: {
      std::vector<uint8_t> bytes;
      r.readBytes(bytes, uint32_t{arg} << 8);
      check(bytes.size() <= uint32_t{arg} << 8);
      break;
    }
    case 19:
      // A limit within what is left, as the tag loop sets for each tag.
      r.setLimit(r.consumed() + std::min<uint32_t>(r.remaining(), arg));
      break;
  }
  // Nothing is ever taken beyond the limit, and nothing is given back.
  check(r.consumed() >= before);
  check(r.consumed() <= r.limit());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t end = size - 1;
  const size_t ops = std::min<size_t>(data[end], end / 2);
  end -= ops * 2;
  orvex::BlockInputStream file;
  file.addBlock(data, static_cast<uint32_t>(end));
  SwfReader reader;
  if (!reader.readHeader(file)) return 0;
  for (size_t i = 0; i < ops; ++i) run(reader, data[size - 2 - 2 * i], data[size - 3 - 2 * i]);
  // Reading on after any failure stays harmless.
  reader.readRect();
  reader.skip(reader.remaining());
  return 0;
}
