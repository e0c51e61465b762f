// Writes ABC blocks for tests: constant pools, methods with bodies,
// classes, scripts and traits, and method code from assembly text, so that
// every fixture states its byte code plainly.
//
// Assembly: one instruction per line (or separated by ";"), its mnemonic
// and operands separated by blanks or commas:
//   L1: / L1: pushnull       a label (a position), alone or before an
//                            instruction
//   getlocal 1, pushbyte -1  registers, counts, indexes and bytes as numbers
//   findpropstrict trace     a multiname: name (a Multiname without a
//                            namespace set, so that it prints bare),
//                            pkg:name (QName, public in package pkg), @name
//                            (a QName attribute), [] (a MultinameL: the name
//                            comes from the stack), #12 (pool index 12)
//   callpropvoid trace 1     a multiname and a count
//   pushstring "a\"b"        a string (C escapes), or #n
//   pushint 5, pushdouble 1.5, pushuint 7   the value, interned (or #n)
//   iffalse L1               a label, or +n / -n for a raw offset
//   lookupswitch Ld L0 L1    the default label, then the case labels
//   .try Lfrom Lto Lcatch Error e   an exception record (type and variable
//                            names optional, "*" for none)
//   .bytes 62 FF             bytes as they are (hex)
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/swf_builder.h"

namespace orvex::test {

class AbcBuilder {
 public:
  struct Trait {
    uint32_t name = 0;  // multiname index
    uint8_t kind = 0;   // type in the low four bits, attributes in the high
    uint32_t slotId = 0;
    uint32_t typeName = 0;
    uint32_t valueIndex = 0;
    uint8_t valueKind = 0;
    uint32_t index = 0;  // method, class or function index
    std::vector<uint32_t> metadata;
  };
  struct Method {
    std::vector<uint32_t> paramTypes;
    uint32_t returnType = 0;
    uint32_t name = 0;
    uint8_t flags = 0;
    std::vector<std::pair<uint32_t, uint8_t>> options;  // value, kind
    std::vector<uint32_t> paramNames;
  };
  struct Exception {
    uint32_t from = 0, to = 0, target = 0, excType = 0, varName = 0;
  };
  struct Body {
    uint32_t method = 0;
    uint32_t maxStack = 8, localCount = 8, initScopeDepth = 0, maxScopeDepth = 8;
    Bytes code;
    std::vector<Exception> exceptions;
    std::vector<Trait> traits;
  };
  struct Instance {
    uint32_t name = 0, superName = 0;
    uint8_t flags = 0;
    uint32_t protectedNs = 0;
    std::vector<uint32_t> interfaces;
    uint32_t iinit = 0;
    std::vector<Trait> traits;
  };
  struct Class {
    uint32_t cinit = 0;
    std::vector<Trait> traits;
  };
  struct Script {
    uint32_t init = 0;
    std::vector<Trait> traits;
  };
  struct Metadata {
    uint32_t name = 0;
    std::vector<std::pair<uint32_t, uint32_t>> items;
  };

  // ---- Pools; equal entries are shared. Indexes count from 1.
  uint32_t string(std::string_view text);
  uint32_t intValue(int32_t value);
  uint32_t uintValue(uint32_t value);
  uint32_t doubleValue(double value);
  uint32_t ns(uint8_t kind, std::string_view name);
  uint32_t nsSet(std::vector<uint32_t> namespaces);
  // A pool multiname as given (kind, a, b as the file stores them).
  uint32_t multiname(uint8_t kind, uint32_t a = 0, uint32_t b = 0);
  // QName of `name` in the public namespace of package `package`.
  uint32_t qname(std::string_view name, std::string_view package = "");
  // Vector.<param>: a TypeName over base.
  uint32_t typeName(uint32_t base, uint32_t parameter);

  // ---- Records; each returns its index.
  uint32_t method(Method method);
  uint32_t body(Body body);
  uint32_t metadata(Metadata entry);
  // An instance and its class record.
  uint32_t addClass(Instance instance, Class klass);
  uint32_t script(Script script);

  // Code from assembly text; exception records of ".try" lines go to
  // `exceptions`. A malformed line fails the test.
  Bytes assemble(std::string_view text, std::vector<Exception>* exceptions = nullptr);
  // A method with that code as its body; returns the method index.
  uint32_t methodWithCode(std::string_view assembly, Method signature, std::vector<Trait> activation);
  uint32_t methodWithCode(std::string_view assembly) { return methodWithCode(assembly, Method(), {}); }

  // The whole block. An empty pool is written with the count 0.
  Bytes build() const;

 private:
  uint32_t multinameOperand(std::string_view token);

  std::vector<int32_t> ints_;
  std::vector<uint32_t> uints_;
  std::vector<double> doubles_;
  std::vector<std::string> strings_;
  std::vector<std::pair<uint8_t, uint32_t>> namespaces_;
  std::vector<std::vector<uint32_t>> nsSets_;
  struct Name {
    uint8_t kind;
    uint32_t a, b;
    std::vector<uint32_t> parameters;
  };
  std::vector<Name> multinames_;
  std::vector<Method> methods_;
  std::vector<Metadata> metadata_;
  std::vector<Instance> instances_;
  std::vector<Class> classes_;
  std::vector<Script> scripts_;
  std::vector<Body> bodies_;
};

// A DoABC tag (code 82, with flags and name) or a bare DoABC tag (72).
Bytes doAbcTag(const Bytes& abc, std::string_view name = "frame1", uint32_t flags = 1);
Bytes bareDoAbcTag(const Bytes& abc);

}  // namespace orvex::test
