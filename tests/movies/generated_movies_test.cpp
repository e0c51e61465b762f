// The GIF and Speex movies of this folder (MANIFEST.tsv lists them and
// what they hold) convert without a warning, to what ffmpeg decodes the
// same media to: the GIF's pixels exactly, the Speex samples closely (its
// decoder is not libspeex) and all of them.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "model/bitmap.h"
#include "model/document.h"
#include "model/sound.h"
#include "tests/support/convert_movie.h"
#include "tests/support/sound_fixtures.h"

namespace orvex {
namespace {

namespace fs = std::filesystem;

// The folder comes from the build as TESSAPORT_MEDIA_MOVIES_DIR; every movie, the manifest and the
// reference .rgba and .pcm files are read from there.
const fs::path kFolder = TESSAPORT_MEDIA_MOVIES_DIR;

// One manifest row: the movie's file name, its coding (only gif and speex are checked) and its
// key=value facts as numbers.
struct Entry {
  std::string movie;
  std::string coding;
  std::map<std::string, long> facts;  // "width=48 height=32 alpha=255", "samples=16640"
};

std::vector<Entry> manifest() {
  std::vector<Entry> entries;
  std::ifstream in(kFolder / "MANIFEST.tsv");
  std::string line;
  // The first line is skipped as the heading; a missing file yields no rows, so the test then
  // fails on the empty list.
  std::getline(in, line);  // the heading
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Entry e;
    std::string facts;
    // Columns are tab-separated in the order movie, coding, facts; any further columns are
    // ignored.
    std::getline(fields, e.movie, '\t');
    std::getline(fields, e.coding, '\t');
    std::getline(fields, facts, '\t');
    std::istringstream words(facts);
    for (std::string word; words >> word;) {
      const size_t equals = word.find('=');
      // Words without '=' are skipped; a value that is not a number makes std::stol throw.
      if (equals != std::string::npos) e.facts[word.substr(0, equals)] = std::stol(word.substr(equals + 1));
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

std::vector<uint8_t> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> warnings(const Document& document) {
  std::vector<std::string> out;
  for (const String& text : document.warnings.texts()) out.push_back(text.toUtf8());
  return out;
}

void checkPicture(const Entry& e, const Document& document) {
  // The picture must be library symbol 1.
  const auto* bitmap = dynamic_cast<const Bitmap*>(document.findSymbol(1));
  ASSERT_NE(bitmap, nullptr);
  ASSERT_EQ(bitmap->width, e.facts.at("width"));
  ASSERT_EQ(bitmap->height, e.facts.at("height"));
  const long alpha = e.facts.at("alpha");
  // The reference pixels sit beside the movie under the same stem with .rgba, four bytes per
  // pixel: red, green, blue, alpha.
  const std::vector<uint8_t> rgba = readFile(kFolder / (fs::path(e.movie).stem().string() + ".rgba"));
  ASSERT_EQ(rgba.size(), size_t{bitmap->width} * bitmap->height * 4);
  ASSERT_NE(bitmap->format, BitmapPixelFormat::Gray8);
  size_t differences = 0;
  for (uint32_t y = 0; y < bitmap->height; ++y) {
    for (uint32_t x = 0; x < bitmap->width; ++x) {
      const uint8_t* expected = &rgba[(size_t{y} * bitmap->width + x) * 4];
      // The GIF's own transparency, under the movie's alpha plane.
      const int expectedAlpha = expected[3] == 0 ? 0 : static_cast<int>(alpha);
      // Without an alpha plane, every pixel counts as opaque, 255.
      const int actualAlpha = bitmap->hasAlpha() ? bitmap->alphaRow(y)[x] : 255;
      std::array<int, 3> colour{};
      if (bitmap->format == BitmapPixelFormat::Indexed8) {
        const uint8_t* entry = &bitmap->palette[size_t{bitmap->row(y)[x]} * 4];  // blue, green, red
        // Palette entries are four bytes wide, so bytes 2, 1 and 0 give red, green and blue for
        // the red-first reference.
        colour = {entry[2], entry[1], entry[0]};
      } else {
        // Other formats are read as three bytes per pixel, red first.
        const uint8_t* p = bitmap->row(y) + size_t{x} * 3;
        colour = {p[0], p[1], p[2]};
      }
      // A transparent pixel matches on alpha alone, since its colour carries nothing.
      const bool same = actualAlpha == expectedAlpha &&
                        (expectedAlpha == 0 ||
                         (colour[0] == expected[0] && colour[1] == expected[1] && colour[2] == expected[2]));
      differences += !same;
    }
  }
  EXPECT_EQ(differences, 0u) << e.movie;
}

void checkSound(const Entry& e, const Document& document) {
  // A DefineSound, or a stream sound cut into runs: the samples of all of
  // them in library order.
  std::vector<int16_t> samples;
  // Library iteration runs in number order, which puts a stream sound's runs back in sequence.
  for (const auto& [number, symbol] : document.library) {
    if (const auto* sound = dynamic_cast<const Sound*>(symbol.get())) {
      EXPECT_EQ(sound->sampleRate, 16000u);
      const std::vector<int16_t> part = test::samples16(*sound);
      samples.insert(samples.end(), part.begin(), part.end());
    }
  }
  EXPECT_EQ(static_cast<long>(samples.size()), e.facts.at("samples")) << e.movie;
  const std::vector<uint8_t> pcm = readFile(kFolder / (fs::path(e.movie).stem().string() + ".pcm"));
  std::vector<int16_t> expected(pcm.size() / 2);
  // The reference .pcm holds little-endian 16-bit samples, low byte first.
  for (size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<int16_t>(pcm[2 * i] | pcm[2 * i + 1] << 8);
  EXPECT_EQ(expected.size(), samples.size()) << e.movie;
  // The samples need only be close: test::snr must give more than 20.
  EXPECT_GT(test::snr(samples, expected), 20.0) << e.movie;
}

TEST(GeneratedMovies, ConvertToWhatTheirMediaHold) {
  const std::vector<Entry> entries = manifest();
  ASSERT_FALSE(entries.empty());
  std::map<std::string, int> codings;
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.movie);
    Document document(u"movie");
    // A failed conversion ends the whole test, since ASSERT returns from the test body and skips
    // the remaining movies.
    ASSERT_EQ(test::convertMovie(kFolder / e.movie, document), kNoError);
    EXPECT_EQ(warnings(document), std::vector<std::string>());
    if (e.coding == "gif") checkPicture(e, document);
    if (e.coding == "speex") checkSound(e, document);
    ++codings[e.coding];
  }
  // At least three movies of each coding must be checked, so a shortened manifest cannot pass
  // quietly.
  EXPECT_GE(codings["gif"], 3);
  EXPECT_GE(codings["speex"], 3);
}

}  // namespace
}  // namespace orvex
