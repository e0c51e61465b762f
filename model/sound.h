// A sound of the library, decoded to linear PCM (DefineSound, or a run of
// a timeline's stream sound).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "model/import_limits.h"
#include "model/symbol.h"

namespace orvex {

class Sound : public Symbol {
 public:
  explicit Sound(String name) : Symbol(SymbolKind::Sound, std::move(name)) {}

  uint8_t channels = 1;        // 1 or 2
  uint8_t bytesPerSample = 1;  // 1 or 2
  uint32_t sampleRate = 11025; // Hz

  // The samples in chunks, channels interleaved: 16-bit samples as signed
  // little-endian, 8-bit samples unsigned as the movie stores them.
  using Chunk = std::vector<uint8_t>;
  const std::vector<Chunk>& chunks() const { return chunks_; }
  // Sample values held, each channel counted (frames × channels).
  uint32_t sampleCount() const { return sampleCount_; }

  // Appends a chunk of `count` sample values, all zero bytes, and returns
  // its bytes for the decoder to fill. A sound is one piece: a chunk that
  // would take it past `byteLimit` throws PieceTooLarge, and the sound keeps
  // the chunks before.
  uint8_t* appendChunk(uint32_t count);
  uint64_t byteLimit = ImportLimits{}.pieceBytes;
  // The bytes the samples take.
  uint64_t heldBytes() const { return uint64_t{sampleCount_} * bytesPerSample; }
  // Cuts the last chunk down to `count` values (nothing when it holds no
  // more); a chunk cut to nothing is removed.
  void shrinkLastChunk(uint32_t count);
  // Removes `front` values from the start, then values from the end until
  // at most `limit` remain.
  void trim(uint64_t front, uint64_t limit);
  // Moves the first `count` values (at most all) into a new sound named
  // `name` with the same format; this sound keeps the rest.
  std::unique_ptr<Sound> splitFront(uint32_t count, String name);

 private:
  std::vector<Chunk> chunks_;
  uint32_t sampleCount_ = 0;
};

}  // namespace orvex
