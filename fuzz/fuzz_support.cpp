/*
 * Support for the tag fuzzers: runTag reads a tag code from the first two input bytes, wraps the
 * rest as that tag's body in a small SWF built by tagMovie, converts it into a Document and writes
 * every timeline to an output that discards everything. Writer assembles those SWF bytes: values
 * go out little-endian, and any pending bit field is padded out to a byte before the next byte is
 * written. writeProject writes a full project to a folder of its own for the process and empties
 * it again afterwards.
 */
#include "fuzz/fuzz_support.h"

#include <filesystem>
#include <system_error>

#include "model/movie_clip.h"
#include "model/scene.h"
#include "platform/file.h"
#include "stream/block_input_stream.h"
#include "swf/swf_converter.h"
#include "xfl/output_stream.h"
#include "xfl/xfl_dom_writer.h"
#include "xfl/xfl_writer.h"

#if defined(_WIN32)
#include <process.h>
// The process id keeps the folders of fuzzing processes running side by side apart.
#define TESSAPORT_PID _getpid()
#else
#include <unistd.h>
#define TESSAPORT_PID getpid()
#endif

namespace orvex::fuzz {
namespace {

// Swallows what the writers produce.
class NullOutput : public OutputStream {
 public:
  // Every write reports success, so the writers carry on to the end.
  bool write(const void*, size_t) override { return true; }
};

// The SWF bytes of a movie: little-endian values, bit fields and tag
// records.
class Writer {
 public:
  Writer& u8(uint8_t v) {
    // Aligning first makes every byte written after a bit field start on a byte boundary.
    align();
    out.push_back(v);
    return *this;
  }
  // Little-endian: u16(0x1234) writes 34 then 12.
  Writer& u16(uint16_t v) { return u8(static_cast<uint8_t>(v)).u8(static_cast<uint8_t>(v >> 8)); }
  Writer& u32(uint32_t v) { return u16(static_cast<uint16_t>(v)).u16(static_cast<uint16_t>(v >> 16)); }
  Writer& bytes(std::span<const uint8_t> b) {
    align();
    out.insert(out.end(), b.begin(), b.end());
    return *this;
  }
  // The low `n` bits of `v`, most significant first.
  Writer& bits(int32_t v, unsigned n) {
    // `i` counts down from n-1 to 0, so bits(19, 5) emits 1, 0, 0, 1, 1.
    for (unsigned i = n; i-- > 0;) {
      pending_ = static_cast<uint8_t>(pending_ << 1 | ((static_cast<uint32_t>(v) >> i) & 1));
      if (++pendingBits_ == 8) flushBits();
    }
    return *this;
  }
  Writer& align() {
    if (pendingBits_ > 0) {
      // Pads with zero bits on the right: three pending bits 101 go out as 10100000.
      pending_ = static_cast<uint8_t>(pending_ << (8 - pendingBits_));
      flushBits();
    }
    return *this;
  }
  Writer& tag(uint16_t code, std::span<const uint8_t> body) {
    // The long record header form: 0x3F in the low six bits says a 32-bit length follows, whatever
    // the body size; code 26 gives 26 << 6 | 0x3F = 0x06BF.
    u16(static_cast<uint16_t>(code << 6 | 0x3F)).u32(static_cast<uint32_t>(body.size()));
    return bytes(body);
  }
  // The body is aligned first so that a last partial byte of bits is counted in its size.
  Writer& tag(uint16_t code, Writer& body) { return tag(code, body.align().out); }
  std::vector<uint8_t> out;

 private:
  void flushBits() {
    out.push_back(pending_);
    pending_ = 0;
    pendingBits_ = 0;
  }
  uint8_t pending_ = 0;
  unsigned pendingBits_ = 0;
};

}  // namespace

bool convert(std::span<const uint8_t> bytes, Document& document) {
  BlockInputStream file;
  file.addBlock(bytes);
  SwfConverter converter(document, nullptr);
  // Conversion runs only after the header has been read successfully.
  return converter.readHeader(file) && converter.convert();
}

void writeTimelines(const Document& document) {
  NullOutput output;
  // An empty project path: the timelines go to `output`, which discards them.
  XflWriter project(std::filesystem::path(), nullptr);
  XflDOMWriter dom(output, project, document);
  for (const auto& scene : document.scenes) dom.writeTimeline(*scene, scene->name);
  // Only library symbols that are movie clips with a timeline are written.
  for (const auto& [number, symbol] : document.library)
    if (const auto* clip = dynamic_cast<const MovieClip*>(symbol.get()); clip && clip->timeline())
      dom.writeTimeline(*clip->timeline(), clip->name);
  dom.flush();
}

void writeProject(const Document& document) {
  // In memory where the system offers a folder there: files come and go
  // at every input. The folder goes when the process ends.
  struct Folder {
    std::filesystem::path path =
        (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path()) /
        ("tessaport-fuzz-" + std::to_string(TESSAPORT_PID));
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  // Static, so the folder is chosen once per process and its destructor removes it when the
  // process ends.
  static const Folder project;
  const std::filesystem::path& folder = project.path;
  std::error_code ignored;
  // Errors are ignored; an existing folder is left as it is.
  std::filesystem::create_directories(folder, ignored);
  XflWriter(folder, nullptr).write(document);
  // Emptied after every write so that the next input starts with an empty folder.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

std::vector<uint8_t> tagMovie(uint16_t code, std::span<const uint8_t> body) {
  constexpr uint16_t kPlaceObject2 = 26, kShowFrame = 1, kEnd = 0;
  // The first two body bytes are read as a little-endian character id: a body starting 05 00
  // places character 5, and a body shorter than two bytes places character 1.
  const uint16_t character = body.size() >= 2 ? static_cast<uint16_t>(body[0] | body[1] << 8) : 1;
  Writer tags;
  tags.tag(code, body);
  // PlaceObject2 (flags, depth, ...): character 1 at depth 1 and the tag's
  // at depth 2, then ratio changes of depth 2.
  tags.tag(kPlaceObject2, Writer().u8(0x02).u16(1).u16(1));
  tags.tag(kPlaceObject2, Writer().u8(0x02).u16(2).u16(character)).tag(kShowFrame, {});
  for (const uint16_t ratio : {32768, 65535})
    tags.tag(kPlaceObject2, Writer().u8(0x11).u16(2).u16(ratio)).tag(kShowFrame, {});
  // Ratio 20000, scaled by 2 and moved (MATRIX), half red and more blue
  // (CXFORMWITHALPHA).
  Writer moved;
  moved.u8(0x1D).u16(2);
  moved.bits(1, 1).bits(19, 5).bits(0x20000, 19).bits(0x20000, 19).bits(0, 1).bits(9, 5).bits(100, 9).bits(-40, 9);
  moved.align().bits(1, 1).bits(1, 1).bits(10, 4).bits(128, 10).bits(256, 10).bits(256, 10).bits(256, 10);
  moved.bits(0, 10).bits(0, 10).bits(40, 10).bits(0, 10).align().u16(20000);
  tags.tag(kPlaceObject2, moved).tag(kShowFrame, {}).tag(kEnd, {});
  // "FWS", version 10, FileLength; an empty frame rectangle, 24 frames a
  // second, 4 frames.
  Writer movie;
  // FileLength is written as 0 and patched below; u8(0) is an empty rectangle, whose 5-bit size
  // field of 0 is padded to one byte; the frame rate is 8.8 fixed point, so 24 << 8 = 0x1800 means
  // 24.0.
  movie.u8('F').u8('W').u8('S').u8(10).u32(0).u8(0).u16(24 << 8).u16(4).bytes(tags.out);
  const auto length = static_cast<uint32_t>(movie.out.size());
  // FileLength sits in bytes 4 to 7, little-endian: a length of 300 is stored as 2C 01 00 00.
  for (int i = 0; i < 4; ++i) movie.out[4 + i] = static_cast<uint8_t>(length >> (8 * i));
  return std::move(movie.out);
}

void runTag(std::span<const uint8_t> input, std::initializer_list<uint16_t> codes) {
  // An input shorter than two bytes holds no tag code, and with no codes there is nothing to pick
  // from.
  if (input.size() < 2 || codes.size() == 0) return;
  uint16_t code = static_cast<uint16_t>(input[0] | input[1] << 8);
  bool known = false;
  for (uint16_t c : codes) known |= c == code;
  // An unlisted code is mapped onto the list: with three codes, code 7 picks index 7 % 3 = 1.
  if (!known) code = codes.begin()[code % codes.size()];
  Document document(u"fuzz");
  // The tag body is the input after the two code bytes.
  if (convert(tagMovie(code, input.subspan(2)), document)) writeTimelines(document);
}

}  // namespace orvex::fuzz
