// A video's frames in the ".dat" container that the authoring tool keeps
// embedded video in.
#pragma once

#include "model/video.h"
#include "xfl/output_stream.h"

namespace orvex {

// Writes the 75-byte header, an index entry per frame, the frame payloads
// in timestamp order and the trailer; true when the stream reports no
// error.
bool writeVideoData(const Video& video, OutputStream& out);

}  // namespace orvex
