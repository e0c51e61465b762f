#include "model/sound.h"

#include <algorithm>

namespace orvex {

uint8_t* Sound::appendChunk(uint32_t count) {
  if (heldBytes() + uint64_t{count} * bytesPerSample > byteLimit) throw PieceTooLarge();
  chunks_.emplace_back(size_t{count} * bytesPerSample);
  sampleCount_ += count;
  return chunks_.back().data();
}

void Sound::shrinkLastChunk(uint32_t count) {
  if (chunks_.empty()) return;
  Chunk& last = chunks_.back();
  const uint32_t held = static_cast<uint32_t>(last.size() / bytesPerSample);
  if (count >= held) return;
  sampleCount_ -= held - count;
  if (count == 0) {
    chunks_.pop_back();
    return;
  }
  last.resize(size_t{count} * bytesPerSample);
  // A packet cut short at the end of a block would otherwise keep its
  // full size for as long as the sound lives.
  if (last.capacity() > 2 * last.size()) last.shrink_to_fit();
}

void Sound::trim(uint64_t front, uint64_t limit) {
  // Whole chunks leave the front at once; the chunk that straddles the
  // cut loses its head.
  size_t whole = 0;
  while (front > 0 && whole < chunks_.size()) {
    const uint32_t held = static_cast<uint32_t>(chunks_[whole].size() / bytesPerSample);
    if (front < held) {
      Chunk& chunk = chunks_[whole];
      chunk.erase(chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(front * bytesPerSample));
      sampleCount_ -= static_cast<uint32_t>(front);
      break;
    }
    sampleCount_ -= held;
    front -= held;
    ++whole;
  }
  chunks_.erase(chunks_.begin(), chunks_.begin() + static_cast<ptrdiff_t>(whole));

  while (sampleCount_ > limit && !chunks_.empty()) {
    const uint32_t held = static_cast<uint32_t>(chunks_.back().size() / bytesPerSample);
    const uint64_t excess = sampleCount_ - limit;
    shrinkLastChunk(excess < held ? static_cast<uint32_t>(held - excess) : 0);
  }
}

std::unique_ptr<Sound> Sound::splitFront(uint32_t count, String name) {
  auto head = std::make_unique<Sound>(std::move(name));
  head->channels = channels;
  head->bytesPerSample = bytesPerSample;
  head->sampleRate = sampleRate;
  count = std::min(count, sampleCount_);
  size_t whole = 0;
  while (count > 0 && whole < chunks_.size()) {
    Chunk& chunk = chunks_[whole];
    const uint32_t held = static_cast<uint32_t>(chunk.size() / bytesPerSample);
    if (count < held) {
      // The chunk that straddles the cut: its head is copied over.
      const auto cut = chunk.begin() + static_cast<ptrdiff_t>(size_t{count} * bytesPerSample);
      head->chunks_.emplace_back(chunk.begin(), cut);
      chunk.erase(chunk.begin(), cut);
      head->sampleCount_ += count;
      sampleCount_ -= count;
      break;
    }
    head->chunks_.push_back(std::move(chunk));
    head->sampleCount_ += held;
    sampleCount_ -= held;
    count -= held;
    ++whole;
  }
  chunks_.erase(chunks_.begin(), chunks_.begin() + static_cast<ptrdiff_t>(whole));
  return head;
}

}  // namespace orvex
