/*
 * Classifies ActionScript words. Reserved words sit in one table sorted by word, each entry marked
 * with whether ActionScript 2 reserves it too, and are found by binary search; a compile-time
 * check enforces the order the search needs. Known names are matched by two prefix rules and a
 * short fixed list.
 */
#include "code/identifiers.h"

#include <algorithm>
#include <array>

namespace orvex {
namespace {

struct ReservedWord {
  std::u16string_view word;
  bool inActionScript2;  // every word is reserved in ActionScript 3
};

// Sorted by word.
constexpr std::array<ReservedWord, 44> kReserved = {{
    {u"as", false},        {u"break", true},      {u"case", true},      {u"catch", true},
    {u"class", true},      {u"const", true},      {u"continue", true},  {u"default", true},
    {u"delete", true},     {u"do", true},         {u"else", true},      {u"extends", true},
    {u"false", false},     {u"finally", true},    {u"for", true},       {u"function", true},
    {u"if", true},         {u"implements", true}, {u"import", true},    {u"in", true},
    {u"instanceof", true}, {u"interface", true},  {u"internal", false}, {u"is", false},
    {u"native", false},    {u"new", true},        {u"null", false},     {u"package", true},
    {u"private", true},    {u"protected", false}, {u"public", true},    {u"return", true},
    {u"super", false},     {u"switch", true},     {u"this", false},     {u"throw", true},
    {u"true", false},      {u"try", true},        {u"typeof", true},    {u"use", false},
    {u"var", true},        {u"void", true},       {u"while", true},     {u"with", true},
}};

// static_assert runs this at compile time, so an entry out of order or a duplicate stops the build
// instead of making lookups miss.
constexpr bool sorted() {
  for (size_t i = 1; i < kReserved.size(); ++i)
    if (!(kReserved[i - 1].word < kReserved[i].word)) return false;
  return true;
}
static_assert(sorted(), "the reserved words are looked up by binary search");

}  // namespace

bool allDigits(std::u16string_view text) { return std::all_of(text.begin(), text.end(), isDigit); }

bool isReservedWord(std::u16string_view text, Language language) {
  const auto it = std::lower_bound(kReserved.begin(), kReserved.end(), text,
                                   [](const ReservedWord& r, std::u16string_view t) { return r.word < t; });
  // lower_bound returns the first entry not less than text, so the equality check rejects a
  // neighbouring word; for example, "cat" lands on "catch" and is refused.
  if (it == kReserved.end() || it->word != text) return false;
  // ActionScript 3 reserves every entry, while ActionScript 2 reserves only the marked ones:
  // "this" is reserved in ActionScript 3 only.
  return language == Language::ActionScript3 || it->inActionScript2;
}

bool isKnownName(std::u16string_view text) {
  // "_level" needs at least one digit after it: "_level0" matches, while "_level" and "_levelx" do
  // not.
  if (text.starts_with(u"_level")) return text.size() > 6 && allDigits(text.substr(6));
  // Bare "__prop" passes, because allDigits is true for the empty rest.
  if (text.starts_with(u"__prop")) return allDigits(text.substr(6));
  static constexpr std::array<std::u16string_view, 8> kNames = {
      u"this", u"_global", u"_root", u"_accProps", u"super", u"arguments", u"_parent", u"__e"};
  return std::find(kNames.begin(), kNames.end(), text) != kNames.end();
}

bool isKnownName(const Operand& operand) {
  // Only an Identifier qualifies; a StringLiteral whose text is "this" does not.
  return operand.is(OperandKind::Identifier) && isKnownName(operand.text.view());
}

}  // namespace orvex
