// A sound as a RIFF/WAVE file of linear PCM.
#pragma once

#include "model/sound.h"
#include "xfl/output_stream.h"

namespace orvex {

// Writes the 44-byte header ("RIFF", "fmt " with PCM format 1, "data")
// and the sound's samples; true when the stream reports no error.
bool writeWave(const Sound& sound, OutputStream& out);

}  // namespace orvex
