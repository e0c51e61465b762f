/*
 * Implements the lookups that never fail on a bad index: each pool accessor answers an index
 * beyond its pool with a default, and the reference-returning ones hand out a shared static empty
 * value. nameOf builds a printable name from multinameAt and stringAt. bodyOf follows a method's
 * body index, which the reader sets, into methodBodies.
 */
#include "as3/abc_file.h"

#include "as3/operation.h"

namespace orvex::as3 {

AbcFile::AbcFile() = default;
AbcFile::~AbcFile() = default;

const String& AbcFile::stringAt(uint32_t index) const {
  static const String kEmpty;
  return index < stringPool.size() ? stringPool[index] : kEmpty;
}

NamespaceInfo AbcFile::namespaceAt(uint32_t index) const {
  return index < namespacePool.size() ? namespacePool[index] : NamespaceInfo{};
}

MultinameInfo AbcFile::multinameAt(uint32_t index) const {
  return index < multinamePool.size() ? multinamePool[index] : MultinameInfo{};
}

const std::vector<uint32_t>& AbcFile::namespaceSetAt(uint32_t index) const {
  static const std::vector<uint32_t> kEmpty;
  return index < namespaceSetPool.size() ? namespaceSetPool[index] : kEmpty;
}

String AbcFile::nameOf(uint32_t multiname) const {
  const MultinameInfo info = multinameAt(multiname);
  String name;
  if (info.kind == kQNameA || info.kind == kMultinameA) name.append(u'@');
  // Only the kinds that carry a name index have one in b.
  const bool named = info.kind == kQName || info.kind == kQNameA || info.kind == kMultiname ||
                     info.kind == kMultinameA || info.kind == kRTQName || info.kind == kRTQNameA;
  // Index 0 is the pool's implied entry, so a named kind with b 0 also prints as "*". For example,
  // a QNameA with b 0 prints as "@*" and a MultinameL prints as "*".
  if (!named || info.b == 0)
    name.append(u'*');
  else
    name.append(stringAt(info.b));
  return name;
}

const MethodBody* AbcFile::bodyOf(uint32_t method) const {
  const MethodInfo* info = methodAt(method);
  // A non-negative body is the position the reader gave this body while appending it to
  // methodBodies, so it is used without a bounds check.
  if (!info || info->body < 0) return nullptr;
  return methodBodies[static_cast<size_t>(info->body)].get();
}

}  // namespace orvex::as3
