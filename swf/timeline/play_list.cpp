/*
 * Keeps the display list of one timeline. entries_ owns every entry and live_ indexes the shown
 * one at each depth. An entry's unrecorded changes sit in its pending move and in pendingEntries_.
 * setLive and setClipDepth queue the depths the next ShowFrame must revisit. showFrame assigns
 * layers before recording the pending changes, so each recorded entry already has its output
 * layer, and finish ends every object still shown before emptying the list.
 */
#include "swf/timeline/play_list.h"

#include <utility>

#include "model/action_script.h"
#include "model/document.h"
#include "swf/swf_converter.h"

namespace orvex {

SwfPlayList::SwfPlayList(SwfConverter& converter, Timeline& timeline) : converter_(converter), timeline_(timeline) {}

SwfPlayList::~SwfPlayList() = default;

// ---- Entries

SwfLayer* SwfPlayList::liveAt(uint16_t depth) const {
  auto it = live_.find(depth);
  return it == live_.end() ? nullptr : it->second;
}

void SwfPlayList::setLive(uint16_t depth, SwfLayer* entry) {
  auto it = live_.find(depth);
  // Read before the map changes: a depth that held a mask must be queued and cleared from masks_
  // even when the new entry is null or no mask.
  const bool wasMask = it != live_.end() && it->second->isMask();
  if (entry) {
    if (it == live_.end())
      live_.emplace(depth, entry);
    else
      it->second = entry;
    // Only an entry placed in the frame being built lacks a layer; assignLayers picks it up from
    // placedDepths_.
    if (!entry->outputLayer) placedDepths_.push_back(depth);
  } else if (it != live_.end()) {
    live_.erase(it);
  }
  const bool isMask = entry && entry->isMask();
  if (wasMask || isMask) {
    maskDepths_.push_back(depth);
    masks_.set(depth, isMask ? entry->clipDepth : 0);
  }
}

void SwfPlayList::setClipDepth(SwfLayer& entry, uint16_t clipDepth) {
  const bool wasMask = entry.isMask();
  entry.clipDepth = clipDepth;
  // Becoming a mask, ceasing to be one, or changing reach all alter which depths are covered.
  if (wasMask || entry.isMask()) {
    maskDepths_.push_back(entry.depth);
    masks_.set(entry.depth, entry.isMask() ? clipDepth : 0);
  }
}

SwfLayer* SwfPlayList::createEntry(uint16_t depth, uint16_t clipDepth, LibraryNumber character,
                                   std::unique_ptr<SwfMove> pending) {
  // A new entry starts at the frame being built; its slot lets deleteEntry find it in constant
  // time.
  auto owned = std::make_unique<SwfLayer>(depth, clipDepth, character, frameCount_);
  SwfLayer* entry = owned.get();
  entry->slot = entries_.size();
  entries_.push_back(std::move(owned));
  setPending(*entry, std::move(pending));
  return entry;
}

void SwfPlayList::deleteEntry(SwfLayer* entry) {
  clearPending(*entry);
  const size_t slot = entry->slot;
  // Swap and pop: the last entry takes the freed slot and learns its new index, and popping the
  // unique_ptr destroys the entry.
  if (slot + 1 != entries_.size()) {
    std::swap(entries_[slot], entries_.back());
    entries_[slot]->slot = slot;
  }
  entries_.pop_back();
}

void SwfPlayList::setPending(SwfLayer& entry, std::unique_ptr<SwfMove> move) {
  if (!move) {
    clearPending(entry);
    return;
  }
  entry.pending = std::move(move);
  // An entry appears in pendingEntries_ at most once; replacing its move keeps its slot.
  if (entry.pendingSlot == SwfLayer::kNotPending) {
    entry.pendingSlot = pendingEntries_.size();
    pendingEntries_.push_back(&entry);
  }
}

void SwfPlayList::addToPending(SwfLayer& entry, std::unique_ptr<SwfMove> move) {
  // A second change in the same frame is merged into the pending move, so the later values win.
  if (entry.pending)
    entry.pending->apply(*move);
  else
    setPending(entry, std::move(move));
}

void SwfPlayList::clearPending(SwfLayer& entry) {
  entry.pending.reset();
  const size_t slot = entry.pendingSlot;
  if (slot == SwfLayer::kNotPending) return;
  if (slot + 1 != pendingEntries_.size()) {
    pendingEntries_[slot] = pendingEntries_.back();
    pendingEntries_[slot]->pendingSlot = slot;
  }
  pendingEntries_.pop_back();
  entry.pendingSlot = SwfLayer::kNotPending;
}

void SwfPlayList::recordPendingChanges() {
  // Only live entries hold pending changes (spent ones drop theirs), and
  // after the layers were assigned every live entry has its layer.
  for (SwfLayer* entry : pendingEntries_) {
    // Stored as an offset from the entry's start: an entry started at frame 3 recording at frame 5
    // stores 2.
    entry->moves.push_back({static_cast<uint16_t>(frameCount_ - entry->startFrame), std::move(entry->pending)});
    entry->pendingSlot = SwfLayer::kNotPending;
  }
  pendingEntries_.clear();
}

uint32_t SwfPlayList::recordedFrames(const SwfLayer& entry) const {
  // Spent and layerless entries count no frames; startFrame 4 with frameCount_ 9 gives 5.
  return entry.isSpent() || !entry.outputLayer || frameCount_ < entry.startFrame ? 0 : frameCount_ - entry.startFrame;
}

std::unique_ptr<SwfMove> SwfPlayList::fullState(const SwfLayer& entry) const {
  if (recordedFrames(entry) == 0) return nullptr;
  auto state = std::make_unique<SwfMove>();
  for (const auto& recorded : entry.moves) state->apply(*recorded.move);
  return state;
}

// ---- The display list

void SwfPlayList::placeObject(uint16_t depth, LibraryNumber character, uint16_t clipDepth,
                              std::unique_ptr<SwfMove> move) {
  SwfLayer* entry = liveAt(depth);
  if (move->flags & SwfMove::kHasCharacter) {
    if (entry && !entry->outputLayer) {
      // Placed again within the frame it was placed in: one object, the
      // later values win.
      addToPending(*entry, std::move(move));
      entry->character = character;
      setClipDepth(*entry, clipDepth);
    } else {
      if (entry) {
        // Replaced: the new object starts from the old one's state.
        if (std::unique_ptr<SwfMove> state = fullState(*entry)) {
          // The replacing tag's groups override the old state, and the groups it lacks are
          // inherited.
          state->apply(*move);
          move = std::move(state);
        }
        endObject(*entry);
      }
      setLive(depth, createEntry(depth, clipDepth, character, std::move(move)));
    }
    // Each placement with a character counts one use of its symbol, whether it made a new entry or
    // merged into a placed one.
    if (Symbol* symbol = converter_.document().findSymbol(character)) ++symbol->useCount;
    return;
  }

  // Changes to the object at the depth; an empty depth takes none.
  if (!entry) return;
  // A clip depth equal to the current one leaves masking unchanged and is handled as an ordinary
  // change.
  if ((move->flags & SwfMove::kClipDepth) && clipDepth != entry->clipDepth) {
    if (!entry->outputLayer) {
      setClipDepth(*entry, clipDepth);
    } else {
      // Becoming a mask or another mask's range moves the object to a new
      // layer, with all it has shown so far.
      std::unique_ptr<SwfMove> state = fullState(*entry);
      if (!state) state = std::make_unique<SwfMove>();
      // The pending changes must go into the new state because endObject drops them.
      if (entry->pending) state->apply(*entry->pending);
      state->apply(*move);
      const LibraryNumber shown = entry->character;
      endObject(*entry);
      entry = createEntry(depth, clipDepth, shown, std::move(state));
      setLive(depth, entry);
    }
  }
  addToPending(*entry, std::move(move));
}

void SwfPlayList::removeObject(uint16_t depth, bool anyCharacter, LibraryNumber character) {
  SwfLayer* entry = liveAt(depth);
  if (!entry) return;
  if (!anyCharacter && entry->character != character) return;
  // Cleared from live_ before ending the entry, so a mask leaving here is queued.
  setLive(depth, nullptr);
  if (entry->outputLayer) {
    endObject(*entry);
  } else {
    // Placed and removed within one frame: it leaves no trace.
    deleteEntry(entry);
  }
}

void SwfPlayList::showFrame() {
  // Once frameCount_ reaches 0xFFFF, later ShowFrames do nothing: the counter never wraps and
  // later changes stay pending in that frame.
  if (frameCount_ == 0xFFFF) return;
  // Layers come first because recordPendingChanges relies on every live entry having one.
  assignLayers();
  recordPendingChanges();
  ++frameCount_;
  labelsInFrame_ = 0;
  soundsInFrame_ = 0;
  // The script goes to the frame just closed; a script without statements stays pending.
  if (pendingScript_ && hasStatements(*pendingScript_)) placeFrameScript(std::move(pendingScript_));
}

// ---- What other tags hand on

void SwfPlayList::frameScript(std::unique_ptr<ActionScript> script) {
  if (!script) return;
  if (pendingScript_)
    appendStatements(*pendingScript_, std::move(script));
  else
    pendingScript_ = std::move(script);
}

void SwfPlayList::startStream(const SwfSoundStreamHead& head) {
  flushSoundStream();
  stream_ = std::make_unique<SwfSoundStream>();
  stream_->head = head;
}

void SwfPlayList::streamBlock(std::vector<uint8_t> data) {
  if (!stream_) return;
  // An MP3 block starts with its sample count and seek samples.
  if (stream_->head.compression == SwfSoundStream::kMp3 && data.size() < 4) return;
  stream_->blocks.push_back({std::move(data), frameCount_});
}

// ---- End of the timeline

void SwfPlayList::finish() {
  // Only entries with layers have keyframes to write; the others are destroyed with entries_.
  for (auto& [depth, entry] : live_)
    if (entry->outputLayer) endObject(*entry);
  live_.clear();
  finishSpecialLayers();
  pendingScript_.reset();
  pendingEntries_.clear();
  spent_.clear();
  // entries_ owns every SwfLayer; the other containers only point into it.
  entries_.clear();
  topLevel_ = SiblingList();
  masks_.clear();
  placedDepths_.clear();
  maskDepths_.clear();
  shownMasks_.clear();
}

}  // namespace orvex
