/*
 * Reads a movie file, inflating a zlib-compressed body, and walks its tags to collect DoAction
 * bodies, button tag counts and "__Packages." export names into one MovieScripts. The two corpus
 * functions run that walk on each corpus movie. A file with a bad signature gives back a
 * MovieScripts with intact false and nothing collected.
 */
#include "tests/as2/corpus_scripts.h"

#include <zlib.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace orvex::test {

MovieScripts doActionScripts(const std::filesystem::path& movie) {
  std::ifstream in(movie, std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  MovieScripts scripts;
  scripts.movie = movie;
  if (file.size() < 9 || (file[0] != 'F' && file[0] != 'C') || file[1] != 'W' || file[2] != 'S') return scripts;
  scripts.swfVersion = file[3];
  Bytes body;
  if (file[0] == 'C') {
    // The uncompressed length is the little-endian 32-bit word after the signature and version. It
    // is capped at 256 MiB before the buffer is sized, and uncompress then sets it to the bytes it
    // actually wrote.
    uLongf length = file[4] | file[5] << 8 | file[6] << 16 | uLongf(file[7]) << 24;
    length = std::min<uLongf>(length, 256u << 20);
    body.resize(length);
    if (uncompress(body.data(), &length, file.data() + 8, static_cast<uLong>(file.size() - 8)) != Z_OK &&
        length == body.size())
      return scripts;
    body.resize(length);
  } else {
    body.assign(file.begin() + 8, file.end());
  }
  // Frame size (a RECT of 5 + 4n bits), frame rate and count.
  size_t p = (5 + 4 * (body.empty() ? 0 : body[0] >> 3) + 7) / 8 + 4;
  scripts.intact = true;
  while (p + 2 <= body.size()) {
    const uint16_t header = static_cast<uint16_t>(body[p] | body[p + 1] << 8);
    p += 2;
    uint32_t length = header & 0x3F;
    if (length == 0x3F) {
      if (p + 4 > body.size()) break;
      length = body[p] | body[p + 1] << 8 | body[p + 2] << 16 | uint32_t(body[p + 3]) << 24;
      p += 4;
    }
    const uint16_t code = header >> 6;
    if (code == 39) {  // DefineSprite: its tags follow its id and frame count
      // Only the id and frame count are skipped, so this same loop reads the sprite's nested tags,
      // and their DoAction bodies and buttons are collected too.
      p += 4;
      continue;
    }
    if (length > body.size() - p) {
      scripts.intact = false;
      break;
    }
    if (code == 12) scripts.scripts.emplace_back(body.begin() + p, body.begin() + p + length);
    if (code == 7 || code == 34) ++scripts.buttons;
    if (code == 56 && length >= 2) {  // ExportAssets: count, then (id, name) pairs
      size_t q = p + 2;
      const size_t end = p + length;
      for (int n = body[p] | body[p + 1] << 8; n > 0 && q + 2 < end; --n) {
        q += 2;
        std::string name;
        while (q < end && body[q] != 0) name.push_back(static_cast<char>(body[q++]));
        ++q;
        // Dropping the 11 characters of "__Packages." turns "__Packages.a.b.Cls" into "a.b.Cls",
        // the qualified name the class files are checked against.
        if (name.starts_with("__Packages.")) scripts.packagesExports.push_back(name.substr(11));
      }
    }
    p += length;
  }
  return scripts;
}

std::vector<MovieScripts> corpusMovieTags() {
  std::vector<MovieScripts> all;
  for (const auto& movie : corpusMovies()) all.push_back(doActionScripts(movie));
  return all;
}

std::vector<MovieScripts> corpusScripts() {
  std::vector<MovieScripts> all;
  for (const auto& movie : corpusMovies()) {
    MovieScripts scripts = doActionScripts(movie);
    if (!scripts.scripts.empty()) all.push_back(std::move(scripts));
  }
  return all;
}

}  // namespace orvex::test
