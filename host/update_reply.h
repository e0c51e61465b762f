// The update check's exchange with the maker's server: an HTTP/1.0 GET of
// the check address, answered by a short body.
//
//   request:  GET /check?product=1&version=1.0.0 HTTP/1.0
//             User-Agent: NorvaleUpdater/1.0
//             Connection: close
//             Host: update.tessaport.example
//             (empty line)
//   reply:    a status line with " 200 " after its first space, headers,
//             an empty line, then the body:
//               "no"                              no newer version
//               "yes VERSION DOWNLOAD-ADDRESS "   a newer version
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvex {

// The parts of an "http://host[:port][/path][?query]" address.
struct HttpAddress {
  std::string host;
  uint16_t port = 80;
  std::string target;  // path, and "?" + query when there is one; "/" at least
};

// Nothing when `url` is not a plain http address (other schemes, no host,
// a bad port, spaces or control characters anywhere).
std::optional<HttpAddress> parseHttpAddress(std::string_view url);

std::string updateRequest(const HttpAddress& address);

struct UpdateReply {
  bool available = false;
  std::string newestVersion;
  std::string downloadAddress;
};

// Nothing unless the reply completes the check: status 200, a body, and a
// body that says "no" or "yes" with a version and an address, the address
// ended by white space (so an address cut off at the end of what was read
// is not taken).
std::optional<UpdateReply> parseUpdateReply(std::string_view response);

// Whether `url` is an http or https address, the only kind that may be
// handed to the browser from the (unauthenticated) update reply.
bool isWebAddress(std::u16string_view url);

}  // namespace orvex
