/*
 * Converts UTF-16 text to UTF-8 for a byte stream. write gathers units in text_; flushBuffer hands
 * them to send, which encodes into bytes_ and passes each nearly full piece to the target through
 * sendBytes. A high surrogate at the end of a chunk waits in heldHigh_, so a pair split across
 * writes is still joined; only a final send turns it into U+FFFD. A target failure is recorded
 * with fail and makes the call return false.
 */
#include "xfl/utf8_output_stream.h"

#include <cstring>
#include <string_view>

namespace orvex {

namespace {

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Appends the UTF-8 form of `code` at `out`; returns the end.
unsigned char* encode(uint32_t code, unsigned char* out) {
  // Picks 1 to 4 bytes by range; U+00E9 becomes 0xC3 0xA9. Callers keep at least four bytes free.
  if (code < 0x80) {
    *out++ = static_cast<unsigned char>(code);
  } else if (code < 0x800) {
    *out++ = static_cast<unsigned char>(0xC0 | (code >> 6));
    *out++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out++ = static_cast<unsigned char>(0xE0 | (code >> 12));
    *out++ = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
    *out++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
  } else {
    *out++ = static_cast<unsigned char>(0xF0 | (code >> 18));
    *out++ = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
    *out++ = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
    *out++ = static_cast<unsigned char>(0x80 | (code & 0x3F));
  }
  return out;
}

constexpr uint32_t kReplacement = 0xFFFD;

}  // namespace

Utf8OutputStream::Utf8OutputStream(OutputStream& target)
    : target_(target),
      text_(std::make_unique<char16_t[]>(kBufferUnits)),
      bytes_(std::make_unique<unsigned char[]>(kByteBufferSize)) {}

Utf8OutputStream::~Utf8OutputStream() = default;

bool Utf8OutputStream::write(const char16_t* text, int32_t length) {
  // A negative length means a zero-terminated text; a null text counts as empty.
  if (length < 0) length = static_cast<int32_t>(std::u16string_view(text ? text : u"").size());
  if (length == 0) return true;
  // The sum is taken in 64 bits. The flush is not final, so a trailing high surrogate stays held
  // for this text.
  if (int64_t(used_) + length > kBufferUnits) {
    if (!flushBuffer(false)) return false;
    // Text longer than the whole buffer is encoded straight from the caller's memory.
    if (length > kBufferUnits) return send(text, static_cast<size_t>(length), false);
  }
  std::memcpy(text_.get() + used_, text, static_cast<size_t>(length) * sizeof(char16_t));
  used_ += length;
  return true;
}

bool Utf8OutputStream::flush() { return flushBuffer(true); }

bool Utf8OutputStream::flushBuffer(bool final) {
  // An empty buffer still needs a send when a final flush must turn a held surrogate into U+FFFD.
  if (used_ == 0 && !(final && heldHigh_)) return true;
  if (!send(text_.get(), static_cast<size_t>(used_), final)) return false;
  used_ = 0;
  return true;
}

bool Utf8OutputStream::sendBytes(size_t count) {
  if (count == 0) return true;
  if (target_.write(bytes_.get(), count)) return true;
  // A target that fails is expected to say why; record something all the
  // same so that the failure cannot pass for success.
  fail(target_.errorCode() != kNoError ? target_.errorCode() : kErrorReadData);
  return false;
}

bool Utf8OutputStream::send(const char16_t* units, size_t count, bool final) {
  unsigned char* const start = bytes_.get();
  // One encode writes at most four bytes, so sending once out passes this limit never overruns
  // bytes_.
  unsigned char* const limit = start + kByteBufferSize - 4;
  unsigned char* out = start;
  char16_t held = heldHigh_;
  size_t i = 0;
  // Whatever happens below, the held surrogate is consumed here.
  for (;;) {
    if (out > limit) {
      if (!sendBytes(static_cast<size_t>(out - start))) {
        heldHigh_ = 0;
        return false;
      }
      out = start;
    }
    if (held) {
      if (i < count && isLowSurrogate(units[i])) {
        // Joins the pair: 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600.
        const uint32_t code = 0x10000 + ((uint32_t(held) - 0xD800) << 10) + (uint32_t(units[i]) - 0xDC00);
        out = encode(code, out);
        ++i;
        held = 0;
        continue;
      }
      // On a final send, or before a unit that is not a low surrogate, the held unit becomes
      // U+FFFD. That unit is not consumed here; the next pass handles it.
      if (i == count && !final) break;  // still waiting for the partner
      out = encode(kReplacement, out);
      held = 0;
      continue;
    }
    if (i == count) break;
    const char16_t c = units[i++];
    if (isHighSurrogate(c)) held = c;
    else if (isLowSurrogate(c)) out = encode(kReplacement, out);
    else out = encode(c, out);
  }
  // Keeps an unpaired trailing high surrogate for the next send.
  heldHigh_ = held;
  if (!sendBytes(static_cast<size_t>(out - start))) {
    heldHigh_ = 0;
    return false;
  }
  return true;
}

}  // namespace orvex
