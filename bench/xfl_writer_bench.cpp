// How fast timelines, shapes and the library are written as XFL.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "model/filter_list.h"
#include "model/movie_clip.h"
#include "model/scene.h"
#include "xfl/xfl_dom_writer.h"
#include "xfl/xfl_writer.h"

namespace orvex {
namespace {

// Counts the bytes instead of keeping them.
class CountingStream : public OutputStream {
 public:
  // Accepts every write, so the writer never sees a failure, and only adds up the byte count.
  bool write(const void*, size_t count) override {
    bytes += count;
    return true;
  }
  size_t bytes = 0;
};

// A timeline of `layers` layers over `frames` frames with a keyframe every
// `step` frames on each, every keyframe holding one moved instance; every
// fourth layer is a mask over the next one.
std::unique_ptr<Timeline> bigTimeline(uint32_t frames, uint32_t layers, uint32_t step) {
  auto timeline = std::make_unique<Timeline>();
  Layer* last = nullptr;
  Layer* mask = nullptr;
  for (uint32_t i = 0; i < layers; ++i) {
    // Layers 0, 4, 8, … are masks, and each mask becomes `mask` for the layer right after it.
    auto owned = std::make_unique<Layer>(String::format(u"Layer %d", i + 1), i % 4 == 0 ? LayerKind::Mask
                                                                                         : LayerKind::Normal);
    // The layer right after a mask is inserted with nullptr and that mask as arguments, and it
    // leaves `last` unchanged. Every other layer is inserted after `last` and becomes the new
    // `last`.
    Layer* layer = i % 4 == 1 ? timeline->insertLayer(std::move(owned), nullptr, mask)
                              : (last = timeline->insertLayer(std::move(owned), last));
    if (i % 4 == 0) mask = layer;
    for (uint32_t start = 0; start < frames; start += step) {
      // Each clip spans `step` frames except the last, which is cut to what remains: 10 frames
      // with step 3 give clips of 3, 3, 3 and 1.
      FrameClip* clip = layer->appendClip(static_cast<uint16_t>(std::min(step, frames - start)));
      // The 1 matches the library number under which BM_WriteTimeline and BM_WriteProject add a
      // symbol.
      auto element = std::make_unique<Element>(1);
      // The entries depend on the frame and the layer: start 20 on layer 2 gives 0x10000 + 20 as
      // the first entry and 400 and 40 as the last two.
      element->matrix = {0x10000 + int32_t(start), 0x10000, 0, 0, int32_t(start * 20), int32_t(i * 20)};
      clip->addElement(std::move(element));
    }
  }
  return timeline;
}

void BM_WriteTimeline(benchmark::State& state) {
  const auto frames = static_cast<uint32_t>(state.range(0));
  const auto layers = static_cast<uint32_t>(state.range(1));
  const auto step = static_cast<uint32_t>(state.range(2));
  // The document, the symbol and the timeline are built once, outside the loop, so only the DOM
  // writing below is timed.
  Document document(u"bench");
  document.addSymbol(1, std::make_unique<MovieClip>(SymbolKind::MovieClip, u"Symbol 00001"));
  const auto timeline = bigTimeline(frames, layers, step);
  XflWriter project(std::filesystem::temp_directory_path(), nullptr);
  size_t bytes = 0;
  for (auto _ : state) {
    CountingStream out;
    XflDOMWriter dom(out, project, document);
    dom.writeTimeline(*timeline, u"Scene 1");
    // flush() comes before the count is read, so whatever it writes is counted.
    dom.flush();
    // Every pass writes the same timeline, so the last pass's count stands for all of them.
    bytes = out.bytes;
  }
  // Keyframes per layer round up. 10000 frames with step 10 give 1000, times 300 layers = 300000.
  // Step 100 gives 30000. Step 1 on 30 layers gives 300000 again.
  state.counters["keyframes"] = double(layers) * ((frames + step - 1) / step);
  state.counters["MB"] = double(bytes) / 1e6;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_WriteTimeline)
    ->Args({10000, 300, 10})
    ->Args({10000, 300, 100})
    ->Args({10000, 30, 1})
    ->Unit(benchmark::kMillisecond);

// One shape of `edges` random edges with two fills and a stroke.
void BM_WriteShape(benchmark::State& state) {
  Document document(u"bench");
  Shape shape(Rect{});
  shape.addFill(std::make_unique<SolidFill>(Color{255, 0, 0, 255}));
  shape.addFill(std::make_unique<SolidFill>(Color{0, 0, 255, 128}));
  shape.addStroke(std::make_unique<Stroke>());
  std::mt19937 random(1);
  std::uniform_int_distribution<int32_t> delta(-2000, 2000);
  // The seed is fixed at 1, so the shape is the same on every run.
  for (int64_t i = 0; i < state.range(0); ++i) {
    // Every 100 edges, a move-to switches fill style 0 between 1 and 2: i = 0 gives 1, i = 100
    // gives 2, and i = 200 gives 1 again.
    if (i % 100 == 0)
      shape.addRecord(ShapeRecord::styleChange(ShapeRecord::kMoveTo | ShapeRecord::kFillStyle0, delta(random),
                                               delta(random), static_cast<uint16_t>(1 + (i / 100) % 2), 0, 1));
    // Odd i adds a straight edge and even i a curved one, so the edges split evenly between the
    // two kinds.
    if (i % 2)
      shape.addRecord(ShapeRecord::straightEdge(delta(random), delta(random)));
    else
      shape.addRecord(ShapeRecord::curvedEdge(delta(random), delta(random), delta(random), delta(random)));
  }
  XflWriter project(std::filesystem::temp_directory_path(), nullptr);
  size_t bytes = 0;
  // The shape is built once, above, and each pass writes all of it.
  for (auto _ : state) {
    CountingStream out;
    XflDOMWriter dom(out, project, document);
    dom.writeShape(shape);
    bytes = out.bytes;
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
  // Items are edges, so the rate reads as edges written per second.
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_WriteShape)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A whole project of `symbols` movie clips, each with one layer of 10
// keyframes, written to files.
void BM_WriteProject(benchmark::State& state) {
  Document document(u"bench");
  document.addScene(std::make_unique<Scene>(u"Scene 1"));
  // Symbols are numbered from 1, with names padded to five digits (42 becomes "Symbol 00042").
  // Each gets a one-layer, ten-frame timeline with step 1, so ten keyframes.
  for (LibraryNumber n = 1; n <= state.range(0); ++n) {
    auto clip = std::make_unique<MovieClip>(SymbolKind::MovieClip, String::format(u"Symbol %05d", n));
    clip->setTimeline(bigTimeline(10, 1, 1));
    document.addSymbol(n, std::move(clip));
  }
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tessaport_xfl_bench";
  for (auto _ : state) {
    // The folder is emptied and re-created inside the timed loop. That time counts too, and each
    // pass writes into an empty folder.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    XflWriter writer(folder, nullptr);
    // A failed write stops the benchmark with an error instead of reporting a time.
    if (!writer.write(document)) state.SkipWithError("write failed");
  }
  std::filesystem::remove_all(folder);
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_WriteProject)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace orvex
