#include "xfl/item_identity.h"

#include <optional>
#include <string_view>

namespace orvex {
namespace {

// Reads `count` decimal digits at `at`, moving past them.
std::optional<int> digits(std::string_view text, size_t& at, int count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (int i = 0; i < count; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  at += count;
  return value;
}

bool skip(std::string_view text, size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

// Days from 1970-01-01 to the given date of the proleptic Gregorian
// calendar.
int64_t daysFromCivil(int64_t year, int month, int day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// An XMP date, "YYYY-MM-DD" with an optional time "Thh:mm", optional
// seconds ":ss" and fraction, and an optional zone "Z" or "+hh:mm" /
// "-hh:mm" (a time without zone is taken as UTC), in seconds since 1970.
std::optional<int64_t> parseDate(std::string_view text) {
  size_t at = 0;
  const auto year = digits(text, at, 4);
  if (!year || !skip(text, at, '-')) return std::nullopt;
  const auto month = digits(text, at, 2);
  if (!month || !skip(text, at, '-')) return std::nullopt;
  const auto day = digits(text, at, 2);
  if (!day || *month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
  int64_t seconds = daysFromCivil(*year, *month, *day) * 86400;
  if (!skip(text, at, 'T')) return seconds;
  const auto hour = digits(text, at, 2);
  if (!hour || !skip(text, at, ':')) return std::nullopt;
  const auto minute = digits(text, at, 2);
  if (!minute || *hour > 23 || *minute > 59) return std::nullopt;
  seconds += *hour * 3600 + *minute * 60;
  if (skip(text, at, ':')) {
    const auto second = digits(text, at, 2);
    if (!second || *second > 60) return std::nullopt;
    seconds += *second;
    if (skip(text, at, '.'))
      while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  }
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    const int sign = text[at++] == '+' ? 1 : -1;
    const auto zoneHour = digits(text, at, 2);
    if (!zoneHour || !skip(text, at, ':')) return std::nullopt;
    const auto zoneMinute = digits(text, at, 2);
    if (!zoneMinute || *zoneHour > 23 || *zoneMinute > 59) return std::nullopt;
    seconds -= sign * (*zoneHour * 3600 + *zoneMinute * 60);
  }
  return seconds;
}

}  // namespace

uint32_t itemTime(std::span<const uint8_t> metadata) {
  const std::string_view text(reinterpret_cast<const char*>(metadata.data()), metadata.size());
  // The property in any prefix, as element content (<xmp:ModifyDate>...)
  // or as an attribute (xmp:ModifyDate="...").
  constexpr std::string_view kName = ":ModifyDate";
  for (size_t at = text.find(kName); at != std::string_view::npos; at = text.find(kName, at + 1)) {
    size_t value = at + kName.size();
    if (value < text.size() && text[value] == '>')
      value += 1;
    else if (value + 1 < text.size() && text[value] == '=' && (text[value + 1] == '"' || text[value + 1] == '\''))
      value += 2;
    else
      continue;
    const auto seconds = parseDate(text.substr(value, 40));
    if (seconds && *seconds >= 0 && *seconds <= int64_t{UINT32_MAX}) return static_cast<uint32_t>(*seconds);
  }
  return kDefaultItemTime;
}

String itemID(uint32_t time, std::u16string_view documentName, LibraryNumber number) {
  // FNV-1a over the name's UTF-16 units, folded to 16 bits.
  uint32_t hash = 2166136261u;
  for (const char16_t unit : documentName) {
    hash ^= unit;
    hash *= 16777619u;
  }
  const uint32_t counter = ((hash ^ (hash >> 16)) & 0xFFFF) << 16 | number;
  return String::format(u"%08x-%08x", time, counter);
}

}  // namespace orvex
