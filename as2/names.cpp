/*
 * Holds the naming rules of ActionScript 2 source. An identifier check accepts only ASCII letters,
 * digits and "_", and it rejects reserved words. Names that must be declared are rewritten into
 * valid identifiers. A property table maps GetProperty and SetProperty indices to names, and
 * name-like operands yield their text.
 */
#include "as2/names.h"

#include <array>

#include "code/identifiers.h"

namespace orvex::as2 {
namespace {

// Only ASCII letters count; any non-ASCII character makes a name invalid.
bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The position in this array is the property index, from 0 for "_x" to 21 for "_ymouse".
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
  // A name made only of valid characters can still fail here, for example "class".
  return !isReservedWord(text, Language::ActionScript2);
}

String declarableName(const String& name) {
  if (isValidIdentifier(name.view())) return name;
  // Keep what can be kept, so that the name is still recognisable.
  String out(u"_");
  // Every character outside the identifier set becomes "_", so "my-var" becomes "_my-var" and then
  // "_my_var". A valid reserved word such as "class" becomes "_class".
  for (char16_t c : name.view()) out.append(isAsciiLetter(c) || isDigit(c) || c == u'_' ? c : u'_');
  return out;
}

bool isConstantOrKnownName(const Operand& operand) {
  return operand.isAnyOf(kLiteralConstants) || isKnownName(operand);
}

std::u16string_view propertyName(int32_t index) {
  // A negative index or one above 21 returns an empty view, not an error.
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
