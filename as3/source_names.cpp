/*
 * Rewrites names so that they parse as source identifiers. isSourceIdentifier decides whether a
 * name may stand as it is, sourceName gives any other name a "__" prefix and hex escapes, and
 * sourcePackageName applies sourceName to each dotted part.
 */
#include "as3/source_names.h"

#include "code/identifiers.h"

namespace orvex::as3 {

namespace {

bool isLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$' ||
         (c >= 0xC0 && c != 0xD7 && c != 0xF7 && (c < 0x2000 || c > 0x206F) && (c < 0xD800 || c > 0xDFFF) &&
          c != 0xFEFF && c < 0xFFF0);
}

}  // namespace

bool isSourceIdentifier(std::u16string_view text) {
  if (text.empty() || !isLetter(text[0])) return false;
  for (char16_t c : text)
    if (!isLetter(c) && !isDigit(c)) return false;
  return !isReservedWord(text, Language::ActionScript3);
}

String sourceName(const String& name) {
  if (isSourceIdentifier(name.view())) return name;
  String out(u"__");
  for (char16_t c : name.view()) {
    // "$" is escaped as well, so an escape such as "$002D" never matches a literal "$" in the
    // name; for example, "a-b" becomes "__a$002Db".
    if ((isLetter(c) && c != u'$') || isDigit(c))
      out.append(c);
    else
      out.appendFormat(u"$%04X", static_cast<unsigned>(c));
  }
  return out;
}

String sourcePackageName(const String& name) {
  std::u16string_view rest = name.view();
  if (rest.empty()) return name;
  String out;
  while (true) {
    const size_t dot = rest.find(u'.');
    if (!out.empty()) out.append(u'.');
    // An empty part, as in "a..b", becomes "__", which gives "a.__.b". When dot is npos, substr
    // takes the rest of the name.
    out.append(sourceName(String(rest.substr(0, dot))).view());
    if (dot == std::u16string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  return out;
}

}  // namespace orvex::as3
