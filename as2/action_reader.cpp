#include "as2/action_reader.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace orvex::as2 {

ActionReader::ActionReader(std::span<const uint8_t> bytes, uint8_t swfVersion)
    : bytes_(bytes), version_(swfVersion), limit_(static_cast<uint32_t>(bytes.size())) {}

namespace {

bool isUtf8WithNonAscii(std::string_view text) {
  bool nonAscii = false;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<uint8_t>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    nonAscii = true;
    const size_t length = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (length == 0 || c >= 0xF5 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return nonAscii;
}

}  // namespace

bool ActionReader::take(uint32_t n) {
  if (failed_ || remaining() < n) {
    failed_ = true;
    position_ = limit_;
    return false;
  }
  return true;
}

uint8_t ActionReader::u8() {
  if (!take(1)) return 0;
  return bytes_[position_++];
}

uint16_t ActionReader::u16() {
  if (!take(2)) return 0;
  const uint16_t v = static_cast<uint16_t>(bytes_[position_] | bytes_[position_ + 1] << 8);
  position_ += 2;
  return v;
}

uint32_t ActionReader::u32() {
  if (!take(4)) return 0;
  const uint8_t* b = bytes_.data() + position_;
  position_ += 4;
  return b[0] | b[1] << 8 | b[2] << 16 | uint32_t(b[3]) << 24;
}

String ActionReader::string() {
  if (failed_) return String();
  const uint8_t* start = bytes_.data() + position_;
  const auto* nul = static_cast<const uint8_t*>(std::memchr(start, 0, remaining()));
  if (!nul) {
    take(remaining() + 1);  // fails
    return String();
  }
  const std::string_view text(reinterpret_cast<const char*>(start), static_cast<size_t>(nul - start));
  position_ += static_cast<uint32_t>(text.size()) + 1;
  // Movies of version 5 and older hold strings in the ANSI code page, but
  // many tools wrote UTF-8 there too; text that is valid UTF-8 with more
  // than ASCII in it is taken as UTF-8.
  return version_ <= 5 && !isUtf8WithNonAscii(text) ? String::fromAnsi(text) : String::fromUtf8(text);
}

void ActionReader::seek(uint32_t position) { position_ = std::min(position, limit_); }

// ---------------------------------------------------------------------------
// Payloads: one reader per payload layout. Each reads from the start of the
// payload with the limit at its declared end.

namespace {

bool readPushValues(ActionReader& r, ActionPush& push) {
  using Type = PushValue::Type;
  while (r.remaining() > 0 && !r.failed()) {
    PushValue v;
    const uint8_t type = r.u8();
    if (type > static_cast<uint8_t>(Type::Constant16)) return false;
    v.type = static_cast<Type>(type);
    switch (v.type) {
      case Type::String: v.text = r.string(); break;
      case Type::Float: {
        const uint32_t bits = r.u32();
        float f;
        std::memcpy(&f, &bits, 4);
        v.number = f;
        break;
      }
      case Type::Null:
      case Type::Undefined: break;
      case Type::Register:
      case Type::Constant8: v.integer = r.u8(); break;
      case Type::Boolean: v.integer = r.u8() != 0; break;
      case Type::Double: {
        // Two little-endian 32-bit halves, the high half first.
        const uint64_t high = r.u32();
        const uint64_t low = r.u32();
        const uint64_t bits = high << 32 | low;
        std::memcpy(&v.number, &bits, 8);
        break;
      }
      case Type::Integer: v.integer = static_cast<int32_t>(r.u32()); break;
      case Type::Constant16: v.integer = r.u16(); break;
    }
    push.values.push_back(std::move(v));
  }
  return !r.failed();
}

void readFunctionHeader(ActionReader& r, ActionDefineFunction& f) {
  f.name = r.string();
  const uint16_t count = r.u16();
  if (f.isVersion2()) {
    f.registerCount = r.u8();
    f.flags = r.u16();
  }
  // Every parameter takes at least one byte, so a count beyond what is
  // left cannot be met and fails below without a large reservation.
  f.parameters.reserve(std::min<uint32_t>(count, r.remaining()));
  for (uint32_t i = 0; i < count && !r.failed(); ++i) {
    ActionDefineFunction::Parameter p;
    if (f.isVersion2()) p.registerNumber = r.u8();
    p.name = r.string();
    f.parameters.push_back(std::move(p));
  }
  f.bodySize = r.u16();
}

// A new record of the class of `code`'s payload layout, with its payload
// read. Null when the code is unknown below 0x80 or the payload is
// malformed.
RecordPtr readPayload(ActionReader& r, uint8_t code, String& what) {
  switch (actionInfo(code).payload) {
    case Payload::GotoFrame: {
      auto rec = std::make_unique<ActionGotoFrame>(code);
      rec->frame = r.u16();
      return rec;
    }
    case Payload::GetURL: {
      auto rec = std::make_unique<ActionGetURL>(code);
      rec->url = r.string();
      rec->target = r.string();
      return rec;
    }
    case Payload::StoreRegister: {
      auto rec = std::make_unique<ActionStoreRegister>(code);
      rec->registerNumber = r.u8();
      return rec;
    }
    case Payload::ConstantPool: {
      auto rec = std::make_unique<ActionConstantPool>(code);
      const uint16_t count = r.u16();
      rec->constants.reserve(std::min<uint32_t>(count, r.remaining()));
      for (uint32_t i = 0; i < count && !r.failed(); ++i) rec->constants.push_back(r.string());
      return rec;
    }
    case Payload::WaitForFrame: {
      auto rec = std::make_unique<ActionWaitForFrame>(code);
      rec->frame = r.u16();
      rec->skipCount = r.u8();
      return rec;
    }
    case Payload::WaitForFrame2: {
      auto rec = std::make_unique<ActionWaitForFrame>(code);
      rec->skipCount = r.u8();
      return rec;
    }
    case Payload::SetTarget: {
      auto rec = std::make_unique<ActionSetTarget>(code);
      rec->target = r.string();
      return rec;
    }
    case Payload::GotoLabel: {
      auto rec = std::make_unique<ActionGotoLabel>(code);
      rec->label = r.string();
      return rec;
    }
    case Payload::Function: {
      auto rec = std::make_unique<ActionDefineFunction>(code);
      readFunctionHeader(r, *rec);
      return rec;
    }
    case Payload::Try: {
      auto rec = std::make_unique<ActionTry>(code);
      rec->flags = r.u8();
      rec->trySize = r.u16();
      rec->catchSize = r.u16();
      rec->finallySize = r.u16();
      if (rec->flags & ActionTry::kCatchInRegister)
        rec->catchRegister = r.u8();
      else
        rec->catchName = r.string();
      return rec;
    }
    case Payload::With: {
      auto rec = std::make_unique<ActionWith>(code);
      rec->blockSize = r.u16();
      return rec;
    }
    case Payload::Push: {
      auto rec = std::make_unique<ActionPush>(code);
      if (!readPushValues(r, *rec)) {
        what = u"a Push value of unknown type";
        return nullptr;
      }
      return rec;
    }
    case Payload::Branch: {
      auto rec = std::make_unique<ActionBranch>(code);
      rec->offset = static_cast<int16_t>(r.u16());
      return rec;
    }
    case Payload::GetURL2: {
      auto rec = std::make_unique<ActionGetURL2>(code);
      rec->flags = r.u8();
      return rec;
    }
    case Payload::GotoFrame2: {
      auto rec = std::make_unique<ActionGotoFrame2>(code);
      rec->flags = r.u8();
      if (rec->flags & ActionGotoFrame2::kSceneBias) rec->sceneBias = r.u16();
      return rec;
    }
    case Payload::None: break;
  }
  if (isKnownAction(code)) return std::make_unique<ActionRecord>(code);
  if (code >= kFirstLongAction) {
    auto rec = std::make_unique<ActionUnknown>(code);
    const auto rest = r.bytes().subspan(r.position(), r.remaining());
    rec->payload.assign(rest.begin(), rest.end());
    r.seek(r.limit());
    return rec;
  }
  what = String::format(u"unknown action 0x%02X", code);
  return nullptr;
}

// A function whose body is being read, and the set and limit to go back to.
struct OpenBody {
  ActionDefineFunction* function;
  RecordSet* outer;
  uint32_t outerLimit;
};

}  // namespace

void readRecords(ActionReader& reader, RecordSet& set, ReadProblem& problem) {
  // Bodies of nested functions are followed with an explicit stack, so
  // that functions nested thousands deep cost heap, not call depth.
  std::vector<OpenBody> open;
  RecordSet* into = &set;
  bool sawEnd = false;
  for (;;) {
    if (reader.remaining() == 0) {
      if (open.empty()) break;
      // The body is complete: the function ends after it.
      OpenBody body = open.back();
      open.pop_back();
      body.function->end = reader.position();
      into = body.outer;
      reader.setLimit(body.outerLimit);
      continue;
    }
    const uint32_t start = reader.position();
    const uint8_t code = reader.u8();
    uint32_t length = 0;
    if (code >= kFirstLongAction) length = reader.u16();
    String what;
    RecordPtr record;
    if (reader.failed() || length > reader.remaining()) {
      what = String::format(u"action 0x%02X runs past the end of the actions", code);
    } else {
      // The payload is read under a limit at its declared end, and the next
      // action starts there whatever the payload reader took.
      const uint32_t payloadEnd = reader.position() + length;
      const uint32_t limit = reader.limit();
      reader.setLimit(payloadEnd);
      record = readPayload(reader, code, what);
      if (reader.failed()) {
        record.reset();
        what = String::format(u"the payload of %s is cut short", actionName(code).empty() ? u"an action" : actionName(code));
      }
      reader.setLimit(limit);
      reader.seek(payloadEnd);
    }
    if (!record) {
      problem.failed = true;
      problem.offset = start;
      problem.what = std::move(what);
      problem.afterEnd = sawEnd;
      reader.seek(start);
      break;
    }
    record->start = start;
    record->end = reader.position();
    if (code == 0 && open.empty()) sawEnd = true;
    ActionRecord* raw = record.get();
    into->add(std::move(record));
    if (raw->definesFunction()) {
      // The body follows the payload; a body longer than what is left
      // takes what is left.
      auto* function = static_cast<ActionDefineFunction*>(raw);
      open.push_back({function, into, reader.limit()});
      reader.setLimit(reader.position() + std::min<uint32_t>(function->bodySize, reader.remaining()));
      into = &function->body;
    }
  }
  // Close the bodies that were still open when reading stopped.
  while (!open.empty()) {
    open.back().function->end = reader.position();
    reader.setLimit(open.back().outerLimit);
    open.pop_back();
  }
}

}  // namespace orvex::as2
