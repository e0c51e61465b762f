// Seeds for the fuzz targets, cut from real movies:
//
//   tessaport_fuzz_seeds OUT_FOLDER movies MOVIE...
//       each movie uncompressed (as "FWS"), and a compressed one also as it
//       is, when small enough;
//   tessaport_fuzz_seeds OUT_FOLDER CODE[,CODE...] MOVIE...
//       every tag of those codes, in sprites too, as a tag target's input:
//       the 16-bit code, then the tag's body.
//
// Seeds larger than 64 KiB are left out, and so are repeats.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "stream/file_input_stream.h"
#include "swf/swf_reader.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr size_t kMaxSeed = 64 * 1024;
constexpr uint32_t kMaxMovie = 64 << 20;

struct Seeds {
  fs::path folder;
  std::set<Bytes> written;
  size_t count = 0;

  void add(const Bytes& bytes, const std::string& name) {
    if (bytes.size() > kMaxSeed || !written.insert(bytes).second) return;
    std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
    ++count;
  }
};

// The movie's body (after the 8-byte header) as the reader delivers it,
// uncompressed; empty when it is no movie.
Bytes readBody(const fs::path& movie, uint8_t& version) {
  orvex::FileInputStream file;
  if (file.open(movie) != orvex::kNoError) return {};
  orvex::SwfReader reader;
  if (!reader.readHeader(file)) return {};
  version = reader.version();
  Bytes body;
  uint8_t chunk[65536];
  while (body.size() < kMaxMovie) {
    const int32_t n = reader.read(chunk, sizeof chunk);
    if (n <= 0) break;
    body.insert(body.end(), chunk, chunk + n);
  }
  return body;
}

uint32_t readU16(const Bytes& b, size_t at) { return at + 2 <= b.size() ? b[at] | b[at + 1] << 8 : 0; }
uint32_t readU32(const Bytes& b, size_t at) {
  return at + 4 <= b.size() ? b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24 : 0;
}

// Collects the tags of `codes` between `at` and `end`, in sprites too.
void collectTags(const Bytes& body, size_t at, size_t end, const std::set<uint16_t>& codes, Seeds& seeds,
                 const std::string& stem, int depth) {
  while (at + 2 <= end) {
    const uint32_t word = readU16(body, at);
    at += 2;
    const uint16_t code = static_cast<uint16_t>(word >> 6);
    size_t length = word & 0x3F;
    if (length == 0x3F) {
      length = readU32(body, at);
      at += 4;
    }
    if (code == 0 || length > end - std::min(at, end)) return;
    if (codes.count(code)) {
      Bytes seed{static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8)};
      seed.insert(seed.end(), body.begin() + static_cast<std::ptrdiff_t>(at),
                  body.begin() + static_cast<std::ptrdiff_t>(at + length));
      seeds.add(seed, stem + "-" + std::to_string(seeds.count) + ".tag");
    }
    if (code == 39 && depth < 8 && length >= 4) collectTags(body, at + 4, at + length, codes, seeds, stem, depth + 1);
    at += length;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT_FOLDER movies|CODE[,CODE...] MOVIE...\n", argv[0]);
    return 2;
  }
  Seeds seeds;
  seeds.folder = argv[1];
  fs::create_directories(seeds.folder);
  const std::string_view what = argv[2];
  std::set<uint16_t> codes;
  if (what != "movies") {
    for (size_t at = 0; at < what.size();) {
      const size_t comma = std::min(what.find(',', at), what.size());
      codes.insert(static_cast<uint16_t>(std::stoul(std::string(what.substr(at, comma - at)))));
      at = comma + 1;
    }
  }
  for (int i = 3; i < argc; ++i) {
    const fs::path movie(argv[i]);
    uint8_t version = 0;
    const Bytes body = readBody(movie, version);
    if (body.empty()) continue;
    const std::string stem = movie.stem().string();
    if (what == "movies") {
      const auto length = static_cast<uint32_t>(body.size() + 8);
      Bytes plain{'F', 'W', 'S', version, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                  static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
      plain.insert(plain.end(), body.begin(), body.end());
      seeds.add(plain, stem + ".swf");
      std::ifstream file(movie, std::ios::binary);
      const Bytes original((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      if (!original.empty() && original[0] != 'F') seeds.add(original, stem + ".packed.swf");
      continue;
    }
    // After the frame rectangle (5 bits of size, 4 fields), rate and count.
    const size_t rectBits = 5 + 4 * (body[0] >> 3);
    collectTags(body, (rectBits + 7) / 8 + 4, body.size(), codes, seeds, stem, 0);
  }
  std::printf("%zu seeds in %s\n", seeds.count, seeds.folder.string().c_str());
  return 0;
}
