// One ABC block (ActionScript byte code) in memory: the constant pools,
// method signatures, metadata, classes, scripts and method bodies, with the
// instructions of every body decoded.
//
// All indexes are unsigned 32-bit values into the pools of the same file.
// Entry 0 of every pool is a default that the file does not store; an index
// beyond its pool is never an error here, the accessors answer it with
// that default ("" for strings, {kind 7, no name} for multinames, ...).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "base/string.h"

namespace orvex::as3 {

class OperationSet;

// Namespace kinds.
enum NamespaceKind : uint8_t {
  kNamespace = 0x08,
  kPackageNamespace = 0x16,
  kPackageInternalNs = 0x17,
  kProtectedNamespace = 0x18,
  kExplicitNamespace = 0x19,
  kStaticProtectedNs = 0x1A,
  kPrivateNamespace = 0x05,
};

// Multiname kinds. Which of a and b a kind uses:
//   QName, QNameA                 a = namespace, b = name
//   Multiname, MultinameA         a = namespace set, b = name
//   MultinameL, MultinameLA       a = namespace set (name at run time)
//   RTQName, RTQNameA             b = name (namespace at run time)
//   RTQNameL, RTQNameLA           nothing (both at run time)
//   TypeName                      b = base name, a = its one type parameter
enum MultinameKind : uint8_t {
  kQName = 0x07,
  kQNameA = 0x0D,
  kRTQName = 0x0F,
  kRTQNameA = 0x10,
  kRTQNameL = 0x11,
  kRTQNameLA = 0x12,
  kMultiname = 0x09,
  kMultinameA = 0x0E,
  kMultinameL = 0x1B,
  kMultinameLA = 0x1C,
  kTypeName = 0x1D,
};

// Kinds of optional parameter values and slot values.
enum ConstantKind : uint8_t {
  kConstantString = 0x01,
  kConstantInt = 0x03,
  kConstantUInt = 0x04,
  kConstantDouble = 0x06,
  kConstantNamespace = 0x08,
  kConstantFalse = 0x0A,
  kConstantTrue = 0x0B,
  kConstantNull = 0x0C,
  kConstantUndefined = 0x00,
};

struct NamespaceInfo {
  uint8_t kind = kNamespace;
  uint32_t name = 0;  // string index
};

struct MultinameInfo {
  uint8_t kind = kQName;
  uint32_t a = 0;
  uint32_t b = 0;
};

class MethodInfo {
 public:
  static constexpr uint8_t kNeedArguments = 0x01;
  static constexpr uint8_t kNeedActivation = 0x02;
  static constexpr uint8_t kNeedRest = 0x04;
  static constexpr uint8_t kHasOptional = 0x08;
  static constexpr uint8_t kSetDxns = 0x40;
  static constexpr uint8_t kHasParamNames = 0x80;

  struct Parameter {
    uint32_t type = 0;  // multiname index
    uint32_t name = 0;  // string index, 0 when the file names none
  };
  struct Optional {
    uint32_t value = 0;  // pool index, by kind
    uint8_t kind = 0;    // a ConstantKind
  };

  uint32_t paramCount = 0;
  uint32_t returnType = 0;  // multiname index
  std::vector<Parameter> params;
  uint32_t name = 0;  // string index
  uint8_t flags = 0;
  std::vector<Optional> options;
  // The index of the method's body in the file, or -1 (native and
  // interface methods have none).
  int32_t body = -1;
};

class MetadataInfo {
 public:
  struct Item {
    uint32_t key = 0;  // string indexes
    uint32_t value = 0;
  };
  uint32_t name = 0;
  std::vector<Item> items;
};

enum TraitType : uint8_t {
  kTraitSlot = 0,
  kTraitMethod = 1,
  kTraitGetter = 2,
  kTraitSetter = 3,
  kTraitClass = 4,
  kTraitFunction = 5,
  kTraitConst = 6,
};

class TraitInfo {
 public:
  static constexpr uint8_t kFinal = 0x10;
  static constexpr uint8_t kOverride = 0x20;
  static constexpr uint8_t kMetadata = 0x40;

  uint8_t type() const { return kind & 0x0F; }
  bool isSlot() const { return type() == kTraitSlot || type() == kTraitConst; }

  uint32_t name = 0;  // multiname index
  uint8_t kind = 0;   // low four bits the TraitType, high four the attributes
  // Slot and const traits: the slot id, the type (multiname index) and the
  // value (pool index by valueKind; valueKind is 0 when valueIndex is).
  // Other traits: the slot or disp id and, in `index`, the method, class or
  // function index.
  uint32_t slotId = 0;
  uint32_t typeName = 0;
  uint32_t valueIndex = 0;
  uint8_t valueKind = 0;
  uint32_t index = 0;
  std::vector<uint32_t> metadata;  // metadata indexes
};

class Traits : public std::vector<std::unique_ptr<TraitInfo>> {};

class InstanceInfo {
 public:
  static constexpr uint8_t kSealed = 0x01;
  static constexpr uint8_t kFinal = 0x02;
  static constexpr uint8_t kInterface = 0x04;
  static constexpr uint8_t kProtectedNs = 0x08;

  uint32_t name = 0;       // multiname index
  uint32_t superName = 0;  // multiname index
  uint8_t flags = 0;
  uint32_t protectedNs = 0;  // namespace index, 0 when absent
  std::vector<uint32_t> interfaces;  // multiname indexes
  uint32_t iinit = 0;  // method index
  Traits traits;
};

class ClassInfo {
 public:
  uint32_t cinit = 0;  // method index
  Traits traits;
};

class ScriptInfo {
 public:
  uint32_t init = 0;  // method index
  Traits traits;
};

struct ExceptionInfo {
  uint32_t from = 0;    // code offsets
  uint32_t to = 0;
  uint32_t target = 0;
  uint32_t excType = 0;  // multiname indexes
  uint32_t varName = 0;
};

class MethodBody {
 public:
  uint32_t method = 0;  // method index
  uint32_t maxStack = 0;
  uint32_t localCount = 0;
  uint32_t initScopeDepth = 0;
  uint32_t maxScopeDepth = 0;
  // Where the code lies in the block. Its instructions are decoded when
  // the method is evaluated (AbcFile::decodeCode), so that a large block
  // is not held decoded in memory all at once.
  uint32_t codeOffset = 0;
  uint32_t codeLength = 0;
  std::vector<ExceptionInfo> exceptions;
  Traits traits;  // the activation's slots
};

class AbcFile {
 public:
  AbcFile();
  virtual ~AbcFile();
  AbcFile(const AbcFile&) = delete;
  AbcFile& operator=(const AbcFile&) = delete;

  // Reads a whole block. False when the block is cut short or malformed
  // beyond what the reader can step over (a trait of an unknown type, a
  // count the remaining bytes cannot hold); the file is then incomplete.
  // A body whose instructions cannot all be decoded does not fail the
  // read: it keeps what decoded.
  bool read(std::vector<uint8_t> bytes);
  // Where a failed read stopped (offset into the block) and what it was
  // reading, for the warning.
  uint32_t errorOffset() const { return errorOffset_; }
  const char16_t* errorPart() const { return errorPart_; }

  // The pool string, or "" beyond the pool.
  const String& stringAt(uint32_t index) const;
  // The printable name of a pool multiname: "@" first for attribute names
  // (QNameA, MultinameA), then "*" without a name, else the name string.
  String nameOf(uint32_t multiname) const;
  // Pool entries, or the default entry beyond the pool.
  NamespaceInfo namespaceAt(uint32_t index) const;
  MultinameInfo multinameAt(uint32_t index) const;
  const std::vector<uint32_t>& namespaceSetAt(uint32_t index) const;
  int32_t intAt(uint32_t index) const { return index < intPool.size() ? intPool[index] : 0; }
  uint32_t uintAt(uint32_t index) const { return index < uintPool.size() ? uintPool[index] : 0; }
  double doubleAt(uint32_t index) const { return index < doublePool.size() ? doublePool[index] : 0.0; }
  // Records by index, or null beyond their lists.
  const MethodInfo* methodAt(uint32_t index) const { return index < methods.size() ? methods[index].get() : nullptr; }
  // The body of a method, or null (native and interface methods have none).
  const MethodBody* bodyOf(uint32_t method) const;
  // The instructions of a body. When one cannot be decoded (an unknown
  // opcode, operands beyond the code), the set ends before it and says
  // where.
  std::unique_ptr<OperationSet> decodeCode(const MethodBody& body) const;
  // The bytes of the block.
  std::span<const uint8_t> bytes() const { return bytes_; }
  const InstanceInfo* instanceAt(uint32_t index) const {
    return index < instances.size() ? instances[index].get() : nullptr;
  }
  const ClassInfo* classAt(uint32_t index) const { return index < classes.size() ? classes[index].get() : nullptr; }

  uint16_t minorVersion = 0;
  uint16_t majorVersion = 0;
  std::vector<int32_t> intPool;
  std::vector<uint32_t> uintPool;
  std::vector<double> doublePool;
  std::vector<String> stringPool;
  std::vector<NamespaceInfo> namespacePool;
  std::vector<std::vector<uint32_t>> namespaceSetPool;
  std::vector<MultinameInfo> multinamePool;
  std::vector<std::unique_ptr<MethodInfo>> methods;
  std::vector<std::unique_ptr<MetadataInfo>> metadata;
  std::vector<std::unique_ptr<InstanceInfo>> instances;
  std::vector<std::unique_ptr<ClassInfo>> classes;
  std::vector<std::unique_ptr<ScriptInfo>> scripts;
  std::vector<std::unique_ptr<MethodBody>> methodBodies;

 private:
  friend class AbcReader;
  std::vector<uint8_t> bytes_;
  uint32_t errorOffset_ = 0;
  const char16_t* errorPart_ = u"";
};

}  // namespace orvex::as3
