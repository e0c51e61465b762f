// Sinks of UTF-16 text: what the source printer and the XML writer write
// to. Not byte streams: a text stream encodes and passes bytes on itself.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/string.h"
#include "platform/error_code.h"

namespace orvex {

class TextOutputStream {
 public:
  TextOutputStream() = default;
  virtual ~TextOutputStream() = default;
  TextOutputStream(const TextOutputStream&) = delete;
  TextOutputStream& operator=(const TextOutputStream&) = delete;

  // Writes `length` UTF-16 units of `text`; -1 writes up to its NUL.
  virtual bool write(const char16_t* text, int32_t length) = 0;
  // Passes on whatever is buffered.
  virtual bool flush() { return true; }

  bool write(std::u16string_view text);

  // 0, a system error code or one of the importer's codes; the first
  // failure stays.
  ErrorCode errorCode() const { return errorCode_; }
  void fail(ErrorCode code) {
    if (errorCode_ == kNoError) errorCode_ = code;
  }

 private:
  ErrorCode errorCode_ = kNoError;
};

inline bool TextOutputStream::write(std::u16string_view text) {
  // In pieces that an int32_t length can hold.
  constexpr size_t kPiece = 1u << 30;
  bool ok = true;
  while (text.size() > kPiece) {
    ok = write(text.data(), static_cast<int32_t>(kPiece)) && ok;
    text.remove_prefix(kPiece);
  }
  return write(text.data(), static_cast<int32_t>(text.size())) && ok;
}

// A text stream that collects everything in a String.
class StringOutputStream : public TextOutputStream {
 public:
  using TextOutputStream::write;
  bool write(const char16_t* text, int32_t length) override {
    if (length < 0) length = static_cast<int32_t>(std::u16string_view(text ? text : u"").size());
    if (length > 0) text_.append(text, length);
    return true;
  }

  const String& text() const { return text_; }
  String take() { return std::move(text_); }

 private:
  String text_;
};

}  // namespace orvex
