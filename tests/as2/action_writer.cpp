#include "tests/as2/action_writer.h"

#include <cstring>

#include "code/source_printer.h"
#include "code/statement.h"

namespace orvex::test {
namespace {

// Little-endian, so 0x1234 is written as 0x34, 0x12.
void u16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void u32(Bytes& out, uint32_t v) {
  u16(out, static_cast<uint16_t>(v));
  u16(out, static_cast<uint16_t>(v >> 16));
}
// A zero byte ends the string, so "ab" takes 3 bytes.
void text(Bytes& out, std::string_view s) {
  out.insert(out.end(), s.begin(), s.end());
  out.push_back(0);
}

}  // namespace

Actions& Actions::action(uint8_t code, const Bytes& payload) {
  out_.push_back(code);
  // The length counts only the payload, not the 3-byte header before it.
  u16(out_, static_cast<uint16_t>(payload.size()));
  out_.insert(out_.end(), payload.begin(), payload.end());
  return *this;
}

Actions& Actions::push(std::initializer_list<PushItem> items) {
  Bytes p;
  for (const PushItem& item : items) {
    // Each value is its type byte followed by a body whose size depends on the type; types 2 and 3
    // (null, undefined) have no body and fall to the default.
    p.push_back(item.type);
    switch (item.type) {
      case 0: text(p, item.text); break;
      case 1: {
        const float f = static_cast<float>(item.number);
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        u32(p, bits);
        break;
      }
      case 4:
      case 5:
      case 8: p.push_back(static_cast<uint8_t>(item.integer)); break;
      case 6: {
        uint64_t bits;
        std::memcpy(&bits, &item.number, 8);
        // Each half is itself little-endian, so 1.0 gives 00 00 F0 3F 00 00 00 00.
        u32(p, static_cast<uint32_t>(bits >> 32));  // the high half first
        u32(p, static_cast<uint32_t>(bits));
        break;
      }
      case 7: u32(p, static_cast<uint32_t>(item.integer)); break;
      // cst chooses type 9 from index 256 on, so such an index takes two bytes.
      case 9: u16(p, static_cast<uint16_t>(item.integer)); break;
      default: break;
    }
  }
  return action(0x96, p);
}

Actions& Actions::constantPool(std::initializer_list<std::string_view> strings) {
  Bytes p;
  u16(p, static_cast<uint16_t>(strings.size()));
  for (std::string_view s : strings) text(p, s);
  return action(0x88, p);
}

Actions& Actions::getURL(std::string_view url, std::string_view target) {
  Bytes p;
  text(p, url);
  text(p, target);
  return action(0x83, p);
}

Actions& Actions::setTarget(std::string_view target) {
  Bytes p;
  text(p, target);
  return action(0x8B, p);
}

Actions& Actions::with(const Actions& body) {
  Bytes p;
  // Only the body's size goes in the payload; the body bytes are appended after the record.
  u16(p, static_cast<uint16_t>(body.size()));
  action(0x94, p);
  return append(body);
}

Actions& Actions::function(std::string_view name, std::initializer_list<std::string_view> parameters,
                           const Actions& body) {
  Bytes p;
  text(p, name);
  u16(p, static_cast<uint16_t>(parameters.size()));
  for (std::string_view parameter : parameters) text(p, parameter);
  u16(p, static_cast<uint16_t>(body.size()));
  action(0x9B, p);
  return append(body);
}

Actions& Actions::function2(std::string_view name, uint16_t flags, std::initializer_list<Parameter> parameters,
                            const Actions& body) {
  Bytes p;
  text(p, name);
  u16(p, static_cast<uint16_t>(parameters.size()));
  // The count is fixed at 8, whatever registers the parameters name.
  p.push_back(8);  // register count
  u16(p, flags);
  for (const Parameter& parameter : parameters) {
    p.push_back(parameter.registerNumber);
    text(p, parameter.name);
  }
  u16(p, static_cast<uint16_t>(body.size()));
  action(0x8E, p);
  return append(body);
}

Actions& Actions::tryCatch(const Actions& tryBody, std::string_view catchName, const Actions* catchBody,
                           const Actions* finallyBody, int catchRegister) {
  // The try block ends with a jump over the catch block.
  Actions tryPart = tryBody;
  // The jump's 5 bytes become part of the try size written below.
  if (catchBody) tryPart.jumpBy(static_cast<int16_t>(catchBody->size()));
  Bytes p;
  uint8_t flags = 0;
  if (catchBody) flags |= 0x01;
  if (finallyBody) flags |= 0x02;
  if (catchRegister >= 0) flags |= 0x04;
  p.push_back(flags);
  u16(p, static_cast<uint16_t>(tryPart.size()));
  u16(p, static_cast<uint16_t>(catchBody ? catchBody->size() : 0));
  u16(p, static_cast<uint16_t>(finallyBody ? finallyBody->size() : 0));
  // Flag 0x04 chooses between a register byte and a name string here.
  if (catchRegister >= 0)
    p.push_back(static_cast<uint8_t>(catchRegister));
  else
    text(p, catchName);
  action(0x8F, p);
  append(tryPart);
  if (catchBody) append(*catchBody);
  if (finallyBody) append(*finallyBody);
  return *this;
}

Actions::Label Actions::branch(uint8_t code) {
  action(code, {0, 0});
  // `at` is where the SI16 payload starts, which is the record's last two bytes.
  return {out_.size() - 2};
}

Actions& Actions::land(Label label) {
  // The offset counts from the end of the branch record (at + 2) to the current end: a branch
  // written at 0 has at = 3, and landing it when 10 bytes are written gives 5.
  const auto offset = static_cast<int16_t>(out_.size() - (label.at + 2));
  out_[label.at] = static_cast<uint8_t>(offset);
  out_[label.at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(offset) >> 8);
  return *this;
}

Actions& Actions::branchTo(uint8_t code, size_t to) {
  // The branch record will take 5 bytes, and its offset counts from the record's end: branching
  // back to 0 when the size is 3 gives 0 - 8 = -8.
  const auto offset = static_cast<int16_t>(static_cast<int64_t>(to) - static_cast<int64_t>(out_.size() + 5));
  return action(code, {static_cast<uint8_t>(offset), static_cast<uint8_t>(static_cast<uint16_t>(offset) >> 8)});
}

Decompiled decompile(const Bytes& actions, uint8_t swfVersion) {
  StatementPtr root = makeBlock();
  const as2::DecompileResult result = as2::decompileActions(actions, swfVersion, *root);
  std::string source;
  for (char c : printSource(*root).toUtf8()) {
    // Carriage returns are dropped and tabs become two blanks, so expected source can be written
    // with plain "\n" and spaces.
    if (c == '\r') continue;
    if (c == '\t')
      source += "  ";
    else
      source += c;
  }
  return {source, result.complete, result.problem.toUtf8()};
}

}  // namespace orvex::test
