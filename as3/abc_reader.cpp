// Reading an ABC block, field by field in file order:
//   minor_version u16, major_version u16
//   int, uint, double, string, namespace, namespace set and multiname pools
//     (each a u30 count and count - 1 entries; entry 0 is implied)
//   methods, metadata, instances + classes (one count for both), scripts,
//   method bodies (each a u30 count and that many records)
// Every claimed count is checked against the bytes that remain before it
// sizes anything, so a block that claims a billion strings in a few bytes
// fails at once instead of allocating or looping.
#include <algorithm>

#include "as3/abc_file.h"
#include "as3/abc_input.h"
#include "as3/operation.h"

namespace orvex::as3 {

// Fills an AbcFile from a cursor in file order. Every read step returns false at its first
// failure, after fail() has recorded where and what. Whatever was pushed before that stays in the
// file. It is a friend of AbcFile so that it can set the error fields.
class AbcReader {
 public:
  AbcReader(AbcFile& file, AbcInput& in) : file_(file), in_(in) {}

  bool read() {
    // The two versions are little-endian u16 fields; they are kept as they
    // come and checked nowhere.
    file_.minorVersion = static_cast<uint16_t>(in_.u8() | in_.u8() << 8);
    file_.majorVersion = static_cast<uint16_t>(in_.u8() | in_.u8() << 8);
    if (!readPools()) return false;
    if (!readMethods()) return false;
    if (!readMetadata()) return false;
    if (!readClasses()) return false;
    if (!readScripts()) return false;
    if (!readBodies()) return false;
    return true;
  }

 private:
  // The offset is wherever the cursor stands when the problem shows. For a bad count, that is just
  // past the count. Returning false lets callers write `return fail(...)`.
  bool fail(const char16_t* part) {
    file_.errorOffset_ = in_.position();
    file_.errorPart_ = part;
    return false;
  }
  // Reads past the end yield zeros and only set the cursor's flag. Callers check this once after
  // each record's fields, and ok turns a set flag into a recorded failure for `part`.
  bool ok(const char16_t* part) { return in_.failed() ? fail(part) : true; }

  // A count of the records that follow, each at least `minimumSize` bytes.
  bool count(uint32_t& n, uint32_t minimumSize, const char16_t* part) {
    n = in_.u30();
    // canHold multiplies in 64 bits. For example, a count of 1,000,000 with minimumSize 4 needs
    // 4,000,000 remaining bytes, so a short block fails here before any reserve or resize uses the
    // count.
    return in_.canHold(n, minimumSize) ? true : fail(part);
  }
  // A pool count: 0 leaves the pool empty, n gives the default entry and
  // n - 1 entries from the file.
  bool poolCount(uint32_t& n, uint32_t minimumSize, const char16_t* part) {
    n = in_.u30();
    // Only n - 1 entries are stored, so only those are checked. For example, a double pool count
    // of 3 needs 16 bytes. A count of 1 yields just the default entry.
    if (n > 0 && !in_.canHold(n - 1, minimumSize)) return fail(part);
    return true;
  }

  bool readPools() {
    uint32_t n;
    if (!poolCount(n, 1, u"the int pool")) return false;
    // Entry 0 is pushed without reading anything. The failed() guard ends the loop early once the
    // cursor runs dry, and ok() below reports it.
    for (uint32_t i = 0; i < n && !in_.failed(); ++i) file_.intPool.push_back(i ? static_cast<int32_t>(in_.u32()) : 0);
    if (!ok(u"the int pool") || !poolCount(n, 1, u"the uint pool")) return false;
    for (uint32_t i = 0; i < n && !in_.failed(); ++i) file_.uintPool.push_back(i ? in_.u32() : 0);
    // Each stored double is a fixed 8-byte d64.
    if (!ok(u"the uint pool") || !poolCount(n, 8, u"the double pool")) return false;
    for (uint32_t i = 0; i < n && !in_.failed(); ++i) file_.doublePool.push_back(i ? in_.d64() : 0.0);
    if (!ok(u"the double pool") || !poolCount(n, 1, u"the string pool")) return false;
    for (uint32_t i = 0; i < n && !in_.failed(); ++i) file_.stringPool.push_back(i ? in_.string() : String());
    // A namespace entry is a kind byte plus a u30, so at least two bytes.
    if (!ok(u"the string pool") || !poolCount(n, 2, u"the namespace pool")) return false;
    for (uint32_t i = 0; i < n && !in_.failed(); ++i) {
      NamespaceInfo ns;
      if (i) {
        ns.kind = in_.u8();
        ns.name = in_.u30();
      }
      file_.namespacePool.push_back(ns);
    }
    if (!ok(u"the namespace pool") || !poolCount(n, 1, u"the namespace set pool")) return false;
    for (uint32_t i = 0; i < n && !in_.failed(); ++i) {
      std::vector<uint32_t> set;
      if (i) {
        uint32_t members;
        // Each set has its own member count, checked before reserve sizes the set.
        if (!count(members, 1, u"the namespace set pool")) return false;
        set.reserve(members);
        for (uint32_t m = 0; m < members; ++m) set.push_back(in_.u30());
      }
      file_.namespaceSetPool.push_back(std::move(set));
    }
    if (!ok(u"the namespace set pool") || !poolCount(n, 1, u"the multiname pool")) return false;
    for (uint32_t i = 0; i < n && !in_.failed(); ++i) {
      MultinameInfo name;
      // readMultiname has already recorded its failure, so this returns at once.
      if (i && !readMultiname(name)) return false;
      file_.multinamePool.push_back(name);
    }
    return ok(u"the multiname pool");
  }

  bool readMultiname(MultinameInfo& name) {
    name.kind = in_.u8();
    switch (name.kind) {
      case kQName:
      case kQNameA:
        name.a = in_.u30();
        name.b = in_.u30();
        break;
      // The field order is reversed from QName: the name index comes first in the file, then the
      // namespace set.
      case kMultiname:
      case kMultinameA:
        name.b = in_.u30();
        name.a = in_.u30();
        break;
      case kMultinameL:
      case kMultinameLA: name.a = in_.u30(); break;
      case kRTQName:
      case kRTQNameA: name.b = in_.u30(); break;
      case kRTQNameL:
      case kRTQNameLA: break;
      case kTypeName: {
        // The base name and its type parameters; only Vector.<T> exists,
        // so the first parameter is kept and any others are read past.
        name.b = in_.u30();
        uint32_t parameters;
        // The parameter count is checked like any other count before the loop that reads past the
        // parameters.
        if (!count(parameters, 1, u"a type name")) return false;
        for (uint32_t p = 0; p < parameters; ++p) {
          const uint32_t parameter = in_.u30();
          if (p == 0) name.a = parameter;
        }
        break;
      }
      default:
        // Its length is unknown, so nothing after it can be read.
        return fail(u"a multiname of unknown kind");
    }
    // A cursor that ran out inside this entry fails here as the multiname pool.
    return ok(u"the multiname pool");
  }

  bool readMethods() {
    uint32_t n;
    // A signature holds at least a parameter count, a return type, a name and a flags byte, one
    // byte each.
    if (!count(n, 4, u"the methods")) return false;
    file_.methods.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
      auto method = std::make_unique<MethodInfo>();
      uint32_t params;
      if (!count(params, 1, u"a method signature")) return false;
      method->paramCount = params;
      method->returnType = in_.u30();
      // The resize is bounded because count() has checked params against the remaining bytes.
      method->params.resize(params);
      for (auto& p : method->params) p.type = in_.u30();
      method->name = in_.u30();
      method->flags = in_.u8();
      if (method->flags & MethodInfo::kHasOptional) {
        uint32_t options;
        // Each optional value is a u30 plus a kind byte.
        if (!count(options, 2, u"a method signature")) return false;
        method->options.resize(options);
        for (auto& o : method->options) {
          o.value = in_.u30();
          o.kind = in_.u8();
        }
      }
      // Without this flag every parameter keeps name 0.
      if (method->flags & MethodInfo::kHasParamNames)
        for (auto& p : method->params) p.name = in_.u30();
      if (!ok(u"a method signature")) return false;
      file_.methods.push_back(std::move(method));
    }
    return true;
  }

  bool readMetadata() {
    uint32_t n;
    // A metadata entry holds at least a name and an item count. Each item is a key and a value.
    if (!count(n, 2, u"the metadata")) return false;
    file_.metadata.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
      auto entry = std::make_unique<MetadataInfo>();
      entry->name = in_.u30();
      uint32_t items;
      if (!count(items, 2, u"the metadata")) return false;
      entry->items.resize(items);
      for (auto& item : entry->items) {
        item.key = in_.u30();
        item.value = in_.u30();
      }
      if (!ok(u"the metadata")) return false;
      file_.metadata.push_back(std::move(entry));
    }
    return true;
  }

  bool readClasses() {
    uint32_t n;
    // An instance record takes at least six bytes, a class record two.
    if (!count(n, 8, u"the classes")) return false;
    // The one count n covers both lists. All n instance records come first, then all n class
    // records, so instances[i] and classes[i] describe the same class.
    file_.instances.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
      auto instance = std::make_unique<InstanceInfo>();
      instance->name = in_.u30();
      instance->superName = in_.u30();
      instance->flags = in_.u8();
      // The protected namespace index is present only under this flag; otherwise it stays 0.
      if (instance->flags & InstanceInfo::kProtectedNs) instance->protectedNs = in_.u30();
      uint32_t interfaces;
      if (!count(interfaces, 1, u"an instance")) return false;
      instance->interfaces.resize(interfaces);
      for (auto& index : instance->interfaces) index = in_.u30();
      instance->iinit = in_.u30();
      if (!ok(u"an instance") || !readTraits(instance->traits)) return false;
      file_.instances.push_back(std::move(instance));
    }
    file_.classes.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
      auto info = std::make_unique<ClassInfo>();
      info->cinit = in_.u30();
      if (!ok(u"a class") || !readTraits(info->traits)) return false;
      file_.classes.push_back(std::move(info));
    }
    return true;
  }

  bool readScripts() {
    uint32_t n;
    // A script holds at least an init index and a trait count.
    if (!count(n, 2, u"the scripts")) return false;
    file_.scripts.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
      auto script = std::make_unique<ScriptInfo>();
      script->init = in_.u30();
      if (!ok(u"a script") || !readTraits(script->traits)) return false;
      file_.scripts.push_back(std::move(script));
    }
    return true;
  }

  bool readBodies() {
    uint32_t n;
    // A body holds at least six u30 header fields, an exception count and a trait count, one byte
    // each.
    if (!count(n, 8, u"the method bodies")) return false;
    file_.methodBodies.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
      auto body = std::make_unique<MethodBody>();
      body->method = in_.u30();
      body->maxStack = in_.u30();
      body->localCount = in_.u30();
      body->initScopeDepth = in_.u30();
      body->maxScopeDepth = in_.u30();
      body->codeLength = in_.u30();
      // The cursor spans the whole block, so this position is an offset into bytes_, which is
      // where decodeCode later looks. take() only moves past the code without decoding it. If
      // codeLength exceeds what remains, take() fails the cursor and the following ok() reports
      // it.
      body->codeOffset = in_.position();
      in_.take(body->codeLength);
      uint32_t exceptions;
      // Each exception record is five u30 fields.
      if (!ok(u"a method body") || !count(exceptions, 5, u"a method body")) return false;
      body->exceptions.resize(exceptions);
      for (auto& e : body->exceptions) {
        e.from = in_.u30();
        e.to = in_.u30();
        e.target = in_.u30();
        e.excType = in_.u30();
        e.varName = in_.u30();
      }
      if (!ok(u"a method body") || !readTraits(body->traits)) return false;
      // A method has at most one body; should two claim it, the first wins.
      if (MethodInfo* method = body->method < file_.methods.size() ? file_.methods[body->method].get() : nullptr;
          method && method->body < 0)
        method->body = static_cast<int32_t>(i);
      file_.methodBodies.push_back(std::move(body));
    }
    return true;
  }

  bool readTraits(Traits& traits) {
    uint32_t n;
    // A trait holds at least a name and a kind byte.
    if (!count(n, 2, u"the traits")) return false;
    traits.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
      auto trait = std::make_unique<TraitInfo>();
      trait->name = in_.u30();
      trait->kind = in_.u8();
      switch (trait->type()) {
        case kTraitSlot:
        case kTraitConst:
          trait->slotId = in_.u30();
          trait->typeName = in_.u30();
          trait->valueIndex = in_.u30();
          // The kind byte follows only a non-zero value index; otherwise valueKind stays 0.
          if (trait->valueIndex != 0) trait->valueKind = in_.u8();
          break;
        case kTraitMethod:
        case kTraitGetter:
        case kTraitSetter:
        case kTraitClass:
        case kTraitFunction:
          trait->slotId = in_.u30();
          trait->index = in_.u30();
          break;
        // The record's length depends on its type, so nothing after an unknown one can be found.
        default: return fail(u"a trait of unknown kind");
      }
      // The metadata flag sits in the high attribute bits of kind.
      if (trait->kind & TraitInfo::kMetadata) {
        uint32_t entries;
        if (!count(entries, 1, u"the traits")) return false;
        trait->metadata.resize(entries);
        for (auto& index : trait->metadata) index = in_.u30();
      }
      if (!ok(u"the traits")) return false;
      traits.push_back(std::move(trait));
    }
    return true;
  }

  AbcFile& file_;
  AbcInput& in_;
};

bool AbcFile::read(std::vector<uint8_t> bytes) {
  // The bytes are kept because bodies record only offsets into them, which decodeCode reads later.
  // The cursor is built over bytes_, not over the moved-from parameter.
  bytes_ = std::move(bytes);
  AbcInput input(bytes_);
  return AbcReader(*this, input).read();
}

std::unique_ptr<OperationSet> AbcFile::decodeCode(const MethodBody& body) const {
  // Both values are clamped so that a body reaching past the block yields a shorter span. For
  // example, codeOffset 100, codeLength 50 and 120 bytes give 20 bytes. Clamping begin first keeps
  // the subtraction below from underflowing.
  const size_t begin = std::min<size_t>(body.codeOffset, bytes_.size());
  const size_t length = std::min<size_t>(body.codeLength, bytes_.size() - begin);
  return OperationSet::decode(std::span<const uint8_t>(bytes_).subspan(begin, length));
}

}  // namespace orvex::as3
