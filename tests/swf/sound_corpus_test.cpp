// The generated media movies of the corpus against their reference
// decodings (another decoder's PCM of the same coded bytes): every sound
// must match its reference in rate, channels and length, and sample for
// sample within the coding's margin.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "model/movie_clip.h"
#include "model/scene.h"
#include "model/sound.h"
#include "tests/support/convert_movie.h"
#include "tests/support/sound_fixtures.h"
#include "tests/support/temp_dir.h"

namespace orvex {
namespace {

namespace fs = std::filesystem;

struct Wave {
  uint32_t rate = 0;
  unsigned channels = 0;
  std::vector<int16_t> samples;
};

Wave readWave(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
    return v;
  };
  Wave wave;
  for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + u32(at + 4)) {
    const std::string id = bytes.substr(at, 4);
    if (id == "fmt ") {
      wave.channels = static_cast<uint8_t>(bytes[at + 10]);
      wave.rate = u32(at + 12);
    } else if (id == "data") {
      const size_t n = std::min<size_t>(u32(at + 4), bytes.size() - at - 8) / 2;
      for (size_t i = 0; i < n; ++i)
        wave.samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(bytes[at + 8 + 2 * i]) |
                                                    static_cast<uint8_t>(bytes[at + 9 + 2 * i]) << 8));
      break;
    }
  }
  return wave;
}

// The sounds on the stream sound layer of a timeline, joined.
std::vector<int16_t> streamSamples(const Document& document, const Timeline& timeline, const Sound*& first) {
  std::vector<int16_t> out;
  first = nullptr;
  for (const Layer* layer = timeline.firstLayer(); layer; layer = layer->nextSibling()) {
    if (layer->name.view() != u"Stream Sound Layer") continue;
    for (const auto& clip : layer->clips())
      if (const auto* sound = dynamic_cast<const Sound*>(document.findSymbol(clip->sound))) {
        if (!first) first = sound;
        const std::vector<int16_t> part = test::samples16(*sound);
        out.insert(out.end(), part.begin(), part.end());
      }
  }
  return out;
}

// SNR in dB of `actual` against `expected` when actual[i] goes with
// expected[i + lag] (in sample frames), over at most `limit` values.
double snrAt(const std::vector<int16_t>& actual, const std::vector<int16_t>& expected, unsigned channels, int lag,
             size_t limit = SIZE_MAX) {
  const size_t a0 = lag < 0 ? size_t(-lag) * channels : 0;
  const size_t e0 = lag > 0 ? size_t(lag) * channels : 0;
  double signal = 0, noise = 0;
  for (size_t i = 0; a0 + i < actual.size() && e0 + i < expected.size() && i < limit; ++i) {
    const double e = expected[e0 + i], d = actual[a0 + i] - e;
    signal += e * e;
    noise += d * d;
  }
  return noise == 0 ? 999.0 : 10 * std::log10(signal / noise);
}

// The lag within `reach` at which the start of the sounds fits best.
int bestLag(const std::vector<int16_t>& actual, const std::vector<int16_t>& expected, unsigned channels, int reach) {
  int best = 0;
  double bestSnr = -999;
  for (int lag = -reach; lag <= reach; ++lag) {
    const double snr = snrAt(actual, expected, channels, lag, 8192);
    if (snr > bestSnr) {
      bestSnr = snr;
      best = lag;
    }
  }
  return best;
}

TEST(SoundCorpus, GeneratedSoundsMatchTheirReferences) {
  const fs::path folder = test::corpusDir() / "swf" / "generated";
  if (test::corpusDir().empty() || !fs::is_directory(folder)) GTEST_SKIP() << "no corpus";
  // <movie>.ref.wav, <movie>.ch<id>.ref.wav, <movie>.stream.ref.wav,
  // <movie>.sprite<id>.stream.ref.wav
  const std::string kSuffix = ".ref.wav";
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    if (file.size() <= kSuffix.size() || !file.ends_with(kSuffix)) continue;
    const std::string base = file.substr(0, file.size() - kSuffix.size());
    const std::string movieName = base.substr(0, base.find('.'));
    const std::string key = base.size() > movieName.size() ? base.substr(movieName.size() + 1) : "";
    const bool stream = key.ends_with("stream");
    const bool sprite = key.starts_with("sprite");
    SCOPED_TRACE(file);
    Document document(u"movie");
    ASSERT_EQ(test::convertMovie(folder / (movieName + ".swf"), document), kNoError);
    const Wave ref = readWave(entry.path());

    const Sound* sound = nullptr;
    std::vector<int16_t> samples;
    if (!stream) {
      // An event sound: the one of the reference's format closest in length.
      size_t bestDistance = SIZE_MAX;
      for (const auto& [number, symbol] : document.library) {
        const auto* s = dynamic_cast<const Sound*>(symbol.get());
        if (!s || s->channels != ref.channels || s->sampleRate != ref.rate || s->bytesPerSample != 2)
          continue;
        const size_t distance = size_t(std::abs(int64_t(s->sampleCount()) - int64_t(ref.samples.size())));
        if (distance < bestDistance) {
          bestDistance = distance;
          sound = s;
        }
      }
      if (sound) samples = test::samples16(*sound);
    }
    if (!sound) {
      // A stream: of the sprite named, or of the main timeline.
      const Timeline* timeline = document.scenes.at(0).get();
      for (const auto& [number, symbol] : document.library)
        if (auto* clip = dynamic_cast<const MovieClip*>(symbol.get());
            sprite && clip && clip->timeline() && clip->timeline()->findLayer(u"Stream Sound Layer"))
          timeline = clip->timeline();
      samples = streamSamples(document, *timeline, sound);
    }
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->sampleRate, ref.rate);
    EXPECT_EQ(sound->channels, ref.channels);
    // Within a frame of audio (12 frames a second or more); MP3 streams
    // start LatencySeek samples into their reference.
    const int64_t frameOfAudio = ref.rate / 10;
    EXPECT_LE(std::abs(int64_t(samples.size() / ref.channels) - int64_t(ref.samples.size() / ref.channels)),
              frameOfAudio + 1105);
    const int lag = bestLag(samples, ref.samples, ref.channels, 1200);
    EXPECT_GE(snrAt(samples, ref.samples, ref.channels, lag), 30.0) << "lag " << lag;
    ++checked;
  }
  EXPECT_GT(checked, 10);
}

}  // namespace
}  // namespace orvex
