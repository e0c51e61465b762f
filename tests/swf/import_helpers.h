// Running a whole import over a movie built in a test, and reaching into
// the timelines it made.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "model/document.h"
#include "model/movie_clip.h"
#include "model/scene.h"
#include "swf/swf_converter.h"
#include "tests/support/swf_builder.h"
#include "tests/support/test_streams.h"

namespace orvex::test {

struct Import {
  explicit Import(Bytes file, const ImportOptions& options = {})
      : stream(std::move(file)), converter(document, nullptr, options) {}
  explicit Import(const SwfWriter& tags, const ImportOptions& options = {})
      : Import(buildMovie(MovieHeader{}, tags), options) {}
  bool run() { return converter.readHeader(stream) && converter.convert(); }
  ErrorCode error() const { return converter.errorCode(); }
  Scene& scene() const { return *document.scenes.at(0); }
  MovieClip* clip(LibraryNumber number) const { return dynamic_cast<MovieClip*>(document.findSymbol(number)); }

  MemoryStream stream;
  Document document{u"movie"};
  SwfConverter converter;
};

// The layers of a timeline in pre-order (a layer, then its children).
inline std::vector<const Layer*> allLayers(const Timeline& timeline) {
  std::vector<const Layer*> out;
  const Layer* layer = timeline.firstLayer();
  while (layer) {
    out.push_back(layer);
    if (layer->firstChild()) {
      layer = layer->firstChild();
      continue;
    }
    while (layer && !layer->nextSibling()) layer = layer->parent();
    if (layer) layer = layer->nextSibling();
  }
  return out;
}

// The clips of a layer as (start, duration) pairs.
inline std::vector<std::pair<int, int>> spans(const Layer& layer) {
  std::vector<std::pair<int, int>> out;
  for (const auto& clip : layer.clips()) out.emplace_back(clip->start, clip->duration);
  return out;
}

}  // namespace orvex::test
