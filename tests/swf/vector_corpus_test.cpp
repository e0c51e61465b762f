// Shapes, morphs and timelines of every movie of the shared corpus: the
// layers and keyframes built must hold together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "model/document.h"
#include "model/movie_clip.h"
#include "model/scene.h"
#include "stream/file_input_stream.h"
#include "swf/swf_converter.h"
#include "tests/support/temp_dir.h"
#include "tests/swf/import_helpers.h"

namespace orvex {
namespace {

// A failed conversion passes only with a code that isOwnErrorCode accepts or with a nonzero code
// below 0x10000, so a failure that reports kNoError is not accepted by the second clause.
bool isExpectedFailure(ErrorCode code) { return isOwnErrorCode(code) || (code != kNoError && code < 0x10000); }

// Running totals over the whole corpus, printed once at the end; undefined counts placed elements
// whose symbolNumber is kNoSymbol.
struct Counts {
  size_t movies = 0, converted = 0, graphics = 0, morphs = 0, timelines = 0, layers = 0, masks = 0, masked = 0,
         keyframes = 0, elements = 0, undefined = 0, tweens = 0;
};

// Checks one timeline and adds to the counts.
void checkTimeline(const Timeline& timeline, const Document& document, bool complete, Counts& counts) {
  ++counts.timelines;
  for (const Layer* layer : test::allLayers(timeline)) {
    SCOPED_TRACE(layer->name.toUtf8());
    ++counts.layers;
    if (layer->kind() == LayerKind::Mask) ++counts.masks;
    if (layer->parent()) {
      ++counts.masked;
      EXPECT_EQ(layer->parent()->kind(), LayerKind::Mask);
    }
    // Each clip must start where the previous one ended, the first at frame 0, so a layer's clips
    // tile it with no gap or overlap.
    uint32_t end = 0;
    const auto& clips = layer->clips();
    for (size_t i = 0; i < clips.size(); ++i) {
      const FrameClip& clip = *clips[i];
      // An ASSERT here returns from checkTimeline, so the rest of this timeline is skipped after
      // the first gap.
      ASSERT_EQ(clip.start, end) << "clip " << i;
      ASSERT_GE(clip.duration, 1);
      end = clip.endFrame();
      ++counts.keyframes;
      // A tween keeps its start shape on its own clip and its end shape on the next clip, so the
      // bound is asserted before clips[i + 1] is read.
      if (clip.tween) {
        ++counts.tweens;
        EXPECT_NE(clip.shape, nullptr);
        ASSERT_LT(i + 1, clips.size());  // the end shape follows
        EXPECT_NE(clips[i + 1]->shape, nullptr);
      }
      for (const auto& element : clip.elements) {
        ++counts.elements;
        // Elements without a symbol are only counted; others are looked up only when the movie
        // converted without error or warning.
        if (element->symbolNumber == kNoSymbol) {
          ++counts.undefined;
        } else if (complete) {
          EXPECT_NE(document.findSymbol(element->symbolNumber), nullptr) << element->symbolNumber;
        }
      }
    }
  }
}

TEST(VectorCorpus, TimelinesHoldTogether) {
  const auto movies = test::corpusMovies();
  if (movies.empty()) GTEST_SKIP() << "no corpus";

  Counts counts;
  for (const auto& path : movies) {
    SCOPED_TRACE(path.string());
    ++counts.movies;
    FileInputStream file;
    ASSERT_EQ(file.open(path), kNoError);
    Document document(u"movie");
    SwfConverter converter(document, nullptr);
    // convert runs only after readHeader succeeds.
    const bool ok = converter.readHeader(file) && converter.convert();
    // After a successful conversion the stream may still hold a read error, so its code is used;
    // otherwise the converter's code is used.
    const ErrorCode code = ok ? file.errorCode() : converter.errorCode();
    if (ok && code == kNoError)
      ++counts.converted;
    else
      EXPECT_TRUE(isExpectedFailure(code)) << std::hex << code;
    // A definition that could not be decoded (a warning) keeps its library
    // number without a symbol: what places it refers to nothing.
    const bool complete = ok && code == kNoError && document.warnings.empty();

    for (const auto& scene : document.scenes) checkTimeline(*scene, document, complete, counts);
    // Only library symbols that are MovieClips with a timeline are walked; graphics are also
    // counted among them.
    for (const auto& [number, symbol] : document.library) {
      const auto* clip = dynamic_cast<const MovieClip*>(symbol.get());
      if (!clip || !clip->timeline()) continue;
      if (clip->kind() == SymbolKind::Graphic) ++counts.graphics;
      checkTimeline(*clip->timeline(), document, complete, counts);
    }
    // Library numbers run from 1 up to, but not including, nextLibraryNumber. Each number the
    // converter holds as a morph must have matching fill and stroke counts at both ends and must
    // not be a symbol of the document.
    for (uint32_t n = 1; n < converter.nextLibraryNumber(); ++n) {
      const MorphPair* morph = converter.findMorph(static_cast<LibraryNumber>(n));
      if (!morph) continue;
      ++counts.morphs;
      EXPECT_EQ(morph->start->fills.size(), morph->end->fills.size());
      EXPECT_EQ(morph->start->strokes.size(), morph->end->strokes.size());
      EXPECT_EQ(document.findSymbol(static_cast<LibraryNumber>(n)), nullptr);
    }
  }

  // The summary is printed whatever the assertions found.
  std::printf(
      "[ corpus   ] %zu movies, %zu converted: %zu graphics, %zu morphs; %zu timelines, %zu layers (%zu masks, %zu "
      "masked), %zu keyframes, %zu elements (%zu undefined), %zu shape tweens\n",
      counts.movies, counts.converted, counts.graphics, counts.morphs, counts.timelines, counts.layers, counts.masks,
      counts.masked, counts.keyframes, counts.elements, counts.undefined, counts.tweens);
}

}  // namespace
}  // namespace orvex
