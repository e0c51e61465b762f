// Bitmaps: decoding the bitmap tags and writing them as PNG files, in MB
// of decoded pixels per second (width x height x bytes per pixel, alpha
// plane included).
//
//   build/release/bench/bitmap_bench [--benchmark_filter=...]
//
// The movies: generated ones of large bitmaps (JPEG photos with and
// without an alpha plane, 32-bit lossless with alpha, colour-mapped) and
// the corpus movies that define bitmaps. BM_Png compares zlib levels and
// row filters for the PNG files over the bitmaps of both; "png_ratio" is
// the PNG bytes per pixel byte. Times are CPU times, which other work on
// the machine disturbs less than wall-clock times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "host/import_job.h"
#include "model/bitmap.h"
#include "model/document.h"
#include "stream/file_input_stream.h"
#include "swf/swf_converter.h"
#include "swf/tag_codes.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_dir.h"
#include "xfl/png_encoder.h"

namespace {

namespace fs = std::filesystem;
using namespace orvex;
using test::Bytes;
using test::SwfWriter;

// A smooth picture with some grain, like a photo: gradients, a few rings
// and pseudo-random noise of a few levels.
test::Picture photo(uint32_t width, uint32_t height, uint32_t seed) {
  test::Picture p{width, height, 3, Bytes(size_t{width} * height * 3)};
  uint32_t state = seed * 2654435761u + 1;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      state = state * 1664525u + 1013904223u;
      const double r = std::hypot(double(x) - width / 2.0, double(y) - height / 3.0);
      const double base[3] = {128 + 100 * std::sin(x * 0.01 + seed), 128 + 90 * std::cos(y * 0.013),
                              128 + 80 * std::sin(r * 0.03)};
      for (uint32_t c = 0; c < 3; ++c) {
        const double v = base[c] + double((state >> (8 * c)) & 7) - 3.5;
        p.samples[(size_t{y} * width + x) * 3 + c] = static_cast<uint8_t>(std::clamp(v, 0.0, 255.0));
      }
    }
  return p;
}

// An alpha plane: opaque in the middle, fading out towards the edges.
Bytes vignette(uint32_t width, uint32_t height) {
  Bytes alpha(size_t{width} * height);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const double d = std::hypot((double(x) / width - 0.5) * 2, (double(y) / height - 0.5) * 2);
      alpha[size_t{y} * width + x] = static_cast<uint8_t>(std::clamp((1.3 - d) * 400, 0.0, 255.0));
    }
  return alpha;
}

struct Movie {
  std::string name;
  fs::path path;
  uint64_t pixelBytes = 0;  // of its bitmaps, decoded
};

uint64_t pixelBytes(const Bitmap& b) {
  return uint64_t{b.width} * b.height * (b.channels() + (b.hasAlpha() ? 1 : 0));
}

// Converts a movie file into `document`; returns the decoded pixel bytes.
uint64_t convert(const fs::path& path, Document& document) {
  FileInputStream file;
  if (file.open(path) != kNoError) return 0;
  SwfConverter converter(document, nullptr);
  if (!converter.readHeader(file) || !converter.convert()) return 0;
  uint64_t bytes = 0;
  for (const auto& [number, symbol] : document.library)
    if (const auto* b = dynamic_cast<const Bitmap*>(symbol.get())) bytes += pixelBytes(*b);
  return bytes;
}

const std::vector<Movie>& generatedMovies() {
  static const test::TempDir folder;
  static const std::vector<Movie> movies = [] {
    constexpr uint32_t kSize = 1024;
    std::vector<Movie> out;
    SwfWriter jpeg, jpegAlpha, lossless, mapped;
    for (uint16_t id = 1; id <= 4; ++id) {
      const test::Picture picture = photo(kSize, kSize, id);
      const Bytes data = test::encodeJpeg(picture, test::JpegColor::YCbCr, 85);
      jpeg.tag(kTagDefineBitsJpeg2, SwfWriter().u16(id).bytes(data));
      const Bytes alpha = vignette(kSize, kSize);
      // Colour premultiplied by alpha, as authoring tools store it.
      test::Picture premultiplied = picture;
      for (size_t i = 0; i < premultiplied.samples.size(); ++i)
        premultiplied.samples[i] = static_cast<uint8_t>((premultiplied.samples[i] * alpha[i / 3] + 127) / 255);
      const Bytes image = test::encodeJpeg(premultiplied, test::JpegColor::YCbCr, 85);
      const uint32_t alphaOffset = static_cast<uint32_t>(image.size());
      jpegAlpha.tag(kTagDefineBitsJpeg3,
                    SwfWriter().u16(id).u32(alphaOffset).bytes(image).bytes(test::zlibCompress(alpha)));
      Bytes argb(size_t{kSize} * kSize * 4);
      for (size_t i = 0; i < size_t{kSize} * kSize; ++i) {
        argb[4 * i] = alpha[i];
        for (int c = 0; c < 3; ++c) argb[4 * i + 1 + c] = premultiplied.samples[3 * i + c];
      }
      lossless.tag(kTagDefineBitsLossless2,
                   SwfWriter().u16(id).u8(5).u16(kSize).u16(kSize).bytes(test::zlibCompress(argb)));
      Bytes indexes;
      for (int i = 0; i < 256; ++i) indexes.insert(indexes.end(), {uint8_t(i), uint8_t(i * 3), uint8_t(255 - i)});
      for (size_t i = 0; i < size_t{kSize} * kSize; ++i) indexes.push_back(picture.samples[3 * i] / 16 * 16 + id);
      mapped.tag(kTagDefineBitsLossless,
                 SwfWriter().u16(id).u8(3).u16(kSize).u16(kSize).u8(255).bytes(test::zlibCompress(indexes)));
    }
    const std::pair<const char*, SwfWriter*> named[] = {
        {"jpeg", &jpeg}, {"jpeg_alpha", &jpegAlpha}, {"lossless_alpha", &lossless}, {"colour_mapped", &mapped}};
    for (const auto& [name, tags] : named) {
      tags->endTag();
      const Bytes movie = test::buildMovie(test::MovieHeader{}, *tags);
      const fs::path path = folder / (std::string(name) + ".swf");
      test::writeFile(path, movie.data(), movie.size());
      Document document(u"movie");
      out.push_back({name, path, convert(path, document)});
    }
    return out;
  }();
  return movies;
}

// The corpus movies that define bitmaps.
const std::vector<Movie>& corpusBitmapMovies() {
  static const std::vector<Movie> movies = [] {
    std::vector<Movie> found;
    for (const fs::path& path : test::corpusMovies()) {
      Document document(u"movie");
      if (const uint64_t bytes = convert(path, document)) found.push_back({path.stem().string(), path, bytes});
    }
    return found;
  }();
  return movies;
}

// The movies of a benchmark: argument 0 to 3, one of the generated movies;
// 4, all corpus movies with bitmaps. Names them in the label and adds up
// their pixel bytes.
std::vector<Movie> moviesOf(benchmark::State& state, uint64_t& pixelBytes) {
  std::vector<Movie> movies;
  if (state.range(0) < 4)
    movies.push_back(generatedMovies()[state.range(0)]);
  else
    movies = corpusBitmapMovies();
  state.SetLabel(movies.size() == 1 ? movies[0].name : "corpus");
  pixelBytes = 0;
  for (const Movie& movie : movies) pixelBytes += movie.pixelBytes;
  return movies;
}

// Decoding only: movies into the document model.
void BM_DecodeBitmaps(benchmark::State& state) {
  uint64_t bytes = 0;
  const std::vector<Movie> movies = moviesOf(state, bytes);
  for (auto _ : state) {
    for (const Movie& movie : movies) {
      Document document(u"movie");
      benchmark::DoNotOptimize(convert(movie.path, document));
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_DecodeBitmaps)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// A null output stream that counts bytes.
class CountingStream : public OutputStream {
 public:
  bool write(const void*, size_t count) override {
    bytes += count;
    return true;
  }
  uint64_t bytes = 0;
};

// PNG encoding at zlib level range(0), rows filtered "up" (range(1) = 1)
// or as libpng chooses (0), over every bitmap of the generated movies
// (range(2) = 0) or of the corpus (1).
void BM_Png(benchmark::State& state) {
  const PngSettings settings{static_cast<int>(state.range(0)), state.range(1) == 1};
  std::vector<std::unique_ptr<Document>> documents;
  for (const Movie& movie : state.range(2) == 0 ? generatedMovies() : corpusBitmapMovies()) {
    documents.push_back(std::make_unique<Document>(u"movie"));
    convert(movie.path, *documents.back());
  }
  state.SetLabel(std::string(state.range(2) == 0 ? "generated" : "corpus") +
                 (settings.upFilter ? ", up filter" : ", libpng's filters"));
  uint64_t pixels = 0, png = 0;
  for (auto _ : state) {
    pixels = png = 0;
    for (const auto& document : documents)
      for (const auto& [number, symbol] : document->library) {
        const auto* b = dynamic_cast<const Bitmap*>(symbol.get());
        if (!b) continue;
        CountingStream out;
        std::string why;
        encodePng(*b, out, why, settings);
        pixels += pixelBytes(*b);
        png += out.bytes;
      }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * pixels));
  state.counters["png_ratio"] = pixels ? double(png) / double(pixels) : 0;
  state.counters["png_MB"] = double(png) / 1e6;
}
BENCHMARK(BM_Png)->ArgsProduct({{1, 6, 9}, {0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The whole import, PNG files on disk included.
void BM_ImportBitmapMovie(benchmark::State& state) {
  uint64_t bytes = 0;
  const std::vector<Movie> movies = moviesOf(state, bytes);
  for (auto _ : state) {
    test::TempDir out;
    for (const Movie& movie : movies) benchmark::DoNotOptimize(importMovie(movie.path, out.path(), nullptr));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_ImportBitmapMovie)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
