/*
 * Reads a zip archive by walking its local file headers one after another from offset 0, keeping
 * each file's stored or raw-deflated content under its path. The walk ends at the first offset
 * without the local-header signature, or at an entry that is out of bounds or cannot be unpacked.
 */
#include "tests/support/fla_archive.h"

#include <zlib.h>

#include <cstdint>

#include "tests/support/xml_check.h"

namespace orvex::test {
namespace {

constexpr uint32_t kLocalHeader = 0x04034B50;  // "PK\3\4"
constexpr size_t kLocalHeaderSize = 30;
constexpr uint16_t kStored = 0, kDeflated = 8;
// This is a 64 MiB cap on the declared unpacked size, checked before any buffer is sized from it.
constexpr uint32_t kMaxEntrySize = 64 << 20;

// Reads `size` bytes at `at` as a little-endian number; the bytes 50 4B 03 04 give 0x04034B50.
uint32_t le(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// Raw deflate data (no zlib header) that inflates to `size` bytes.
bool inflateRaw(const char* data, size_t length, uint32_t size, std::string& out) {
  out.assign(size, '\0');
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
  stream.avail_in = static_cast<uInt>(length);
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = size;
  const int result = inflate(&stream, Z_FINISH);
  // Success needs both the end of the deflate stream and exactly `size` bytes out.
  const bool ok = result == Z_STREAM_END && stream.total_out == size;
  inflateEnd(&stream);
  return ok;
}

}  // namespace

std::map<std::string, std::string> readFlaArchive(const std::filesystem::path& path) {
  const std::string bytes = readFile(path);
  std::map<std::string, std::string> files;
  size_t at = 0;
  while (at + kLocalHeaderSize <= bytes.size() && le(bytes, at, 4) == kLocalHeader) {
    // These offsets follow the zip local header: method at 8, packed size at 18, unpacked size at
    // 22, name length at 26, extra length at 28.
    const uint16_t method = static_cast<uint16_t>(le(bytes, at + 8, 2));
    const uint32_t packed = le(bytes, at + 18, 4);
    const uint32_t size = le(bytes, at + 22, 4);
    const size_t nameLength = le(bytes, at + 26, 2);
    const size_t extraLength = le(bytes, at + 28, 2);
    const size_t data = at + kLocalHeaderSize + nameLength + extraLength;
    // The check is written as a subtraction so that data + packed cannot overflow.
    if (data > bytes.size() || packed > bytes.size() - data || size > kMaxEntrySize) break;
    const std::string name = bytes.substr(at + kLocalHeaderSize, nameLength);
    if (!name.empty() && name.back() != '/') {
      std::string content;
      // A stored entry is copied only when its two sizes agree. Any other method than deflate, or
      // a failed inflate, ends the walk.
      if (method == kStored && packed == size)
        content = bytes.substr(data, size);
      else if (method != kDeflated || !inflateRaw(bytes.data() + data, packed, size, content))
        break;
      files.emplace(name, std::move(content));
    }
    at = data + packed;
  }
  return files;
}

}  // namespace orvex::test
