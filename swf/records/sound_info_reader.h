// SOUNDINFO: how StartSound and DefineButtonSound play a sound.
#pragma once

#include <memory>

#include "model/sound_info.h"
#include "swf/swf_reader.h"

namespace orvex {

// Reads a SOUNDINFO record; null when the reader failed on it.
std::unique_ptr<SoundInfo> readSoundInfo(SwfReader& reader);

}  // namespace orvex
