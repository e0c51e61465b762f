/*
 * Builds AS3 bytecode (ABC) for tests. AbcBuilder interns constants (ints, uints, doubles,
 * strings, namespaces, namespace sets, multinames) into pools that return 1-based indices, and
 * appends methods, bodies, metadata, classes and scripts to lists that return 0-based indices.
 * assemble turns a small text assembly into method code using the opcode table's mnemonics and
 * operand formats, adds pool entries as operands need them, and patches branch offsets once every
 * label is known. build writes it all in ABC order, and doAbcTag and bareDoAbcTag wrap the bytes
 * in SWF tags 82 and 72. Mistakes are reported as gtest failures rather than exceptions.
 */
#include "tests/support/abc_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstring>

#include "as3/opcode_table.h"

namespace orvex::test {

namespace {

// This is a linear search for an equal value. The index returned is 1-based, so 0 is never handed
// out, which matches build writing each pool count as entries plus one. For example, with pool
// {"a","b"}, interning "b" gives 2, while "c" is appended and gives 3.
template <class T>
uint32_t intern(std::vector<T>& pool, const T& value) {
  auto it = std::find(pool.begin(), pool.end(), value);
  if (it != pool.end()) return static_cast<uint32_t>(it - pool.begin()) + 1;
  pool.push_back(value);
  return static_cast<uint32_t>(pool.size());
}

// Splits an assembly line into tokens: blanks and commas separate, double
// quotes keep a string (with C escapes) together.
std::vector<std::string> tokenize(std::string_view line) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == ',' || c == '\t') {
      ++i;
      continue;
    }
    // A quoted token keeps only its opening quote, so callers know it was quoted and strip just
    // the first character. Escapes n, t, r and 0 become control characters, and any other escaped
    // character stands for itself. An unterminated quote runs to the end of the line.
    if (c == '"') {
      std::string token = "\"";
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
          const char e = line[++i];
          token += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == '0' ? '\0' : e;
        } else {
          token += line[i];
        }
      }
      ++i;
      tokens.push_back(token);
      continue;
    }
    // An unquoted token runs to the next blank, tab or comma, and any quote inside it is kept as
    // an ordinary character.
    size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != ',' && line[end] != '\t') ++end;
    tokens.emplace_back(line.substr(i, end - i));
    i = end;
  }
  return tokens;
}

// This accepts a leading '+', which from_chars alone rejects. Leftover characters or a value out
// of range add a gtest failure, and the value is still returned (0 when parsing failed).
int64_t number(const std::string& token) {
  int64_t value = 0;
  const char* begin = token.data() + (token[0] == '+' ? 1 : 0);
  const auto [ptr, ec] = std::from_chars(begin, token.data() + token.size(), value);
  EXPECT_TRUE(ec == std::errc() && ptr == token.data() + token.size()) << "not a number: " << token;
  return value;
}

// "#N" gives a pool index directly with no interning, while a lone "#" is not raw.
bool isRaw(const std::string& token) { return token.size() > 1 && token[0] == '#'; }
uint32_t raw(const std::string& token) { return static_cast<uint32_t>(number(token.substr(1))); }

}  // namespace

uint32_t AbcBuilder::string(std::string_view text) { return intern(strings_, std::string(text)); }
uint32_t AbcBuilder::intValue(int32_t value) { return intern(ints_, value); }
uint32_t AbcBuilder::uintValue(uint32_t value) { return intern(uints_, value); }

// This compares bit patterns rather than using ==, so a NaN finds its earlier entry and 0.0 and
// -0.0 get separate entries.
uint32_t AbcBuilder::doubleValue(double value) {
  for (size_t i = 0; i < doubles_.size(); ++i)
    if (std::memcmp(&doubles_[i], &value, sizeof value) == 0) return static_cast<uint32_t>(i) + 1;
  doubles_.push_back(value);
  return static_cast<uint32_t>(doubles_.size());
}

// The name is interned as a string first, and the namespace entry is the pair of kind and string
// index.
uint32_t AbcBuilder::ns(uint8_t kind, std::string_view name) {
  return intern(namespaces_, std::pair<uint8_t, uint32_t>(kind, string(name)));
}

uint32_t AbcBuilder::nsSet(std::vector<uint32_t> namespaces) { return intern(nsSets_, namespaces); }

// Only entries without parameters are reused, so the entries typeName appends are never returned
// here.
uint32_t AbcBuilder::multiname(uint8_t kind, uint32_t a, uint32_t b) {
  for (size_t i = 0; i < multinames_.size(); ++i) {
    const Name& n = multinames_[i];
    if (n.kind == kind && n.a == a && n.b == b && n.parameters.empty()) return static_cast<uint32_t>(i) + 1;
  }
  multinames_.push_back(Name{kind, a, b, {}});
  return static_cast<uint32_t>(multinames_.size());
}

// The same name and package always give the same index, since ns, string and multiname all intern.
uint32_t AbcBuilder::qname(std::string_view name, std::string_view package) {
  return multiname(0x07, ns(0x16, package), string(name));
}

// This always appends, so repeated calls with the same arguments give new indices. Field a also
// holds the parameter, but build ignores a for this kind and writes b and the parameter list.
uint32_t AbcBuilder::typeName(uint32_t base, uint32_t parameter) {
  multinames_.push_back(Name{0x1D, parameter, base, {parameter}});
  return static_cast<uint32_t>(multinames_.size());
}

// Unlike the pools, these lists are not searched: each call appends and returns the 0-based
// position.
uint32_t AbcBuilder::method(Method m) {
  methods_.push_back(std::move(m));
  return static_cast<uint32_t>(methods_.size()) - 1;
}

uint32_t AbcBuilder::body(Body b) {
  bodies_.push_back(std::move(b));
  return static_cast<uint32_t>(bodies_.size()) - 1;
}

uint32_t AbcBuilder::metadata(Metadata entry) {
  metadata_.push_back(std::move(entry));
  return static_cast<uint32_t>(metadata_.size()) - 1;
}

// Instances and classes are pushed together so that one index names both. build writes a single
// count for them, taken from instances_.
uint32_t AbcBuilder::addClass(Instance instance, Class klass) {
  instances_.push_back(std::move(instance));
  classes_.push_back(std::move(klass));
  return static_cast<uint32_t>(classes_.size()) - 1;
}

uint32_t AbcBuilder::script(Script s) {
  scripts_.push_back(std::move(s));
  return static_cast<uint32_t>(scripts_.size()) - 1;
}

// Operands have these forms: "#N" is a raw index; "@name" is a kind-0x0D multiname in the empty
// package namespace; "[]" is a kind-0x1B entry with no fields; "pkg:name" is a qname split at the
// last colon (so "a:b:c" is package "a:b", name "c"); anything else is a kind-0x09 name with
// namespace set 0.
uint32_t AbcBuilder::multinameOperand(std::string_view token) {
  if (token.size() > 1 && token[0] == '#') return raw(std::string(token));
  if (token.size() > 1 && token[0] == '@') return multiname(0x0D, ns(0x16, ""), string(token.substr(1)));
  if (token == "[]") return multiname(0x1B, 0, 0);
  const size_t colon = token.rfind(':');
  if (colon != std::string_view::npos) return qname(token.substr(colon + 1), token.substr(0, colon));
  // A multiname without a namespace set prints as the bare name.
  return multiname(0x09, 0, string(token));
}

// Statements are separated by ';' or newline. Leading "name:" tokens set labels at the current
// code offset. ".try from to target [type] [var]" lines are saved for the end, ".bytes" emits hex
// bytes, and anything else is a mnemonic. Branch and switch targets are three-byte slots filled
// once all labels are known, so labels may come after their use.
Bytes AbcBuilder::assemble(std::string_view text, std::vector<Exception>* exceptions) {
  struct Fixup {
    size_t at;          // where the s24 goes
    int64_t base;       // the offset it counts from
    std::string label;  // or a raw offset in `offset`
    // This is the relative offset from a "+N" or "-N" operand, used when label is empty.
    int64_t offset;
  };
  struct TryLine {
    std::vector<std::string> tokens;
  };
  Bytes code;
  std::map<std::string, int64_t> labels;
  std::vector<Fixup> fixups;
  std::vector<TryLine> tries;
  // This writes an unsigned value 7 bits per byte, low bits first, with the high bit set on every
  // byte but the last. For example, 300 (0x12C) gives 0xAC 0x02.
  auto u30 = [&code](uint64_t v) {
    do {
      uint8_t b = v & 0x7F;
      v >>= 7;
      if (v) b |= 0x80;
      code.push_back(b);
    } while (v);
  };
  // This reserves three zero bytes and returns where they start, for a fixup to fill later.
  auto s24Slot = [&code]() {
    code.insert(code.end(), {0, 0, 0});
    return code.size() - 3;
  };
  // "+N" and "-N" are offsets from base, and any other token is a label name. Both become fixups
  // resolved after the whole text is read.
  auto target = [&](const std::string& token, size_t slot, int64_t base) {
    if (token[0] == '+' || token[0] == '-')
      fixups.push_back({slot, base, "", number(token)});
    else
      fixups.push_back({slot, base, token, 0});
  };

  size_t start = 0;
  // The loop uses <= so that a last statement with no separator after it is still read. A trailing
  // separator only adds one empty line, which is skipped.
  while (start <= text.size()) {
    size_t end = text.find_first_of(";\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::vector<std::string> tokens = tokenize(text.substr(start, end - start));
    start = end + 1;
    if (tokens.empty()) continue;
    // Several labels may come before one instruction, and a label alone on a line marks the next
    // instruction's offset. Defining a label again overwrites its earlier offset.
    while (!tokens.empty() && tokens[0].back() == ':') {
      labels[tokens[0].substr(0, tokens[0].size() - 1)] = static_cast<int64_t>(code.size());
      tokens.erase(tokens.begin());
    }
    if (tokens.empty()) continue;
    const std::string& head = tokens[0];
    if (head == ".try") {
      // This is kept for the end because its labels may be defined after this line.
      tries.push_back({tokens});
      continue;
    }
    if (head == ".bytes") {
      for (size_t i = 1; i < tokens.size(); ++i)
        code.push_back(static_cast<uint8_t>(std::stoul(tokens[i], nullptr, 16)));
      continue;
    }
    // The map is built once from the opcode table, taking each byte value whose mnemonic is not
    // empty.
    static const std::map<std::string, int> kOpcodes = [] {
      std::map<std::string, int> byName;
      for (int i = 0; i < 256; ++i) {
        const std::u16string_view name = as3::opcodeInfo(static_cast<uint8_t>(i)).mnemonic;
        if (!name.empty()) byName[std::string(name.begin(), name.end())] = i;
      }
      return byName;
    }();
    const auto found = kOpcodes.find(head);
    const int opcode = found == kOpcodes.end() ? -1 : found->second;
    // An unknown mnemonic adds a failure and emits nothing, and assembly goes on with the next
    // statement.
    if (opcode < 0) {
      ADD_FAILURE() << "unknown mnemonic " << head;
      continue;
    }
    const int64_t begin = static_cast<int64_t>(code.size());
    code.push_back(static_cast<uint8_t>(opcode));
    // A missing operand adds a failure and reads as "0", so the instruction still gets its full
    // size.
    auto operand = [&tokens, &head](size_t i) -> const std::string& {
      static const std::string kZero = "0";
      if (i < tokens.size()) return tokens[i];
      ADD_FAILURE() << head << " needs operand " << i;
      return kZero;
    };
    using F = as3::OperandFormat;
    switch (as3::opcodeInfo(static_cast<uint8_t>(opcode)).format) {
      case F::None:
      case F::ImplicitRegister: break;
      case F::Register:
      case F::Count:
      case F::Index: u30(static_cast<uint64_t>(number(operand(1)))); break;
      case F::Multiname: u30(multinameOperand(operand(1))); break;
      case F::MultinameCount:
        u30(multinameOperand(operand(1)));
        u30(static_cast<uint64_t>(number(operand(2))));
        break;
      case F::MethodCount:
      case F::Registers:
        u30(static_cast<uint64_t>(number(operand(1))));
        u30(static_cast<uint64_t>(number(operand(2))));
        break;
      case F::String: {
        const std::string& t = operand(1);
        // A "#N" token is a raw index. A quoted token loses the opening quote tokenize kept, and
        // an unquoted one is used as written.
        u30(isRaw(t) ? raw(t) : string(t[0] == '"' ? t.substr(1) : t));
        break;
      }
      case F::Int: u30(isRaw(operand(1)) ? raw(operand(1)) : intValue(static_cast<int32_t>(number(operand(1))))); break;
      case F::UInt:
        u30(isRaw(operand(1)) ? raw(operand(1)) : uintValue(static_cast<uint32_t>(number(operand(1)))));
        break;
      case F::Double: u30(isRaw(operand(1)) ? raw(operand(1)) : doubleValue(std::stod(operand(1)))); break;
      case F::Namespace: {
        const std::string& t = operand(1);
        // Quoting works as for strings, and the namespace is interned with kind 0x08.
        u30(isRaw(t) ? raw(t) : ns(0x08, t[0] == '"' ? t.substr(1) : t));
        break;
      }
      case F::Byte: code.push_back(static_cast<uint8_t>(number(operand(1)))); break;
      // The operand is cut to 16 bits but still written as a u30, not as two fixed bytes.
      case F::Short: u30(static_cast<uint16_t>(number(operand(1)))); break;
      case F::Branch: {
        // A branch offset counts from the end of its own slot, which is where the next instruction
        // starts. So "+0" targets the next instruction.
        const size_t slot = s24Slot();
        target(operand(1), slot, static_cast<int64_t>(code.size()));
        break;
      }
      case F::Switch: {
        // Switch offsets count from the opcode's own position, begin. Operand 1 is the default
        // target and the rest are cases. The count written is one less than the number of cases,
        // so three case targets write 2.
        target(operand(1), s24Slot(), begin);
        const size_t cases = tokens.size() > 2 ? tokens.size() - 2 : 0;
        u30(cases ? cases - 1 : 0);
        for (size_t i = 2; i < tokens.size(); ++i) target(tokens[i], s24Slot(), begin);
        break;
      }
      case F::Debug:
        code.push_back(static_cast<uint8_t>(number(operand(1))));
        u30(static_cast<uint64_t>(number(operand(2))));
        code.push_back(static_cast<uint8_t>(number(operand(3))));
        u30(static_cast<uint64_t>(number(operand(4))));
        break;
    }
  }
  // Each slot gets the target (the label's offset, or base plus the raw offset) minus base,
  // written little-endian in three bytes. For example, a label at 10 with base 14 gives -4, which
  // is FC FF FF. An unknown label adds a failure and leaves the slot zero.
  for (const Fixup& f : fixups) {
    int64_t to = f.offset + f.base;
    if (!f.label.empty()) {
      auto it = labels.find(f.label);
      if (it == labels.end()) {
        ADD_FAILURE() << "no label " << f.label;
        continue;
      }
      to = it->second;
    }
    const int64_t delta = to - f.base;
    code[f.at] = static_cast<uint8_t>(delta);
    code[f.at + 1] = static_cast<uint8_t>(delta >> 8);
    code[f.at + 2] = static_cast<uint8_t>(delta >> 16);
  }
  // From, to and target are label names resolved to code offsets. A type or variable that is
  // absent or "*" stays 0. When exceptions is null, the entries are checked and then dropped.
  for (const TryLine& t : tries) {
    auto at = [&labels](const std::string& name) -> uint32_t {
      auto it = labels.find(name);
      if (it == labels.end()) {
        ADD_FAILURE() << "no label " << name;
        return 0;
      }
      return static_cast<uint32_t>(it->second);
    };
    if (t.tokens.size() < 4) {
      ADD_FAILURE() << ".try needs from, to and target";
      continue;
    }
    Exception e{at(t.tokens[1]), at(t.tokens[2]), at(t.tokens[3]), 0, 0};
    if (t.tokens.size() > 4 && t.tokens[4] != "*") e.excType = multinameOperand(t.tokens[4]);
    if (t.tokens.size() > 5 && t.tokens[5] != "*") e.varName = multinameOperand(t.tokens[5]);
    if (exceptions) exceptions->push_back(e);
  }
  return code;
}

// This registers the signature, then adds a body pointing to it with the assembled code and its
// .try entries. The other body fields keep Body's defaults. The method index is returned, not the
// body index.
uint32_t AbcBuilder::methodWithCode(std::string_view assembly, Method signature, std::vector<Trait> activation) {
  const uint32_t index = method(std::move(signature));
  Body b;
  b.method = index;
  b.code = assemble(assembly, &b.exceptions);
  b.traits = std::move(activation);
  body(std::move(b));
  return index;
}

// The layout is written in ABC's fixed order: minor and major version, the seven pools, methods,
// metadata, instances, classes, scripts and bodies.
Bytes AbcBuilder::build() const {
  SwfWriter w;
  auto u30 = [&w](uint32_t v) { w.encodedU32(v); };
  // A non-empty pool's count is one more than its entries, because index 0 is never stored. An
  // empty pool writes 0, not 1.
  auto poolCount = [&u30](size_t entries) { u30(entries ? static_cast<uint32_t>(entries) + 1 : 0); };
  auto traits = [&](const std::vector<Trait>& list) {
    u30(static_cast<uint32_t>(list.size()));
    for (const Trait& t : list) {
      u30(t.name);
      w.u8(t.kind);
      // Kinds whose low four bits are 0 or 6 write an id, a type and a value index, plus a kind
      // byte only when the value index is not zero. Other kinds write an id and an index. Bit 0x40
      // adds a list of metadata indices.
      if ((t.kind & 0x0F) == 0 || (t.kind & 0x0F) == 6) {
        u30(t.slotId);
        u30(t.typeName);
        u30(t.valueIndex);
        if (t.valueIndex) w.u8(t.valueKind);
      } else {
        u30(t.slotId);
        u30(t.index);
      }
      if (t.kind & 0x40) {
        u30(static_cast<uint32_t>(t.metadata.size()));
        for (uint32_t m : t.metadata) u30(m);
      }
    }
  };

  w.u16(16).u16(46);
  poolCount(ints_.size());
  // A signed int is written as the u30 of its 32-bit pattern, so -1 takes five bytes: FF FF FF FF
  // 0F.
  for (int32_t v : ints_) u30(static_cast<uint32_t>(v));
  poolCount(uints_.size());
  for (uint32_t v : uints_) u30(v);
  poolCount(doubles_.size());
  for (double v : doubles_) w.f64(v);
  poolCount(strings_.size());
  for (const std::string& s : strings_) {
    // Each string is written as its length in bytes and then the bytes, with no terminator.
    u30(static_cast<uint32_t>(s.size()));
    w.bytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
  }
  poolCount(namespaces_.size());
  for (const auto& [kind, name] : namespaces_) {
    w.u8(kind);
    u30(name);
  }
  poolCount(nsSets_.size());
  for (const auto& set : nsSets_) {
    u30(static_cast<uint32_t>(set.size()));
    for (uint32_t n : set) u30(n);
  }
  poolCount(multinames_.size());
  for (const Name& n : multinames_) {
    w.u8(n.kind);
    // The kind decides which of a and b is written and in what order. For 0x09 and 0x0E, b goes
    // before a. Kinds not listed write only the kind byte.
    switch (n.kind) {
      case 0x07: case 0x0D: u30(n.a); u30(n.b); break;
      case 0x09: case 0x0E: u30(n.b); u30(n.a); break;
      case 0x1B: case 0x1C: u30(n.a); break;
      case 0x0F: case 0x10: u30(n.b); break;
      case 0x1D:
        u30(n.b);
        u30(static_cast<uint32_t>(n.parameters.size()));
        for (uint32_t p : n.parameters) u30(p);
        break;
      default: break;
    }
  }
  // Unlike the pool counts, this is the real number of methods, since methods are indexed from 0.
  u30(static_cast<uint32_t>(methods_.size()));
  for (const Method& m : methods_) {
    u30(static_cast<uint32_t>(m.paramTypes.size()));
    u30(m.returnType);
    for (uint32_t t : m.paramTypes) u30(t);
    u30(m.name);
    uint8_t flags = m.flags;
    // Flags 0x08 and 0x80 are added whenever options or parameter names exist. A name is written
    // for every parameter type, with 0 where none was given.
    if (!m.options.empty()) flags |= 0x08;
    if (!m.paramNames.empty()) flags |= 0x80;
    w.u8(flags);
    if (flags & 0x08) {
      u30(static_cast<uint32_t>(m.options.size()));
      for (const auto& [value, kind] : m.options) {
        u30(value);
        w.u8(kind);
      }
    }
    if (flags & 0x80)
      for (size_t i = 0; i < m.paramTypes.size(); ++i) u30(i < m.paramNames.size() ? m.paramNames[i] : 0);
  }
  u30(static_cast<uint32_t>(metadata_.size()));
  for (const Metadata& m : metadata_) {
    u30(m.name);
    u30(static_cast<uint32_t>(m.items.size()));
    for (const auto& [key, value] : m.items) {
      u30(key);
      u30(value);
    }
  }
  u30(static_cast<uint32_t>(instances_.size()));
  for (const Instance& i : instances_) {
    u30(i.name);
    u30(i.superName);
    w.u8(i.flags);
    // The protected namespace is written only when flag 0x08 is set.
    if (i.flags & 0x08) u30(i.protectedNs);
    u30(static_cast<uint32_t>(i.interfaces.size()));
    for (uint32_t n : i.interfaces) u30(n);
    u30(i.iinit);
    traits(i.traits);
  }
  // No count is written here, because classes share the instance count written above.
  for (const Class& c : classes_) {
    u30(c.cinit);
    traits(c.traits);
  }
  u30(static_cast<uint32_t>(scripts_.size()));
  for (const Script& s : scripts_) {
    u30(s.init);
    traits(s.traits);
  }
  u30(static_cast<uint32_t>(bodies_.size()));
  for (const Body& b : bodies_) {
    u30(b.method);
    u30(b.maxStack);
    u30(b.localCount);
    u30(b.initScopeDepth);
    u30(b.maxScopeDepth);
    u30(static_cast<uint32_t>(b.code.size()));
    w.bytes(b.code);
    u30(static_cast<uint32_t>(b.exceptions.size()));
    for (const Exception& e : b.exceptions) {
      u30(e.from);
      u30(e.to);
      u30(e.target);
      u30(e.excType);
      u30(e.varName);
    }
    traits(b.traits);
  }
  return w.data();
}

// The tag 82 body is the 32-bit flags, then the name in the writer's string form, then the ABC
// bytes.
Bytes doAbcTag(const Bytes& abc, std::string_view name, uint32_t flags) {
  SwfWriter body;
  body.u32(flags).string(name).bytes(abc);
  SwfWriter tag;
  tag.tag(82, body);
  return tag.data();
}

// Tag 72 carries the ABC bytes alone, with no flags or name.
Bytes bareDoAbcTag(const Bytes& abc) {
  SwfWriter tag;
  tag.tag(72, abc);
  return tag.data();
}

}  // namespace orvex::test
