// Style indexes of shape tweens: the pairing, and the printed form of the
// styles that it compares.
#include "xfl/morph_styles.h"

#include <unordered_map>

#include "xfl/xfl_dom_writer.h"

namespace orvex {
namespace {

// Keeps what a scratch writer prints.
class TextSink : public OutputStream {
 public:
  // Appending never fails, so the scratch writer's output is collected in full.
  bool write(const void* bytes, size_t count) override {
    text.append(static_cast<const char*>(bytes), count);
    return true;
  }
  std::string take() {
    std::string out;
    // Swapping leaves the text empty for the next style.
    out.swap(text);
    return out;
  }
  std::string text;
};

}  // namespace

// indexOf gives each text it has not seen before the next free index. For example, start fills A,B
// and end fills A,C give A→0, B→1, then C→2, so the pairs are (0,0) and (1,2). End styles past the
// count of start styles are ignored.
MorphStylePairs::MorphStylePairs(const std::vector<std::string>& start, const std::vector<std::string>& end) {
  std::unordered_map<std::string, uint32_t> distinct;
  auto indexOf = [&](const std::string& style) {
    return distinct.try_emplace(style, static_cast<uint32_t>(distinct.size())).first->second;
  };
  pairs_.reserve(start.size());
  for (const std::string& style : start) {
    const uint32_t index = indexOf(style);
    pairs_.emplace_back(index, index);
  }
  for (size_t i = 0; i < end.size() && i < pairs_.size(); ++i) pairs_[i].second = indexOf(end[i]);
}

std::pair<uint32_t, uint32_t> MorphStylePairs::of(uint16_t number) const {
  if (number == 0) return {0, 0};
  if (number <= pairs_.size()) return pairs_[number - 1];
  // For example, number 5 with three pairs gives (4,4).
  return {number - 1u, number - 1u};
}

MorphStyleIndexes XflDOMWriter::morphStyleIndexes(const Shape* start, const Shape* end) {
  TextSink sink;
  // A scratch writer prints each style exactly as the real output would, so equal strings mean
  // equal XML.
  XflDOMWriter scratch(sink, project_, document_);
  // The printed form of each style in `member` of `shape`.
  auto printed = [&](const Shape* shape, auto member, auto print) {
    std::vector<std::string> texts;
    if (!shape) return texts;
    for (const auto& style : shape->*member) {
      print(*style);
      // Flushing pushes the buffered XML into the sink before take() collects it.
      scratch.flush();
      texts.push_back(sink.take());
    }
    return texts;
  };
  auto fill = [&](const Fill& style) { scratch.writeFill(style); };
  auto stroke = [&](const Stroke& style) { scratch.writeStroke(style); };
  return {MorphStylePairs(printed(start, &Shape::fills, fill), printed(end, &Shape::fills, fill)),
          MorphStylePairs(printed(start, &Shape::strokes, stroke), printed(end, &Shape::strokes, stroke))};
}

}  // namespace orvex
