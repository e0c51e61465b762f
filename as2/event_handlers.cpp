#include "as2/event_handlers.h"

#include <array>
#include <vector>

namespace orvex::as2 {
namespace {

// Little-endian reads over a byte span that remember running short.
class RecordCursor {
 public:
  explicit RecordCursor(std::span<const uint8_t> data) : data_(data) {}
  size_t position() const { return at_; }
  size_t remaining() const { return data_.size() - at_; }
  bool shortRead() const { return short_; }
  uint32_t read(int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
      if (at_ >= data_.size()) {
        short_ = true;
        return 0;
      }
      v |= uint32_t{data_[at_++]} << (8 * i);
    }
    return v;
  }
  // The next `size` bytes, or as many as remain (then shortRead()).
  std::span<const uint8_t> take(size_t size) {
    if (size > remaining()) {
      short_ = true;
      size = remaining();
    }
    auto out = data_.subspan(at_, size);
    at_ += size;
    return out;
  }

 private:
  std::span<const uint8_t> data_;
  size_t at_ = 0;
  bool short_ = false;
};

// Collects the first problem of a list of records.
struct Outcome {
  DecompileResult result;
  void note(int record, const String& problem) {
    if (!result.complete) return;
    result.complete = false;
    result.problem = String::format(u"handler %d: %s", record, problem);
  }
};

// The handler heads a flag word needs: onClipEvent(...) names one clip
// event, so a record for several runs its code under one head each; the
// button events (and a key press) share one on(...) head.
std::vector<uint32_t> handlerHeads(uint32_t flags) {
  std::vector<uint32_t> heads;
  for (uint32_t bit = 1; bit != 0 && bit <= EventFlag::ClipEvents; bit <<= 1)
    if (flags & bit & EventFlag::ClipEvents) heads.push_back(bit);
  constexpr uint32_t kButtonEvents = 0x3FC00;  // press to keyPress
  uint32_t rest = flags & kButtonEvents;
  if (rest & EventFlag::KeyPress) rest |= flags & (0xFFu << EventFlag::KeyCodeShift);
  if (rest != 0) heads.push_back(rest);
  if (heads.empty()) heads.push_back(flags);
  return heads;
}

// One record: its actions decompiled into an EventHandler under `root`,
// copied under each further head the record needs.
void addHandler(Outcome& outcome, int record, uint32_t flags, std::span<const uint8_t> actions, uint8_t swfVersion,
                Statement& root) {
  const std::vector<uint32_t> heads = handlerHeads(flags);
  Statement* handler = root.appendChild(makeEventHandler(heads.front()));
  const DecompileResult r = decompileActions(actions, swfVersion, *handler);
  if (!r.complete) outcome.note(record, r.problem);
  for (size_t i = 1; i < heads.size(); ++i) root.appendChild(handler->clone())->setFlags(heads[i]);
}

}  // namespace

uint32_t buttonEventFlags(uint16_t c) {
  // Condition bits from the lowest, as the transitions they stand for.
  static constexpr std::array<uint32_t, 9> kTransitions = {
      EventFlag::RollOver,        // idle to over-up
      EventFlag::RollOut,         // over-up to idle
      EventFlag::Press,           // over-up to over-down
      EventFlag::Release,         // over-down to over-up
      EventFlag::DragOut,         // over-down to out-down
      EventFlag::DragOver,        // out-down to over-down
      EventFlag::ReleaseOutside,  // out-down to idle
      EventFlag::DragOver,        // idle to over-down
      EventFlag::DragOut,         // over-down to idle
  };
  uint32_t flags = 0;
  for (size_t bit = 0; bit < kTransitions.size(); ++bit)
    if (c & (1u << bit)) flags |= kTransitions[bit];
  if (const uint32_t key = c >> 9; key != 0) flags |= EventFlag::KeyPress | (key << EventFlag::KeyCodeShift);
  return flags;
}

DecompileResult decompileClipActions(std::span<const uint8_t> data, uint8_t swfVersion, Statement& root) {
  Outcome outcome;
  RecordCursor in(data);
  const int flagBytes = swfVersion < 6 ? 2 : 4;
  in.read(2);          // reserved
  in.read(flagBytes);  // the union of all events below
  for (int record = 1; !in.shortRead(); ++record) {
    const uint32_t flags = in.read(flagBytes);
    if (flags == 0 || in.shortRead()) break;  // the end flag, or a list cut short
    size_t size = in.read(4);
    uint32_t word = flags;
    // A key press names its key in a byte counted in the record's size.
    if ((flags & EventFlag::KeyPress) && size > 0) {
      word = (flags & 0x00FFFFFFu) | (in.read(1) << EventFlag::KeyCodeShift);
      --size;
    }
    const std::span<const uint8_t> actions = in.take(size);
    addHandler(outcome, record, word, actions, swfVersion, root);
    if (in.shortRead())
      outcome.note(record, String::format(u"the record's size (%d bytes) runs past the clip actions",
                                          static_cast<int32_t>(size)));
  }
  return outcome.result;
}

DecompileResult decompileButtonConditions(std::span<const uint8_t> data, uint8_t swfVersion, Statement& root) {
  Outcome outcome;
  RecordCursor in(data);
  for (int record = 1; in.remaining() > 0; ++record) {
    // CondActionSize counts from its own first byte to the next record;
    // 0 marks the last record, whose actions run to the end.
    const size_t start = in.position();
    const uint32_t size = in.read(2);
    const uint16_t conditions = static_cast<uint16_t>(in.read(2));
    if (in.shortRead()) {
      outcome.note(record, u"the condition record is cut short");
      break;
    }
    const bool last = size == 0;
    if (!last && size < 4) {
      outcome.note(record, String::format(u"the condition record's size %d is too small", static_cast<int32_t>(size)));
      break;
    }
    const size_t length = last ? in.remaining() : size - (in.position() - start);
    const std::span<const uint8_t> actions = in.take(length);
    addHandler(outcome, record, buttonEventFlags(conditions), actions, swfVersion, root);
    if (in.shortRead()) {
      outcome.note(record, String::format(u"the record's size (%d bytes) runs past the tag", static_cast<int32_t>(size)));
      break;
    }
    if (last) break;
  }
  return outcome.result;
}

}  // namespace orvex::as2
