// Decompiles a method assembled for a test and gives its printed body.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "as3/abc_file.h"
#include "as3/block_methods.h"
#include "tests/support/abc_builder.h"

namespace orvex::test {

// The printed text with "\n" line ends, for readable expectations.
inline std::string lines(const String& text) {
  std::string s = text.toUtf8();
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (c != '\r') out += c;
  return out;
}

// The body of method `method` of the block `builder` makes.
inline std::string bodyText(const AbcBuilder& builder, uint32_t method, std::vector<std::string>* warnings = nullptr) {
  as3::AbcFile file;
  if (!file.read(builder.build())) return "(block not read)";
  return lines(as3::printMethodBody(file, method, [warnings](String text) {
    if (warnings) warnings->push_back(text.toUtf8());
  }));
}

// The body of a method with the code `assembly` and three parameters
// (registers 1 to 3 hold __arg1 to __arg3).
inline std::string bodyText(std::string_view assembly, std::vector<std::string>* warnings = nullptr) {
  AbcBuilder builder;
  AbcBuilder::Method signature;
  signature.paramTypes = {0, 0, 0};
  const uint32_t method = builder.methodWithCode(assembly, signature, {});
  return bodyText(builder, method, warnings);
}

// A row of the tables of bodies: a name, the assembly, the exact source.
struct SourceCase {
  const char* name;
  const char* assembly;
  const char* source;
};

inline void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }
inline std::string caseName(const testing::TestParamInfo<SourceCase>& info) { return info.param.name; }

// The body evaluates to the source, without a warning.
inline void expectSource(const SourceCase& c) {
  std::vector<std::string> warnings;
  EXPECT_EQ(bodyText(c.assembly, &warnings), c.source) << c.assembly;
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace orvex::test
