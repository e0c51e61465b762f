// Generated movies for tests and benchmarks that need sizes no fixture
// would spell out.
#pragma once

#include <cstdint>

#include "tests/support/swf_builder.h"

namespace orvex::test {

// A DefineShape body (version 1): a square of `size` twips filled with
// `color`.
SwfWriter squareShape(uint16_t id, int32_t size, const Color& color);

// A DefineMorphShape body (version 1): a square of `size` twips that grows
// to twice its size, with a solid fill from `from` to `to`.
SwfWriter growingSquareMorph(uint16_t id, int32_t size, const Color& from, const Color& to);

// The smallest whole movie: a red background and one empty frame.
Bytes oneFrameMovie();

// An uncompressed movie of `frames` frames (at most 65535) over `depths`
// depths (at least 2): a mask at depth 1 covering the first quarter of the
// depths, shapes at all the others from the first frame, and in every
// frame some of them moved. Every 16th frame an object is replaced, every
// 32nd one is removed and placed again five frames later on the layer it
// left, and every 64th frame a morph plays for 20 frames at the deepest
// depth; every 100th frame has a label.
Bytes manyFramesMovie(uint32_t frames, uint32_t depths);

}  // namespace orvex::test
