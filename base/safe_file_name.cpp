/*
 * Turns one name into a single file or folder name. safeFileName works in a fixed order: cut to
 * length, replace forbidden characters, replace trailing dots and spaces, fill an empty result,
 * then mark device names. The device check therefore sees the already cleaned name.
 */
#include "base/safe_file_name.h"

#include <array>

namespace orvex {
namespace {

constexpr size_t kMaxLength = 120;

bool forbidden(char16_t c) {
  return c < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'/' || c == u'\\' || c == u'|' ||
         c == u'?' || c == u'*' || c == 0x7F;
}

// Only ASCII letters are folded, which is all the device words need.
char16_t upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool isDeviceName(std::u16string_view name) {
  // The part before the first dot decides: "con.as" is as reserved as "CON".
  const std::u16string_view base = name.substr(0, name.find(u'.'));
  static constexpr std::array<std::u16string_view, 4> kPlain = {u"CON", u"PRN", u"AUX", u"NUL"};
  auto equalsUpper = [&](std::u16string_view word) {
    if (base.size() != word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
      if (upper(base[i]) != word[i]) return false;
    return true;
  };
  for (auto word : kPlain)
    if (equalsUpper(word)) return true;
  // COM and LPT count only with a digit 1 to 9 as fourth unit and nothing more before the dot, so
  // "COM0" and "COM10" stay as they are.
  if (base.size() == 4 && base[3] >= u'1' && base[3] <= u'9') {
    const std::u16string_view prefix = base.substr(0, 3);
    auto is = [&](std::u16string_view w) {
      return upper(prefix[0]) == w[0] && upper(prefix[1]) == w[1] && upper(prefix[2]) == w[2];
    };
    return is(u"COM") || is(u"LPT");
  }
  return false;
}

}  // namespace

std::u16string safeFileName(std::u16string_view name) {
  std::u16string out(name.substr(0, kMaxLength));
  // Do not leave half a surrogate pair at the cut.
  if (name.size() > kMaxLength && out.back() >= 0xD800 && out.back() <= 0xDBFF) out.pop_back();
  for (char16_t& c : out)
    if (forbidden(c)) c = u'_';
  // Walks back from the end, so "a. ." becomes "a___" while a dot inside the name stays.
  for (size_t i = out.size(); i > 0 && (out[i - 1] == u'.' || out[i - 1] == u' '); --i) out[i - 1] = u'_';
  if (out.empty()) out.push_back(u'_');
  if (isDeviceName(out)) out += u'_';
  return out;
}

}  // namespace orvex
