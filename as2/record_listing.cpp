/*
 * Turns action records into single lines of text. describeRecord writes the start offset, the
 * action name (or the raw code when the action has no name) and a payload formatted according to
 * the payload kind of the code. listRecordsFrom walks a record set and the bodies of its function
 * definitions with an explicit stack, so that each body is listed right after its header.
 * listBytes dumps bytes that could not be read in rows of sixteen hex values.
 */
#include "as2/record_listing.h"

#include <algorithm>

#include "code/listing_string.h"

namespace orvex::as2 {

using namespace std::string_view_literals;
namespace {

// A quoted string on one line (U+007F spelled out too).
void appendQuoted(String& out, const String& text) { appendListingString(out, text, true); }

// Floats get 9 significant digits and doubles 17, enough to round-trip single and double precision
// values. Registers print as r:N, and constant-pool indices print as c:N whether they are 8-bit or
// 16-bit.
void appendPushValue(String& out, const PushValue& v) {
  using Type = PushValue::Type;
  switch (v.type) {
    case Type::String: appendQuoted(out, v.text); break;
    case Type::Float: out.appendFormat(u"%.9g", v.number); break;
    case Type::Double: out.appendFormat(u"%.17g", v.number); break;
    case Type::Null: out.append(u"null"sv); break;
    case Type::Undefined: out.append(u"undefined"sv); break;
    case Type::Register: out.appendFormat(u"r:%d", v.integer); break;
    // Any nonzero integer prints as true.
    case Type::Boolean: out.append(v.integer ? u"true"sv : u"false"sv); break;
    case Type::Integer: out.appendFormat(u"%d", v.integer); break;
    case Type::Constant8:
    case Type::Constant16: out.appendFormat(u"c:%d", v.integer); break;
  }
}

void appendPayload(String& out, const ActionRecord& record) {
  // The payload kind comes from the action's info table, keyed by code, and record.as<T>() then
  // reads the matching fields.
  switch (actionInfo(record.code).payload) {
    case Payload::GotoFrame: out.appendFormat(u" %u", record.as<ActionGotoFrame>().frame); break;
    case Payload::GetURL:
      out.append(u' ');
      appendQuoted(out, record.as<ActionGetURL>().url);
      out.append(u", "sv);
      appendQuoted(out, record.as<ActionGetURL>().target);
      break;
    case Payload::StoreRegister: out.appendFormat(u" %u", record.as<ActionStoreRegister>().registerNumber); break;
    case Payload::ConstantPool: {
      const auto& constants = record.as<ActionConstantPool>().constants;
      for (size_t i = 0; i < constants.size(); ++i) {
        // The first item is preceded by a space and the rest by a comma and space, giving " a, b".
        out.append(i ? u", "sv : u" "sv);
        appendQuoted(out, constants[i]);
      }
      break;
    }
    case Payload::WaitForFrame:
      out.appendFormat(u" %u, %u", record.as<ActionWaitForFrame>().frame, record.as<ActionWaitForFrame>().skipCount);
      break;
    case Payload::WaitForFrame2: out.appendFormat(u" %u", record.as<ActionWaitForFrame>().skipCount); break;
    case Payload::SetTarget:
      out.append(u' ');
      appendQuoted(out, record.as<ActionSetTarget>().target);
      break;
    case Payload::GotoLabel:
      out.append(u' ');
      appendQuoted(out, record.as<ActionGotoLabel>().label);
      break;
    case Payload::Function: {
      const auto& f = record.as<ActionDefineFunction>();
      out.append(u' ');
      appendQuoted(out, f.name);
      out.append(u" ("sv);
      for (size_t i = 0; i < f.parameters.size(); ++i) {
        if (i) out.append(u", "sv);
        appendQuoted(out, f.parameters[i].name);
        // Register number 0 means the parameter has no register, so nothing is printed for it.
        if (f.parameters[i].registerNumber) out.appendFormat(u" r:%u", f.parameters[i].registerNumber);
      }
      out.append(u")"sv);
      // The register count and flags exist only on version 2 definitions.
      if (f.isVersion2()) out.appendFormat(u" registers %u, flags 0x%04X", f.registerCount, f.flags);
      out.appendFormat(u", body %u bytes", f.bodySize);
      break;
    }
    case Payload::Try: {
      const auto& t = record.as<ActionTry>();
      out.appendFormat(u" flags 0x%02X, try %u, catch %u, finally %u bytes", t.flags, t.trySize, t.catchSize,
                       t.finallySize);
      // Depending on the flag, the caught value goes either to a register or to a named variable,
      // and the line shows whichever applies.
      if (t.flags & ActionTry::kCatchInRegister) {
        out.appendFormat(u", catch in r:%u", t.catchRegister);
      } else {
        out.append(u", catch in "sv);
        appendQuoted(out, t.catchName);
      }
      break;
    }
    case Payload::With: out.appendFormat(u" %u bytes", record.as<ActionWith>().blockSize); break;
    case Payload::Push: {
      const auto& values = record.as<ActionPush>().values;
      for (size_t i = 0; i < values.size(); ++i) {
        out.append(i ? u", "sv : u" "sv);
        appendPushValue(out, values[i]);
      }
      break;
    }
    case Payload::Branch: {
      const int16_t offset = record.as<ActionBranch>().offset;
      // The branch offset counts from the end of the branch record. Example: end 0x0020 with
      // offset -16 gives 0x0010. The sum is taken in 64 bits before narrowing.
      out.appendFormat(u" %d (to 0x%04X)", offset, static_cast<uint32_t>(static_cast<int64_t>(record.end) + offset));
      break;
    }
    case Payload::GetURL2: out.appendFormat(u" flags 0x%02X", record.as<ActionGetURL2>().flags); break;
    case Payload::GotoFrame2: {
      const auto& go = record.as<ActionGotoFrame2>();
      out.appendFormat(u" flags 0x%02X", go.flags);
      // The scene bias is printed only when its flag is set.
      if (go.flags & ActionGotoFrame2::kSceneBias) out.appendFormat(u", scene bias %u", go.sceneBias);
      break;
    }
    case Payload::None:
      // Raw payload bytes are dumped only for unknown codes at or above kFirstLongAction, because
      // only those carry a payload.
      if (record.code >= kFirstLongAction && !isKnownAction(record.code))
        for (uint8_t byte : record.as<ActionUnknown>().payload) out.appendFormat(u" %02X", byte);
      break;
  }
}

}  // namespace

String describeRecord(const ActionRecord& record) {
  String out = String::format(u"0x%04X ", record.start);
  const std::u16string_view name = actionName(record.code);
  // An unnamed code prints as "unknown action 0xNN".
  if (name.empty())
    out.appendFormat(u"unknown action 0x%02X", record.code);
  else
    out.append(name);
  appendPayload(out, record);
  return out;
}

std::vector<String> listRecordsFrom(const RecordSet& set, uint32_t from) {
  std::vector<String> lines;
  // Function bodies follow their headers in the stream: list them there.
  struct Position {
    const RecordSet* set;
    int32_t index;
  };
  // Each entry holds a set and the next index to read in it. A function's body is pushed right
  // after its header is read, so the body's records are listed before the header's next sibling.
  std::vector<Position> stack{{&set, 0}};
  while (!stack.empty()) {
    Position& at = stack.back();
    if (at.index >= at.set->size()) {
      stack.pop_back();
      continue;
    }
    const ActionRecord& record = (*at.set)[at.index++];
    // Records ending at or before `from` are passed over entirely. One that starts before `from`
    // but ends after it is not listed, yet the body of a function it defines is still walked.
    if (record.end <= from) continue;
    if (record.start >= from) lines.push_back(describeRecord(record));
    if (record.definesFunction())
      stack.push_back({&record.as<ActionDefineFunction>().body, 0});
  }
  return lines;
}

std::vector<String> listBytes(std::span<const uint8_t> bytes, uint32_t from) {
  std::vector<String> lines;
  // Rows start at `from` itself, not on a multiple of 16. Example: 20 bytes from 5 give a single
  // row covering bytes 5 to 19. When `from` is at or past the end, the result is empty.
  for (size_t line = from; line < bytes.size(); line += 16) {
    String text = String::format(u"0x%04X bytes", static_cast<uint32_t>(line));
    const size_t end = std::min(bytes.size(), line + 16);
    for (size_t i = line; i < end; ++i) text.appendFormat(u" %02X", bytes[i]);
    lines.push_back(std::move(text));
  }
  return lines;
}

}  // namespace orvex::as2
