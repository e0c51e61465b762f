#include "as2/names.h"

#include <algorithm>
#include <array>

namespace orvex::as2 {
namespace {

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool allDigits(std::u16string_view text) { return std::all_of(text.begin(), text.end(), isDigit); }

// Words a name cannot be, sorted.
constexpr std::array<std::u16string_view, 33> kReserved = {
    u"break", u"case", u"catch", u"class", u"const", u"continue", u"default", u"delete", u"do", u"else",
    u"extends", u"finally", u"for", u"function", u"if", u"implements", u"import", u"in", u"instanceof",
    u"interface", u"new", u"package", u"private", u"public", u"return", u"switch", u"throw", u"try", u"typeof",
    u"var", u"void", u"while", u"with",
};

bool isReserved(std::u16string_view text) {
  return std::binary_search(kReserved.begin(), kReserved.end(), text);
}

constexpr std::array<std::u16string_view, 22> kProperties = {
    u"_x",           u"_y",         u"_xscale",   u"_yscale",       u"_currentframe", u"_totalframes",
    u"_alpha",       u"_visible",   u"_width",    u"_height",       u"_rotation",     u"_target",
    u"_framesloaded", u"_name",     u"_droptarget", u"_url",        u"_highquality",  u"_focusrect",
    u"_soundbuftime", u"_quality",  u"_xmouse",   u"_ymouse",
};

}  // namespace

bool isValidIdentifier(std::u16string_view text) {
  if (text.empty()) return false;
  if (!isAsciiLetter(text[0]) && text[0] != u'_') return false;
  for (char16_t c : text.substr(1))
    if (!isAsciiLetter(c) && !isDigit(c) && c != u'_') return false;
  return !isReserved(text);
}

String declarableName(const String& name) {
  if (isValidIdentifier(name.view())) return name;
  // Keep what can be kept, so that the name is still recognisable.
  String out(u"_");
  for (char16_t c : name.view()) out.append(isAsciiLetter(c) || isDigit(c) || c == u'_' ? c : u'_');
  return out;
}

bool isKnownName(std::u16string_view text) {
  if (text.starts_with(u"_level")) return text.size() > 6 && allDigits(text.substr(6));
  if (text.starts_with(u"__prop")) return allDigits(text.substr(6));
  static constexpr std::array<std::u16string_view, 8> kNames = {
      u"this", u"_global", u"_root", u"_accProps", u"super", u"arguments", u"_parent", u"__e"};
  return std::find(kNames.begin(), kNames.end(), text) != kNames.end();
}

bool isKnownName(const Operand& operand) { return operand.is(OperandKind::Identifier) && isKnownName(operand.text.view()); }

bool isConstantOrKnownName(const Operand& operand) {
  constexpr OperandMask kConstants =
      maskOf(OperandKind::Undefined, OperandKind::Null, OperandKind::True, OperandKind::False, OperandKind::Float,
             OperandKind::Double, OperandKind::Integer, OperandKind::UnsignedInteger, OperandKind::Byte,
             OperandKind::StringLiteral, OperandKind::NamespaceLiteral);
  return operand.isAnyOf(kConstants) || isKnownName(operand);
}

std::u16string_view propertyName(int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(kProperties.size()) ? kProperties[static_cast<size_t>(index)]
                                                                         : std::u16string_view();
}

std::u16string_view nameText(const Operand& operand) {
  if (operand.isAnyOf(maskOf(OperandKind::StringLiteral, OperandKind::NamespaceLiteral, OperandKind::Identifier,
                             OperandKind::AccessNamespace)))
    return operand.text.view();
  return {};
}

}  // namespace orvex::as2
