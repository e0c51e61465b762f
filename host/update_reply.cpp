/*
 * Parses the check address, builds the HTTP/1.0 request for it, and reads the server's reply; the
 * update check calls them in that order. The address parser splits an http URL into host, optional
 * port and target. The reply parser checks the status and reads the words of the body.
 * isWebAddress screens addresses from the reply before they are opened. The case-insensitive
 * prefix test is a template, so it serves both 8-bit and 16-bit text.
 */
#include "host/update_reply.h"

#include <charconv>
#include <type_traits>

namespace orvex {
namespace {

// `prefix` is lower case ASCII.
template <typename Char>
bool startsWithNoCase(std::basic_string_view<Char> text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    // Casting through the unsigned type keeps bytes above 0x7F from turning negative. Only A to Z
    // are folded, so the prefix must already be lower case.
    unsigned c = static_cast<std::make_unsigned_t<Char>>(text[i]);
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    if (c != static_cast<unsigned char>(prefix[i])) return false;
  }
  return true;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The word starting at `pos` and ending before white space or the end.
std::string_view wordAt(std::string_view text, size_t pos) {
  size_t end = pos;
  while (end < text.size() && !isBlank(text[end])) ++end;
  return text.substr(pos, end - pos);
}

}  // namespace

std::optional<HttpAddress> parseHttpAddress(std::string_view url) {
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return std::nullopt;
  constexpr std::string_view kScheme = "http://";
  if (!startsWithNoCase(url, kScheme)) return std::nullopt;
  std::string_view rest = url.substr(kScheme.size());
  if (const size_t hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);

  HttpAddress address;
  const size_t hostEnd = rest.find_first_of(":/?");
  address.host = std::string(rest.substr(0, hostEnd));
  if (address.host.empty() || address.host.find('@') != std::string::npos) return std::nullopt;
  rest = hostEnd == std::string_view::npos ? std::string_view() : rest.substr(hostEnd);
  if (!rest.empty() && rest.front() == ':') {
    const size_t portEnd = rest.find_first_of("/?");
    // For ":8080/x", portEnd is 5 and digits is "8080"; with no "/" or "?" the digits run to the
    // end.
    const std::string_view digits = rest.substr(1, portEnd == std::string_view::npos ? rest.npos : portEnd - 1);
    unsigned port = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // from_chars must consume every digit, so ":80x" and a bare ":" fail; zero and values past
    // 65535 fail too.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || port == 0 || port > 65535)
      return std::nullopt;
    address.port = static_cast<uint16_t>(port);
    rest = portEnd == std::string_view::npos ? std::string_view() : rest.substr(portEnd);
  }
  if (rest.empty() || rest.front() != '/') address.target = '/';
  address.target += rest;
  return address;
}

std::string updateRequest(const HttpAddress& address) {
  std::string request = "GET ";
  request += address.target;
  request += " HTTP/1.0\r\n";
  request += "User-Agent: NorvaleUpdater/1.0\r\n";
  request += "Connection: close\r\n";
  request += "Host: ";
  request += address.host;
  // The default port is left out of Host, so port 80 gives just "Host: h".
  if (address.port != 80) {
    request += ':';
    request += std::to_string(address.port);
  }
  request += "\r\n\r\n";
  return request;
}

std::optional<UpdateReply> parseUpdateReply(std::string_view response) {
  const size_t lineEnd = response.find('\n');
  std::string_view status = response.substr(0, lineEnd);
  if (!status.empty() && status.back() == '\r') status.remove_suffix(1);
  const size_t space = status.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  // code keeps its leading space, so "HTTP/1.0 200 OK" passes and "HTTP/1.0 2000" does not.
  const std::string_view code = status.substr(space);
  if (code != " 200" && code.substr(0, 5) != " 200 ") return std::nullopt;

  // The body follows the first empty line.
  size_t bodyStart = std::string_view::npos;
  if (const size_t crlf = response.find("\r\n\r\n"); crlf != std::string_view::npos) bodyStart = crlf + 4;
  // Whichever empty line comes first ends the headers, whether it is written with CRLF or with a
  // bare LF.
  if (const size_t lf = response.find("\n\n"); lf != std::string_view::npos && lf + 2 < bodyStart)
    bodyStart = lf + 2;
  if (bodyStart == std::string_view::npos || bodyStart >= response.size()) return std::nullopt;
  const std::string_view body = response.substr(bodyStart);

  const std::string_view answer = wordAt(body, 0);
  if (answer == "no") return UpdateReply{};
  // Exactly one space must follow "yes"; a "yes" that ends the body, or is followed by other white
  // space, is refused.
  if (answer != "yes" || body.size() <= 3 || body[3] != ' ') return std::nullopt;
  const size_t versionAt = 4;
  const std::string_view version = wordAt(body, versionAt);
  const size_t addressAt = versionAt + version.size() + 1;
  if (version.empty() || addressAt > body.size() || body[addressAt - 1] != ' ') return std::nullopt;
  const std::string_view download = wordAt(body, addressAt);
  // The address needs at least one character after it, and wordAt stops only at white space, so a
  // body cut off inside the address fails.
  if (download.empty() || addressAt + download.size() >= body.size()) return std::nullopt;  // not ended
  return UpdateReply{true, std::string(version), std::string(download)};
}

bool isWebAddress(std::u16string_view url) {
  size_t rest;
  if (startsWithNoCase(url, "http://"))
    rest = 7;
  else if (startsWithNoCase(url, "https://"))
    rest = 8;
  else
    return false;
  // The host test looks only at the first character after the scheme.
  if (rest >= url.size() || url[rest] == u'/') return false;  // no host
  for (const char16_t c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace orvex
